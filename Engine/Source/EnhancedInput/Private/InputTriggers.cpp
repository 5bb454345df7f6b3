/*
 * Turns the modified value of an input into a trigger state on each update. Pressed and Released
 * detect edges by comparing the new value with LastValue, while the timed triggers add up
 * HeldDuration as long as the value stays actuated. CopyStateFrom carries this progress over from
 * another trigger instance, each class adding its own fields after calling its parent.
 */
#include "InputTriggers.h"

ETriggerState UInputTrigger::UpdateState(const UEnhancedPlayerInput*, FInputActionValue ModifiedValue, float)
{
	return IsActuated(ModifiedValue) ? ETriggerState::Triggered : ETriggerState::None;
}

void UInputTrigger::CopyStateFrom(const UInputTrigger* Other)
{
	if (Other)
	{
		LastValue = Other->LastValue;
	}
}

ETriggerState UInputTriggerDown::UpdateState(const UEnhancedPlayerInput*, FInputActionValue ModifiedValue, float)
{
	return IsActuated(ModifiedValue) ? ETriggerState::Triggered : ETriggerState::None;
}

ETriggerState UInputTriggerPressed::UpdateState(const UEnhancedPlayerInput*, FInputActionValue ModifiedValue, float)
{
	// LastValue must still hold the previous update's value here; if it already held the new one,
	// no press would be seen.
	return IsActuated(ModifiedValue) && !IsActuated(LastValue) ? ETriggerState::Triggered : ETriggerState::None;
}

// Ongoing while held, Triggered on the one update where the value drops, then None.
ETriggerState UInputTriggerReleased::UpdateState(const UEnhancedPlayerInput*, FInputActionValue ModifiedValue, float)
{
	if (IsActuated(ModifiedValue))
	{
		return ETriggerState::Ongoing;
	}
	return IsActuated(LastValue) ? ETriggerState::Triggered : ETriggerState::None;
}

ETriggerState UInputTriggerTimedBase::UpdateState(const UEnhancedPlayerInput*, FInputActionValue ModifiedValue, float DeltaTime)
{
	if (IsActuated(ModifiedValue))
	{
		// The first actuated update already counts its whole DeltaTime.
		HeldDuration += DeltaTime;
		return ETriggerState::Ongoing;
	}
	HeldDuration = 0.0f;
	return ETriggerState::None;
}

void UInputTriggerTimedBase::CopyStateFrom(const UInputTrigger* Other)
{
	Super::CopyStateFrom(Other);
	// A source of another trigger class fails the cast, so the duration here is left as it was.
	if (const UInputTriggerTimedBase* Timed = Cast<UInputTriggerTimedBase>(Other))
	{
		HeldDuration = Timed->HeldDuration;
	}
}

ETriggerState UInputTriggerHold::UpdateState(const UEnhancedPlayerInput* PlayerInput, FInputActionValue ModifiedValue, float DeltaTime)
{
	ETriggerState State = Super::UpdateState(PlayerInput, ModifiedValue, DeltaTime);
	if (State == ETriggerState::None)
	{
		// Release rearms a one-shot hold.
		bTriggered = false;
		return State;
	}
	// With a threshold of 0.5 and updates of 0.2, the durations 0.2 and 0.4 give Ongoing and 0.6
	// gives Triggered. Without bIsOneShot, every further held update triggers again.
	if (HeldDuration >= HoldTimeThreshold)
	{
		// A one-shot hold fires once per hold; afterwards it is neither ongoing nor triggered.
		State = bIsOneShot && bTriggered ? ETriggerState::None : ETriggerState::Triggered;
		bTriggered = true;
	}
	return State;
}

void UInputTriggerHold::CopyStateFrom(const UInputTrigger* Other)
{
	Super::CopyStateFrom(Other);
	if (const UInputTriggerHold* Hold = Cast<UInputTriggerHold>(Other))
	{
		bTriggered = Hold->bTriggered;
	}
}
