#include "EnhancedInputDeveloperSettings.h"

#include "Engine/LocalPlayer.h"
#include "InputMappingContext.h"
#include "UserSettings/EnhancedInputUserSettings.h"

IMPLEMENT_CLASS(UEnhancedInputDeveloperSettings, CLASS_Config | CLASS_DefaultConfig, "Input")
{
	Builder.SetMetaData("DisplayName", "Enhanced Input");
	UPROPERTY_REG(bEnableUserSettings, CPF_Config | CPF_Edit);
	UPROPERTY_REG(UserSettingsClass, CPF_Config | CPF_Edit);
	UPROPERTY_REG(InputSettingsSaveSlotName, CPF_Config | CPF_Edit);
}

UEnhancedInputDeveloperSettings::UEnhancedInputDeveloperSettings()
{
	CategoryName = FName(TEXT("Engine"));
	UserSettingsClass = UEnhancedInputUserSettings::StaticClass();
}
