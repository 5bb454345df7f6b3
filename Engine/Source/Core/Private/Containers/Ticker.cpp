#include "Containers/Ticker.h"

#include "Misc/AssertionMacros.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace
{
// Frame deltas are floats summed in double: without a little slack a 0.3 s
// delay stepped by 0.1 s frames would fire a frame late.
constexpr double DelayTolerance = 1e-5;
} // namespace

struct FTSTicker::FElement
{
	FString Name;
	double Delay = 0.0;
	FTickerDelegate Delegate;
	double Gathered = 0.0; // touched by the ticking thread only
	std::atomic<bool> bRemoved{false};
	std::weak_ptr<FTSTicker::FState> Owner;
};

struct FTSTicker::FState
{
	mutable std::mutex Mutex; // guards the lists and the ticking flags
	// Held while a callback runs, so that a removal from another thread
	// returns only once the callback cannot be running any more.
	std::recursive_mutex ExecutionMutex;
	std::vector<std::shared_ptr<FElement>> Elements;
	std::vector<std::shared_ptr<FElement>> Pending; // added since the last tick began
	bool bTicking = false;
	std::thread::id TickingThread;
};

namespace
{
using FElementList = std::vector<std::shared_ptr<FTSTicker::FElement>>;

// Moves removed elements out, so that their callbacks (and whatever those
// own) are destroyed after the lock is released.
void TakeRemoved(FElementList& List, FElementList& OutRemoved)
{
	auto It = std::stable_partition(List.begin(), List.end(), [](const auto& E) { return !E->bRemoved.load(); });
	std::move(It, List.end(), std::back_inserter(OutRemoved));
	List.erase(It, List.end());
}
} // namespace

bool FTSTicker::FDelegateHandle::IsValid() const
{
	const std::shared_ptr<FElement> E = Element.lock();
	return E && !E->bRemoved.load();
}

FTSTicker& FTSTicker::GetCoreTicker()
{
	// Never destroyed: objects torn down at exit may still remove their callbacks.
	static FTSTicker* const CoreTicker = new FTSTicker();
	return *CoreTicker;
}

FTSTicker::FTSTicker() : State(std::make_shared<FState>())
{
}

FTSTicker::~FTSTicker()
{
	FElementList Dropped;
	{
		std::lock_guard Lock(State->Mutex);
		for (auto& E : State->Elements)
		{
			E->bRemoved = true;
		}
		for (auto& E : State->Pending)
		{
			E->bRemoved = true;
		}
		Dropped = std::move(State->Elements);
		Dropped.insert(Dropped.end(), State->Pending.begin(), State->Pending.end());
		State->Elements.clear();
		State->Pending.clear();
	}
}

FTSTicker::FDelegateHandle FTSTicker::AddTicker(const FTickerDelegate& InDelegate, float InDelay)
{
	return AddTicker(nullptr, InDelay, InDelegate);
}

FTSTicker::FDelegateHandle FTSTicker::AddTicker(const TCHAR* InName, float InDelay, TFunction<bool(float)> Function)
{
	if (!Function)
	{
		return {};
	}
	return AddTicker(InName, InDelay, FTickerDelegate::CreateLambda(std::move(Function)));
}

FTSTicker::FDelegateHandle FTSTicker::AddTicker(const TCHAR* InName, float InDelay, const FTickerDelegate& InDelegate)
{
	auto Element = std::make_shared<FElement>();
	Element->Name = InName ? InName : "";
	Element->Delay = InDelay > 0.f ? double(InDelay) : 0.0;
	Element->Delegate = InDelegate;
	Element->Owner = State;
	{
		std::lock_guard Lock(State->Mutex);
		State->Pending.push_back(Element);
	}
	FDelegateHandle Handle;
	Handle.Element = Element;
	return Handle;
}

void FTSTicker::RemoveTicker(FDelegateHandle Handle)
{
	const std::shared_ptr<FElement> Element = Handle.Element.lock();
	if (!Element)
	{
		return;
	}
	const std::shared_ptr<FState> S = Element->Owner.lock();
	if (!S)
	{
		Element->bRemoved = true;
		return;
	}
	bool bFromTickingThread = false;
	{
		std::lock_guard Lock(S->Mutex);
		bFromTickingThread = S->bTicking && S->TickingThread == std::this_thread::get_id();
	}
	std::unique_lock<std::recursive_mutex> Execution(S->ExecutionMutex, std::defer_lock);
	if (!bFromTickingThread)
	{
		Execution.lock(); // waits for a callback running on the ticking thread
	}
	Element->bRemoved = true;
	FElementList Removed;
	{
		std::lock_guard Lock(S->Mutex);
		TakeRemoved(S->Pending, Removed);
		if (!S->bTicking)
		{
			TakeRemoved(S->Elements, Removed);
		}
	}
	if (Execution.owns_lock())
	{
		Execution.unlock();
	}
}

void FTSTicker::Tick(float DeltaTime)
{
	const double Delta = DeltaTime > 0.f ? double(DeltaTime) : 0.0;
	FElementList Snapshot;
	FElementList Removed;
	{
		std::lock_guard Lock(State->Mutex);
		if (State->bTicking)
		{
			ensureMsgf(false, "FTSTicker::Tick called from inside a tick");
			return;
		}
		State->bTicking = true;
		State->TickingThread = std::this_thread::get_id();
		std::move(State->Pending.begin(), State->Pending.end(), std::back_inserter(State->Elements));
		State->Pending.clear();
		TakeRemoved(State->Elements, Removed);
		Snapshot = State->Elements;
	}
	Removed.clear();

	for (const std::shared_ptr<FElement>& Element : Snapshot)
	{
		if (Element->bRemoved)
		{
			continue;
		}
		Element->Gathered += Delta;
		if (Element->Gathered + DelayTolerance < Element->Delay)
		{
			continue;
		}
		const float Elapsed = float(Element->Gathered);
		Element->Gathered = 0.0;

		std::lock_guard Execution(State->ExecutionMutex);
		if (Element->bRemoved)
		{
			continue;
		}
		// A delegate whose object died is dropped without a call.
		const bool bKeep = Element->Delegate.IsBound() && Element->Delegate.Execute(Elapsed);
		if (!bKeep)
		{
			Element->bRemoved = true;
		}
	}

	{
		std::lock_guard Lock(State->Mutex);
		TakeRemoved(State->Elements, Removed);
		State->bTicking = false;
		State->TickingThread = {};
	}
}

int32 FTSTicker::GetNumTickers() const
{
	std::lock_guard Lock(State->Mutex);
	const auto Live = [](const auto& E) { return !E->bRemoved.load(); };
	return int32(std::count_if(State->Elements.begin(), State->Elements.end(), Live)
		+ std::count_if(State->Pending.begin(), State->Pending.end(), Live));
}

int32 FTSTicker::CountTickersNamed(const TCHAR* InName) const
{
	const std::string_view Name(InName ? InName : "");
	std::lock_guard Lock(State->Mutex);
	const auto Match = [Name](const auto& E) { return !E->bRemoved.load() && E->Name == Name; };
	return int32(std::count_if(State->Elements.begin(), State->Elements.end(), Match)
		+ std::count_if(State->Pending.begin(), State->Pending.end(), Match));
}

FTSTickerObjectBase::FTSTickerObjectBase(float InDelay, FTSTicker& InTicker)
{
	TickHandle = InTicker.AddTicker(FTickerDelegate::CreateRaw(this, &FTSTickerObjectBase::Tick), InDelay);
}

FTSTickerObjectBase::~FTSTickerObjectBase()
{
	FTSTicker::RemoveTicker(TickHandle);
}
