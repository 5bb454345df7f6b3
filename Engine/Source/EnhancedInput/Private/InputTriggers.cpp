#include "InputTriggers.h"

ETriggerState UInputTrigger::UpdateState(const UEnhancedPlayerInput*, FInputActionValue ModifiedValue, float)
{
	return IsActuated(ModifiedValue) ? ETriggerState::Triggered : ETriggerState::None;
}

ETriggerState UInputTriggerDown::UpdateState(const UEnhancedPlayerInput*, FInputActionValue ModifiedValue, float)
{
	return IsActuated(ModifiedValue) ? ETriggerState::Triggered : ETriggerState::None;
}

ETriggerState UInputTriggerPressed::UpdateState(const UEnhancedPlayerInput*, FInputActionValue ModifiedValue, float)
{
	return IsActuated(ModifiedValue) && !IsActuated(LastValue) ? ETriggerState::Triggered : ETriggerState::None;
}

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
		HeldDuration += DeltaTime;
		return ETriggerState::Ongoing;
	}
	HeldDuration = 0.0f;
	return ETriggerState::None;
}

ETriggerState UInputTriggerHold::UpdateState(const UEnhancedPlayerInput* PlayerInput, FInputActionValue ModifiedValue, float DeltaTime)
{
	ETriggerState State = Super::UpdateState(PlayerInput, ModifiedValue, DeltaTime);
	if (State == ETriggerState::None)
	{
		bTriggered = false;
		return State;
	}
	if (HeldDuration >= HoldTimeThreshold)
	{
		// A one-shot hold fires once per hold; afterwards it is neither ongoing nor triggered.
		State = bIsOneShot && bTriggered ? ETriggerState::None : ETriggerState::Triggered;
		bTriggered = true;
	}
	return State;
}
