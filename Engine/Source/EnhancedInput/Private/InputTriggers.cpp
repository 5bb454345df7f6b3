#include "InputTriggers.h"

UENUM_REG(ETriggerState, "EnhancedInput", None, Ongoing, Triggered)
UENUM_REG(ETriggerEvent, "EnhancedInput", None, Triggered, Started, Ongoing, Canceled, Completed)
UENUM_REG(ETriggerType, "EnhancedInput", Explicit, Implicit, Blocker)

IMPLEMENT_CLASS(UInputTrigger, CLASS_Abstract)
{
	UPROPERTY_REG(ActuationThreshold, CPF_Edit | CPF_BlueprintVisible);
	UPROPERTY_REG(LastValue, CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Transient);
}

IMPLEMENT_CLASS(UInputTriggerDown)
{
}

IMPLEMENT_CLASS(UInputTriggerPressed)
{
}

IMPLEMENT_CLASS(UInputTriggerReleased)
{
}

IMPLEMENT_CLASS(UInputTriggerTimedBase, CLASS_Abstract)
{
	UPROPERTY_REG(HeldDuration, CPF_BlueprintVisible | CPF_Transient);
}

IMPLEMENT_CLASS(UInputTriggerHold)
{
	UPROPERTY_REG(HoldTimeThreshold, CPF_Edit | CPF_BlueprintVisible);
	UPROPERTY_REG(bIsOneShot, CPF_Edit | CPF_BlueprintVisible);
}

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
