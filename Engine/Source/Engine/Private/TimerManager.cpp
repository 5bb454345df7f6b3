/*
 * Runs callbacks once or repeatedly when the manager's own clock reaches their expiry time.
 * Setting a timer stores an entry under a new handle; Tick advances the clock and runs due
 * entries, earliest first, until none is left. Callbacks may set and clear timers while Tick is
 * running, so new entries wait as Pending until the next Tick, and the executing entry is only
 * marked for removal. The query methods share FindActive, which decides what still counts as a
 * live timer.
 */
#include "TimerManager.h"

#include <atomic>
#include <cmath>

namespace
{
// Handles are unique in the process, so a handle never names another manager's timer.
uint64 NewHandleValue()
{
	static std::atomic<uint64> Counter{0};
	// The first value is 1, which leaves 0 free to mean that no timer is executing.
	return ++Counter;
}
} // namespace

void FTimerManager::SetTimer(FTimerHandle& InOutHandle, const FTimerDelegate& InDelegate, float InRate, bool InbLoop, float InFirstDelay)
{
	FTimerData Data;
	Data.Delegate = InDelegate;
	InternalSetTimer(InOutHandle, std::move(Data), InRate, InbLoop, InFirstDelay);
}

void FTimerManager::SetTimer(FTimerHandle& InOutHandle, TFunction<void()>&& Callback, float InRate, bool InbLoop, float InFirstDelay)
{
	FTimerData Data;
	Data.Function = std::move(Callback);
	InternalSetTimer(InOutHandle, std::move(Data), InRate, InbLoop, InFirstDelay);
}

// Replaces whatever timer the handle named. A rate that is zero, negative or NaN, or a missing
// callback, therefore just clears the old timer and leaves the handle invalid.
void FTimerManager::InternalSetTimer(FTimerHandle& InOutHandle, FTimerData&& Data, float InRate, bool InbLoop, float InFirstDelay)
{
	if (InOutHandle.IsValid())
	{
		ClearTimer(InOutHandle);
	}
	if (!(InRate > 0.f) || (!Data.Function && !Data.Delegate.IsBound()))
	{
		InOutHandle.Invalidate();
		return;
	}
	Data.Rate = InRate;
	Data.bLoop = InbLoop;
	// A negative first delay means one full rate; zero makes the timer due at the next Tick.
	Data.ExpireTime = InternalTime + (InFirstDelay >= 0.f ? InFirstDelay : InRate);
	// Without Pending, a callback that sets a timer with no first delay would have it run within
	// the same Tick, and could keep that Tick from ending.
	Data.Status = bTicking ? EStatus::Pending : EStatus::Active;
	InOutHandle.Handle = NewHandleValue();
	Timers.emplace(InOutHandle.Handle, std::move(Data));
}

FTimerHandle FTimerManager::SetTimerForNextTick(const FTimerDelegate& InDelegate)
{
	FTimerData Data;
	Data.Delegate = InDelegate;
	return InternalSetTimerForNextTick(std::move(Data));
}

FTimerHandle FTimerManager::SetTimerForNextTick(TFunction<void()>&& Callback)
{
	FTimerData Data;
	Data.Function = std::move(Callback);
	return InternalSetTimerForNextTick(std::move(Data));
}

FTimerHandle FTimerManager::InternalSetTimerForNextTick(FTimerData&& Data)
{
	FTimerHandle Handle;
	if (!Data.Function && !Data.Delegate.IsBound())
	{
		return Handle;
	}
	Data.Rate = 0.f;
	Data.bLoop = false;
	// Already due, so the next Tick runs it even with a delta of 0. The zero rate is harmless
	// because only looping timers divide by it.
	Data.ExpireTime = InternalTime;
	Data.Status = bTicking ? EStatus::Pending : EStatus::Active;
	Handle.Handle = NewHandleValue();
	Timers.emplace(Handle.Handle, std::move(Data));
	return Handle;
}

void FTimerManager::Remove(uint64 Handle)
{
	auto It = Timers.find(Handle);
	if (It == Timers.end())
	{
		return;
	}
	if (Handle == ExecutingHandle)
	{
		// Its callback is on the stack: Tick erases it when the callback returns.
		It->second.Status = EStatus::PendingRemoval;
	}
	else
	{
		Timers.erase(It);
	}
}

void FTimerManager::ClearTimer(FTimerHandle& InHandle)
{
	if (InHandle.IsValid())
	{
		Remove(InHandle.Handle);
	}
	InHandle.Invalidate();
}

