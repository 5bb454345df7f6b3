/*
 * Sets the defaults for the input settings: their category and the class that user settings get.
 */
#include "EnhancedInputDeveloperSettings.h"

#include "Engine/LocalPlayer.h"
#include "InputMappingContext.h"
#include "UserSettings/EnhancedInputUserSettings.h"

UEnhancedInputDeveloperSettings::UEnhancedInputDeveloperSettings()
{
	CategoryName = FName(TEXT("Engine"));
	UserSettingsClass = UEnhancedInputUserSettings::StaticClass();
}
