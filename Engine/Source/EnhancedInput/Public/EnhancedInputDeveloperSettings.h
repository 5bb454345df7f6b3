#pragma once
// Project settings of Enhanced Input (section
// /Script/EnhancedInput.EnhancedInputDeveloperSettings of the Input config).

#include "CoreMinimal.h"
#include "Engine/DeveloperSettings.h"
#include "Templates/SubclassOf.h"

class UEnhancedInputUserSettings;

UCLASS(Config = Input, DefaultConfig, meta = (DisplayName = "Enhanced Input"))
class UEnhancedInputDeveloperSettings : public UDeveloperSettings
{
	UCLASS_BODY(UEnhancedInputDeveloperSettings, UDeveloperSettings, "EnhancedInput")

public:
	UEnhancedInputDeveloperSettings();

	/** Whether each local player gets user settings (key profiles the player can change). */
	UPROPERTY(Config, EditAnywhere)
	bool bEnableUserSettings = false;

	/** The class of the user settings. */
	UPROPERTY(Config, EditAnywhere)
	TSubclassOf<UEnhancedInputUserSettings> UserSettingsClass;

	/** The save slot the user settings are kept in. */
	UPROPERTY(Config, EditAnywhere)
	FString InputSettingsSaveSlotName = "EnhancedInputUserSettings";
};
