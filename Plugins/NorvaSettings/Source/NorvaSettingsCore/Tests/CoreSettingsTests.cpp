/*
 * Checks how the project settings class fills its defaults, loads a project's configuration and
 * limits the analog threshold, and how a device's two names are turned into a gamepad family.
 * Tests that read the class default object leave it as it is; those that need other values make an
 * object of their own and mark it as garbage at the end. The matcher takes the names and the table
 * as arguments, so its tests hand it either the default table or a small one built to show one
 * rule about row order or blank text.
 */
#include "NorvaSettingsCoreSettings.h"

#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "TestSupport/ScopedTestProject.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using EFamily = ENorvaSettingsCoreGamepadFamily;

// The identifier takes the input class first and the hardware name second. An empty string becomes
// the none name, which stands for a device that lacks that name.
FHardwareDeviceIdentifier Names(const char* InputClassName, const char* HardwareName)
{
	return FHardwareDeviceIdentifier(FName(InputClassName), FName(HardwareName));
}

// Refers to the class default object's own array without copying it, so a test that altered that
// object would change the table for every later user.
const TArray<FNorvaSettingsCoreDeviceFamilyName>& DefaultTable()
{
	return GetDefault<UNorvaSettingsCoreSettings>()->DeviceFamilies;
}
} // namespace

TEST(NorvaSettingsCoreSettings, DefaultsAreTheFifteenRowTableAndHalfAStick)
{
	const UNorvaSettingsCoreSettings* Settings = GetDefault<UNorvaSettingsCoreSettings>();
	EXPECT_FALSE(Settings->bVerboseLogging);
	EXPECT_FLOAT_EQ(Settings->GamepadAnalogSwitchThreshold, 0.5f);

	// Order is part of what is checked, because arrays compare element by element. DualSense
	// stands here twice on purpose: the exact row takes that very name, the part-of-name row takes
	// longer ones such as "DualSense Edge".
	const TArray<FNorvaSettingsCoreDeviceFamilyName> Expected = {
		{"XInputController", false, EFamily::Xbox},
		{"XInputInterface", false, EFamily::Xbox},
		{"XboxOne", false, EFamily::Xbox},
		{"Xbox360", false, EFamily::Xbox},
		{"DualSense", false, EFamily::PlayStation},
		{"DualShock4", false, EFamily::PlayStation},
		{"Xbox", true, EFamily::Xbox},
		{"XInput", true, EFamily::Xbox},
		{"PS4", true, EFamily::PlayStation},
		{"PS5", true, EFamily::PlayStation},
		{"DualSense", true, EFamily::PlayStation},
		{"DualShock", true, EFamily::PlayStation},
		{"Pro Controller", true, EFamily::Nintendo},
		{"Joy-Con", true, EFamily::Nintendo},
		{"Switch", true, EFamily::Nintendo},
	};
	// Rows compare through their own operator==, and FString equality ignores case, so a default
	// that differed merely in letter case would still pass.
	EXPECT_EQ(Settings->DeviceFamilies, Expected);
	EXPECT_EQ(Settings->GetCategoryName(), FName("Plugins"));
	EXPECT_EQ(Settings->GetSectionName(), FName("NorvaSettingsCoreSettings"));
	// The class path is also the section heading under which the configuration is stored, as the
	// next test shows, so renaming the module or the class would orphan the values a game has
	// saved.
	EXPECT_EQ(Settings->GetClass()->GetPathName(), "/Script/NorvaSettingsCore.NorvaSettingsCoreSettings");
}

TEST(NorvaSettingsCoreSettings, ProjectConfigurationReplacesTheTableAsAWhole)
{
	// The project has to exist before LoadConfig reads it, and it stays in place until the end of
	// the scope.
	const FScopedTestProject Project({{"Project/Config/DefaultGame.ini",
		"[/Script/NorvaSettingsCore.NorvaSettingsCoreSettings]\n"
		"bVerboseLogging=True\n"
		"+DeviceFamilies=(Name=\"8BitDo\",bMatchPartOfName=True,Family=Nintendo)\n"
		"+DeviceFamilies=(Name=\"XInputController\",bMatchPartOfName=False,Family=PlayStation)\n"
		"GamepadAnalogSwitchThreshold=0.25\n"}});

	UNorvaSettingsCoreSettings* Settings = NewObject<UNorvaSettingsCoreSettings>();
	// The new object begins with the fifteen default rows, so this shows that loading replaces
	// them: two rows remain, not seventeen.
	Settings->LoadConfig();
	EXPECT_TRUE(Settings->bVerboseLogging);
	EXPECT_FLOAT_EQ(Settings->GetGamepadAnalogSwitchThreshold(), 0.25f);
	const TArray<FNorvaSettingsCoreDeviceFamilyName> Expected = {
		{"8BitDo", true, EFamily::Nintendo},
		{"XInputController", false, EFamily::PlayStation},
	};
	EXPECT_EQ(Settings->DeviceFamilies, Expected);
	EXPECT_EQ(NorvaSettingsCore::MatchGamepadFamily(Names("", "8BitDo Pro 2"), Settings->DeviceFamilies), EFamily::Nintendo);
	EXPECT_EQ(NorvaSettingsCore::MatchGamepadFamily(Names("", "DualSense"), Settings->DeviceFamilies), EFamily::Generic)
		<< "no default row is left";
	Settings->MarkAsGarbage();
}

