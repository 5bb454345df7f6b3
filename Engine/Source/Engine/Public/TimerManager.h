#pragma once
// Timers of a world: a callback after a delay, once or looping, or at the
// next tick. Time is the world's (dilated, stopped while paused), advanced by
// Tick. A timer set from inside a timer callback starts counting at the next
// tick; a looping timer that fell several periods behind fires once per
// period it missed. A callback bound to an object that has died is dropped.

#include "CoreMinimal.h"
#include "Engine/TimerHandle.h"

#include <map>

DECLARE_DELEGATE(FTimerDelegate);

class FTimerManager
{
public:
	FTimerManager() = default;
	FTimerManager(const FTimerManager&) = delete;
	FTimerManager& operator=(const FTimerManager&) = delete;

	/**
	 * (Re)sets the timer named by InOutHandle: a timer already set through
	 * the handle is replaced. InRate <= 0 only clears it. The first call
	 * comes after InFirstDelay seconds when that is >= 0, else after InRate.
	 */
	void SetTimer(FTimerHandle& InOutHandle, const FTimerDelegate& InDelegate, float InRate, bool InbLoop, float InFirstDelay = -1.f);
	void SetTimer(FTimerHandle& InOutHandle, TFunction<void()>&& Callback, float InRate, bool InbLoop, float InFirstDelay = -1.f);
	template <class UserClass>
	void SetTimer(FTimerHandle& InOutHandle, UserClass* InObj, void (UserClass::*InTimerMethod)(), float InRate, bool InbLoop = false, float InFirstDelay = -1.f)
	{
		SetTimer(InOutHandle, FTimerDelegate::CreateUObject(InObj, InTimerMethod), InRate, InbLoop, InFirstDelay);
	}
	template <class UserClass>
	void SetTimer(FTimerHandle& InOutHandle, UserClass* InObj, void (UserClass::*InTimerMethod)() const, float InRate, bool InbLoop = false, float InFirstDelay = -1.f)
	{
		SetTimer(InOutHandle, FTimerDelegate::CreateUObject(InObj, InTimerMethod), InRate, InbLoop, InFirstDelay);
	}

	/** Calls once at the next tick (the next frame when called during a tick). */
	FTimerHandle SetTimerForNextTick(const FTimerDelegate& InDelegate);
	FTimerHandle SetTimerForNextTick(TFunction<void()>&& Callback);
	template <class UserClass>
	FTimerHandle SetTimerForNextTick(UserClass* InObj, void (UserClass::*InTimerMethod)())
	{
		return SetTimerForNextTick(FTimerDelegate::CreateUObject(InObj, InTimerMethod));
	}

	/** Removes the timer (also from inside its own callback) and empties the handle. */
	void ClearTimer(FTimerHandle& InHandle);
	/** Removes every timer whose delegate is bound to Object. */
	void ClearAllTimersForObject(const void* Object);

	/** The timer is set and still to fire (a one-shot timer stops being active when it fires). */
	bool IsTimerActive(FTimerHandle InHandle) const;
	/** Set during a tick and waiting for the next one to start counting. */
	bool IsTimerPending(FTimerHandle InHandle) const;
	bool TimerExists(FTimerHandle InHandle) const { return IsTimerActive(InHandle); }
	/** Seconds between calls; -1 when the timer is not active. */
	float GetTimerRate(FTimerHandle InHandle) const;
	/** Seconds since it was set or last fired; -1 when not active. */
	float GetTimerElapsed(FTimerHandle InHandle) const;
	/** Seconds until it fires; -1 when not active. */
	float GetTimerRemaining(FTimerHandle InHandle) const;

	/** Advances time by DeltaTime and runs the timers that are due, earliest first. */
	void Tick(float DeltaTime);
	/** Seconds this manager has been ticked through. */
	double GetTime() const { return InternalTime; }

private:
	enum class EStatus : uint8
	{
		Pending,
		Active,
		Executing,
		PendingRemoval,
	};
	struct FTimerData
	{
		FTimerDelegate Delegate;
		TFunction<void()> Function;
		double ExpireTime = 0.0;
		float Rate = 0.f;
		bool bLoop = false;
		EStatus Status = EStatus::Active;
	};

	void InternalSetTimer(FTimerHandle& InOutHandle, FTimerData&& Data, float InRate, bool InbLoop, float InFirstDelay);
	FTimerHandle InternalSetTimerForNextTick(FTimerData&& Data);
	const FTimerData* FindActive(FTimerHandle InHandle) const;
	void Remove(uint64 Handle);

	// Ordered by handle, so timers due at the same moment run in the order they were set.
	std::map<uint64, FTimerData> Timers;
	double InternalTime = 0.0;
	uint64 ExecutingHandle = 0;
	bool bTicking = false;
};
