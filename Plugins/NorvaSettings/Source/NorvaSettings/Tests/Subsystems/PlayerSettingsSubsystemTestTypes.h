/*
 * Turns the events of a player's settings subsystem into lines of text in one array, so a test can
 * compare what was announced and in which order. The handlers are UFUNCTIONs because AddDynamic
 * binds them by name.
 */
#pragma once
// Records what a per-player settings subsystem announced.

#include "GameplayTagContainer.h"
#include "NorvaSettingsCoreInputMethod.h"
#include "NorvaSettingsCoreSettings.h"
#include "Model/NorvaSettingsModelTypes.h"
#include "UObject/Object.h"
#include "PlayerSettingsSubsystemTestTypes.generated.h"

UCLASS()
class UPlayerSettingsEventRecorder : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION()
	void HandleSettingChanged(FGameplayTag SettingTag, FString Value) { Events.Add("changed " + SettingTag.ToString() + "=" + Value); }
	UFUNCTION()
	void HandleApplied(bool bRestartRequired) { Events.Add(bRestartRequired ? "applied, restart" : "applied"); }
	// Adding 0.5 before the cast rounds a positive time to the nearest second: 14.98 becomes 15.48
	// and is written as 15, where a plain cast would give 14.
	UFUNCTION()
	void HandleConfirmationStarted(float TimeoutSeconds) { Events.Add("confirmation " + FString::FromInt(int32(TimeoutSeconds + 0.5f)) + " s"); }
	UFUNCTION()
	void HandleConfirmationEnded(ENorvaSettingsConfirmationResult Result) { Events.Add("ended " + FString::FromInt(int32(Result))); }
	UFUNCTION()
	void HandleAvailabilityChanged() { Events.Add("availability"); }
	UFUNCTION()
	void HandleInputMethodChanged(ENorvaSettingsCoreInputMethod InputMethod, ENorvaSettingsCoreGamepadFamily GamepadFamily)
	{
		Events.Add("input " + FString::FromInt(int32(InputMethod)) + " " + FString::FromInt(int32(GamepadFamily)));
	}
	UFUNCTION()
	void HandleControlsChanged() { Events.Add("controls"); }
	UFUNCTION()
	void HandleServerValuesChanged() { Events.Add("server values"); }

	TArray<FString> Events;
};