TEST(NorvaSettingsCoreSettings, ThresholdIsLimitedForTrackers)
{
	UNorvaSettingsCoreSettings* Settings = NewObject<UNorvaSettingsCoreSettings>();
	// Values below the range rise to 0.05 and 2.0 falls to 1.0. NaN needs its own row because
	// ordered comparisons with it are false, so it could slip through a limit written the wrong
	// way round.
	const struct
	{
		float Stored;
		float Used;
	} Cases[] = {
		{0.0f, 0.05f},
		{-1.0f, 0.05f},
		{0.3f, 0.3f},
		{2.0f, 1.0f},
		{std::numeric_limits<float>::quiet_NaN(), 1.0f},
	};
	for (const auto& Case : Cases)
	{
		Settings->GamepadAnalogSwitchThreshold = Case.Stored;
		EXPECT_FLOAT_EQ(Settings->GetGamepadAnalogSwitchThreshold(), Case.Used) << Case.Stored;
	}
	Settings->MarkAsGarbage();
}

TEST(NorvaSettingsCoreGamepadFamily, DefaultTableMatchesDevicesByTheirNames)
{
	// The switch pad's name contains the text of two rows, but both give the same family, so their
	// order does not matter there. The last two cases end as Generic for different reasons: no row
	// fits, or there is no name to compare.
	const struct
	{
		const char* InputClassName;
		const char* HardwareName;
		EFamily Expected;
	} Cases[] = {
		{"XInputController", "XInputController", EFamily::Xbox},          // row 1
		{"", "DualSense Edge", EFamily::PlayStation},                     // no exact row; part row 11
		{"", "Wireless xbox pad", EFamily::Xbox},                         // part row 7, ignoring case
		{"", "Nintendo Switch Pro Controller", EFamily::Nintendo},        // part rows 13 and 15
		{"xinputinterface", "", EFamily::Xbox},                           // exact row 2 by the class name
		{"SDL", "DUALSHOCK4", EFamily::PlayStation},                      // exact row 6, ignoring case
		{"SDL", "Logitech F310", EFamily::Generic},
		{"", "", EFamily::Generic},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(NorvaSettingsCore::MatchGamepadFamily(Names(Case.InputClassName, Case.HardwareName), DefaultTable()), Case.Expected)
			<< Case.InputClassName << " / " << Case.HardwareName;
	}
}

TEST(NorvaSettingsCoreGamepadFamily, ExactRowsComeFirstThenTableOrder)
{
	// Part-of-name rows listed first still wait for every exact row.
	const TArray<FNorvaSettingsCoreDeviceFamilyName> PartFirst = {
		{"Pad", true, EFamily::Nintendo},
		{"GamePad", false, EFamily::Xbox},
	};
	EXPECT_EQ(NorvaSettingsCore::MatchGamepadFamily(Names("", "gamepad"), PartFirst), EFamily::Xbox);
	// "GamePad 2" is not equal to "GamePad", so the exact pass finds nothing and the part-of-name
	// row "Pad" decides.
	EXPECT_EQ(NorvaSettingsCore::MatchGamepadFamily(Names("", "GamePad 2"), PartFirst), EFamily::Nintendo);

	// Within a pass the table order decides; each row tries the hardware name, then the class name.
	const TArray<FNorvaSettingsCoreDeviceFamilyName> Ordered = {
		{"Switch", true, EFamily::Nintendo},
		{"Pro Controller", true, EFamily::PlayStation},
		{"SDLClass", false, EFamily::PlayStation},
		{"Stadia", false, EFamily::Xbox},
	};
	// Both part-of-name rows are contained in this name; the first in the table wins.
	EXPECT_EQ(NorvaSettingsCore::MatchGamepadFamily(Names("", "Switch Pro Controller"), Ordered), EFamily::Nintendo);
	EXPECT_EQ(NorvaSettingsCore::MatchGamepadFamily(Names("SDLClass", "Stadia"), Ordered), EFamily::PlayStation)
		<< "the earlier row matches by class name before a later row matches the hardware name";
	// Had the part-of-name pass run first, "Pro Controller" would have given PlayStation.
	EXPECT_EQ(NorvaSettingsCore::MatchGamepadFamily(Names("Stadia", "Pro Controller X"), Ordered), EFamily::Xbox)
		<< "an exact match by class name beats a part match of the hardware name";
}

TEST(NorvaSettingsCoreGamepadFamily, EmptyRowsEmptyNamesAndEmptyTablesMatchNothing)
{
	// Every text contains the empty text, so a blank part-of-name row would claim all devices if
	// it were not skipped. The rows "None" and "one" would catch an unset name that had been
	// printed as the word None.
	const TArray<FNorvaSettingsCoreDeviceFamilyName> WithBlanks = {
		{"", true, EFamily::Xbox},
		{"", false, EFamily::Xbox},
		{"None", false, EFamily::PlayStation},
		{"one", true, EFamily::Nintendo},
	};
	EXPECT_EQ(NorvaSettingsCore::MatchGamepadFamily(Names("Any", "Device"), WithBlanks), EFamily::Generic) << "an empty name never matches";
	EXPECT_EQ(NorvaSettingsCore::MatchGamepadFamily(FHardwareDeviceIdentifier(), WithBlanks), EFamily::Generic)
		<< "the none name is empty text, not \"None\"";
	EXPECT_EQ(NorvaSettingsCore::MatchGamepadFamily(Names("XInputController", "DualSense"), {}), EFamily::Generic);
}
