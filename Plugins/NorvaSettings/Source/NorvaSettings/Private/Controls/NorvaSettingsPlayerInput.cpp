#include "Controls/NorvaSettingsPlayerInput.h"

#include "NorvaSettingsCoreInputDeviceSubsystem.h"
#include "Definitions/NorvaSettingsValueText.h"

namespace
{
TArray<INorvaSettingsPlayerInput*>& Registered()
{
	// Never destroyed: a player input may unregister while the program's statics go (an engine held in one).
	static TArray<INorvaSettingsPlayerInput*>* const Sources = new TArray<INorvaSettingsPlayerInput*>();
	return *Sources;
}
} // namespace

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
		InputDevices->SetGamepadFamilyOverride({});
	}
}

ENorvaSettingsCoreGamepadFamily INorvaSettingsPlayerInput::GetGamepadFamily() const
{
	const UNorvaSettingsCoreInputDeviceSubsystem* InputDevices = UNorvaSettingsCoreInputDeviceSubsystem::Get(GetPlayerInputOwner());
	return InputDevices ? InputDevices->GetGamepadFamily() : ENorvaSettingsCoreGamepadFamily::Generic;
}

void NorvaSettings::RegisterPlayerInput(INorvaSettingsPlayerInput& PlayerInput)
{
	TArray<INorvaSettingsPlayerInput*>& Sources = Registered();
	const ULocalPlayer* Owner = PlayerInput.GetPlayerInputOwner();
	Sources.RemoveAll([&](INorvaSettingsPlayerInput* Source) { return Source == &PlayerInput || Source->GetPlayerInputOwner() == Owner; });
	Sources.Add(&PlayerInput);
}

void NorvaSettings::UnregisterPlayerInput(INorvaSettingsPlayerInput& PlayerInput)
{
	TArray<INorvaSettingsPlayerInput*>& Sources = Registered();
	Sources.Remove(&PlayerInput);
}

INorvaSettingsPlayerInput* NorvaSettings::FindPlayerInput(const ULocalPlayer* LocalPlayer)
{
	if (!LocalPlayer)
	{
		return nullptr;
	}
	for (INorvaSettingsPlayerInput* Source : Registered())
	{
		if (Source->GetPlayerInputOwner() == LocalPlayer)
		{
			return Source;
		}
	}
	return nullptr;
}
