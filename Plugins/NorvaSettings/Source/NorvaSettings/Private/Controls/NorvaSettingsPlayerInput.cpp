/*
 * Connects a player's settings with the input device subsystem, so that button prompts can follow
 * either a chosen gamepad family or the device itself.
 */
#include "Controls/NorvaSettingsPlayerInput.h"

#include "NorvaSettingsCoreInputDeviceSubsystem.h"
#include "Definitions/NorvaSettingsValueText.h"
#include "Subsystems/NorvaSettingsSubsystem.h"

void INorvaSettingsPlayerInput::ApplyControllerPrompts(const FString& PromptsId)
{
	UNorvaSettingsCoreInputDeviceSubsystem* InputDevices = UNorvaSettingsCoreInputDeviceSubsystem::Get(GetPlayerInputOwner());
	if (!InputDevices)
	{
		return;
	}
	ENorvaSettingsCoreGamepadFamily Family = ENorvaSettingsCoreGamepadFamily::Generic;
	if (NorvaSettings::ParseGamepadFamily(PromptsId, Family))
	{
		InputDevices->SetGamepadFamilyOverride(Family);
	}
	else
	{
		// Text that names no gamepad family clears the override, so an earlier choice does not
		// stay in force.
		InputDevices->SetGamepadFamilyOverride({});
	}
}

ENorvaSettingsCoreGamepadFamily INorvaSettingsPlayerInput::GetGamepadFamily() const
{
	const UNorvaSettingsCoreInputDeviceSubsystem* InputDevices = UNorvaSettingsCoreInputDeviceSubsystem::Get(GetPlayerInputOwner());
	// Without the subsystem the generic family is reported, so callers always get a usable value.
	return InputDevices ? InputDevices->GetGamepadFamily() : ENorvaSettingsCoreGamepadFamily::Generic;
}

INorvaSettingsPlayerInput* NorvaSettings::FindPlayerInput(const ULocalPlayer* LocalPlayer)
{
	const UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(LocalPlayer);
	// Null if the player has no settings subsystem, so callers must check.
	return Settings ? Settings->GetPlayerInput() : nullptr;
}