void FTimerManager::ClearAllTimersForObject(const void* Object)
{
	if (!Object)
	{
		return;
	}
	// Collected first, because Remove can erase from Timers and would invalidate the iteration.
	// Timers holding a plain function have no object to match and stay.
	TArray<uint64> ToRemove;
	for (const auto& [Handle, Data] : Timers)
	{
		if (!Data.Function && Data.Delegate.GetObjectPtr() == Object)
		{
			ToRemove.push_back(Handle);
		}
	}
	for (uint64 Handle : ToRemove)
	{
		Remove(Handle);
	}
}

// Null for an unknown, removed or finished timer. A one-shot callback asking about its own handle
// gets null, while a looping one still finds its timer.
const FTimerManager::FTimerData* FTimerManager::FindActive(FTimerHandle InHandle) const
{
	if (!InHandle.IsValid())
	{
		return nullptr;
	}
	auto It = Timers.find(InHandle.Handle);
	if (It == Timers.end() || It->second.Status == EStatus::PendingRemoval)
	{
		return nullptr;
	}
	// A one-shot timer has done its work once its callback runs.
	if (It->second.Status == EStatus::Executing && !It->second.bLoop)
	{
		return nullptr;
	}
	return &It->second;
}

bool FTimerManager::IsTimerActive(FTimerHandle InHandle) const { return FindActive(InHandle) != nullptr; }

bool FTimerManager::IsTimerPending(FTimerHandle InHandle) const
{
	const FTimerData* Data = FindActive(InHandle);
	return Data && Data->Status == EStatus::Pending;
}

float FTimerManager::GetTimerRate(FTimerHandle InHandle) const
{
	const FTimerData* Data = FindActive(InHandle);
	return Data ? Data->Rate : -1.f;
}

float FTimerManager::GetTimerElapsed(FTimerHandle InHandle) const
{
	const FTimerData* Data = FindActive(InHandle);
	// With a rate of 2 and expiry at 10, at time 9 this gives 2 - (10 - 9) = 1 second.
	return Data ? float(Data->Rate - (Data->ExpireTime - InternalTime)) : -1.f;
}

float FTimerManager::GetTimerRemaining(FTimerHandle InHandle) const
{
	const FTimerData* Data = FindActive(InHandle);
	return Data ? float(Data->ExpireTime - InternalTime) : -1.f;
}

void FTimerManager::Tick(float DeltaTime)
{
	// A callback that calls Tick again gets no effect; the outer call carries on.
	if (bTicking)
	{
		return;
	}
	InternalTime += DeltaTime > 0.f ? DeltaTime : 0.f;
	for (auto& [Handle, Data] : Timers)
	{
		if (Data.Status == EStatus::Pending)
		{
			Data.Status = EStatus::Active;
		}
	}

	bTicking = true;
	for (;;)
	{
		// The earliest due timer; callbacks may add and remove timers, so look again each time.
		auto Due = Timers.end();
		for (auto It = Timers.begin(); It != Timers.end(); ++It)
		{
			if (It->second.Status == EStatus::Active && It->second.ExpireTime <= InternalTime
				&& (Due == Timers.end() || It->second.ExpireTime < Due->second.ExpireTime))
			{
				Due = It;
			}
		}
		if (Due == Timers.end())
		{
			break;
		}

		const uint64 Handle = Due->first;
		// Used again after the callbacks, which may insert timers, so Timers must keep its
		// elements in place on insertion.
		FTimerData& Data = Due->second;
		// A looping timer catches up on missed periods. With rate 0.5, expiry 1.0 and time 2.2,
		// floor(1.2 / 0.5) + 1 = 3 calls, and the expiry then moves by 1.5 to 2.5.
		const int32 CallCount = Data.bLoop ? int32(std::floor((InternalTime - Data.ExpireTime) / Data.Rate)) + 1 : 1;
		Data.Status = EStatus::Executing;
		ExecutingHandle = Handle;
		// The status is tested before each call, so a callback that clears its own timer also
		// cancels the remaining catch-up calls.
		for (int32 Call = 0; Call < CallCount && Data.Status == EStatus::Executing; ++Call)
		{
			if (Data.Function)
			{
				TFunction<void()> Callback = Data.Function;
				Callback();
			}
			else if (Data.Delegate.IsBound())
			{
				FTimerDelegate Callback = Data.Delegate;
				Callback.Execute();
			}
			else
			{
				Data.Status = EStatus::PendingRemoval; // its object is gone
			}
		}
		ExecutingHandle = 0;

		if (Data.bLoop && Data.Status == EStatus::Executing)
		{
			Data.ExpireTime += double(Data.Rate) * CallCount;
			Data.Status = EStatus::Active;
		}
		else
		{
			// Reached by one-shot timers and by those cleared or unbound during the calls. Data
			// must not be used after this.
			Timers.erase(Handle);
		}
	}
	bTicking = false;
}
