/*
 * Supplies the default table that maps device names to gamepad families, and looks a device up in
 * such a table. MatchGamepadFamily turns the device's two names into text and runs FindRow twice,
 * first over the exact rows and then over the part-of-name rows, so an exact hit wins wherever it
 * stands in the table.
 */
#include "NorvaSettingsCoreSettings.h"

#include "NorvaSettingsCoreLimits.h"

UNorvaSettingsCoreSettings::UNorvaSettingsCoreSettings()
{
	using EFamily = ENorvaSettingsCoreGamepadFamily;
	CategoryName = FName(TEXT("Plugins"));

	// Exact names of the engine's and the platforms' device classes first, then parts of product names.
	DeviceFamilies = {
		{TEXT("XInputController"), false, EFamily::Xbox},
		{TEXT("XInputInterface"), false, EFamily::Xbox},
		{TEXT("XboxOne"), false, EFamily::Xbox},
		{TEXT("Xbox360"), false, EFamily::Xbox},
		{TEXT("DualSense"), false, EFamily::PlayStation},
		{TEXT("DualShock4"), false, EFamily::PlayStation},
		{TEXT("Xbox"), true, EFamily::Xbox},
		{TEXT("XInput"), true, EFamily::Xbox},
		{TEXT("PS4"), true, EFamily::PlayStation},
		{TEXT("PS5"), true, EFamily::PlayStation},
		{TEXT("DualSense"), true, EFamily::PlayStation},
		{TEXT("DualShock"), true, EFamily::PlayStation},
		{TEXT("Pro Controller"), true, EFamily::Nintendo},
		{TEXT("Joy-Con"), true, EFamily::Nintendo},
		{TEXT("Switch"), true, EFamily::Nintendo},
	};
}

float UNorvaSettingsCoreSettings::GetGamepadAnalogSwitchThreshold() const
{
	return NorvaSettingsCore::Private::LimitToRange(GamepadAnalogSwitchThreshold, 0.05f, 1.0f);
}

namespace NorvaSettingsCore
{
namespace
{
FString NameText(const FName& Name)
{
	// A none name would otherwise become the text "None", which a part-of-name row such as "one"
	// would match.
	return Name.IsNone() ? FString() : Name.ToString();
}

/** The first row of one pass (exact or part-of-name) that matches, trying the hardware name before the class name. */
const FNorvaSettingsCoreDeviceFamilyName* FindRow(const FString& HardwareName, const FString& InputClassName,
	const TArray<FNorvaSettingsCoreDeviceFamilyName>& DeviceFamilies, bool bPartOfName)
{
	// Row order decides before name order. With the default rows, class XInputController and
	// hardware name DualSense give Xbox, because the XInputController row comes first.
	for (const FNorvaSettingsCoreDeviceFamilyName& Row : DeviceFamilies)
	{
		// An empty row name would equal the empty text of an unknown device name in the exact
		// pass.
		if (Row.bMatchPartOfName != bPartOfName || Row.Name.IsEmpty())
		{
			continue;
		}
		const bool bMatches = bPartOfName
			? HardwareName.Contains(Row.Name, ESearchCase::IgnoreCase) || InputClassName.Contains(Row.Name, ESearchCase::IgnoreCase)
			: HardwareName.Equals(Row.Name, ESearchCase::IgnoreCase) || InputClassName.Equals(Row.Name, ESearchCase::IgnoreCase);
		if (bMatches)
		{
			// Points into the caller's array, so it must be used before that array changes.
			return &Row;
		}
	}
	return nullptr;
}
} // namespace

ENorvaSettingsCoreGamepadFamily MatchGamepadFamily(
	const FHardwareDeviceIdentifier& DeviceNames, const TArray<FNorvaSettingsCoreDeviceFamilyName>& DeviceFamilies)
{
	const FString HardwareName = NameText(DeviceNames.HardwareDeviceIdentifier);
	const FString InputClassName = NameText(DeviceNames.InputClassName);
	if (const FNorvaSettingsCoreDeviceFamilyName* Row = FindRow(HardwareName, InputClassName, DeviceFamilies, false))
	{
		return Row->Family;
	}
	if (const FNorvaSettingsCoreDeviceFamilyName* Row = FindRow(HardwareName, InputClassName, DeviceFamilies, true))
	{
		return Row->Family;
	}
	// Also the result when both names are none, since no row with a name can match empty text.
	return ENorvaSettingsCoreGamepadFamily::Generic;
}
} // namespace NorvaSettingsCore
