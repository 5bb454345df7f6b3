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
	void HandleSettingChanged(FGameplayTag SettingTag, FString Value) { Events.push_back("changed " + SettingTag.ToString() + "=" + Value); }
	UFUNCTION()
	void HandleApplied(bool bRestartRequired) { Events.push_back(bRestartRequired ? "applied, restart" : "applied"); }
	UFUNCTION()
	void HandleConfirmationStarted(float TimeoutSeconds) { Events.push_back("confirmation " + std::to_string(int32(TimeoutSeconds + 0.5f)) + " s"); }
	UFUNCTION()
	void HandleConfirmationEnded(ENorvaSettingsConfirmationResult Result) { Events.push_back("ended " + std::to_string(int32(Result))); }
	UFUNCTION()
	void HandleAvailabilityChanged() { Events.push_back("availability"); }
	UFUNCTION()
	void HandleInputMethodChanged(ENorvaSettingsCoreInputMethod InputMethod, ENorvaSettingsCoreGamepadFamily GamepadFamily)
	{
		Events.push_back("input " + std::to_string(int32(InputMethod)) + " " + std::to_string(int32(GamepadFamily)));
	}
	UFUNCTION()
	void HandleControlsChanged() { Events.push_back("controls"); }
	UFUNCTION()
	void HandleServerValuesChanged() { Events.push_back("server values"); }

	TArray<FString> Events;
};
