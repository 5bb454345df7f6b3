#pragma once
// Project settings of Enhanced Input (section
// /Script/EnhancedInput.EnhancedInputDeveloperSettings of the Input config).

#include "CoreMinimal.h"
#include "Engine/DeveloperSettings.h"
#include "Templates/SubclassOf.h"
#include "EnhancedInputDeveloperSettings.generated.h"

class UEnhancedInputUserSettings;

UCLASS(Config = Input, DefaultConfig, meta = (DisplayName = "Enhanced Input"), meta = (DisplayName = "Enhanced Input"))
class UEnhancedInputDeveloperSettings : public UDeveloperSettings
{
	GENERATED_BODY()

public:
	UEnhancedInputDeveloperSettings();

	/** Whether each local player gets user settings (key profiles the player can change). */
	UPROPERTY(EditAnywhere, Config)
	bool bEnableUserSettings = false;

	/** The class of the user settings. */
	UPROPERTY(EditAnywhere, Config)
	TSubclassOf<UEnhancedInputUserSettings> UserSettingsClass;

	/** The save slot the user settings are kept in. */
	UPROPERTY(EditAnywhere, Config)
	FString InputSettingsSaveSlotName = "EnhancedInputUserSettings";
};
