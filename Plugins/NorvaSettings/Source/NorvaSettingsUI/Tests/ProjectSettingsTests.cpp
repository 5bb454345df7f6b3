// The settings screens' project settings: a fresh project's defaults, and
// the values the game's config gives them (Config/DefaultGame.ini).

#include "NorvaSettingsUIProjectSettings.h"

#include "Definitions/NorvaSettingKinds.h"
#include "Misc/ConfigCacheIni.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace
{
// Empty class references mean that the built-in screens are used, so a default that names a class
// would change what a fresh project shows.
TEST(NorvaSettingsUIProjectSettingsTest, AFreshProjectSelectsTheBuiltInsEverywhere)
{
	FScopedTestProject Project;
	const UNorvaSettingsUIProjectSettings* Settings = UNorvaSettingsUIProjectSettings::Get();
	ASSERT_NE(Settings, nullptr);
	// This path is also the section name in the config file, as the next test writes it. Renaming
	// the class or its module would cut existing projects off from their saved values.
	EXPECT_EQ(Settings->GetClass()->GetPathName(), "/Script/NorvaSettingsUI.NorvaSettingsUIProjectSettings");
	EXPECT_EQ(Settings->GetCategoryName(), FName("Plugins"));
	EXPECT_TRUE(Settings->SettingsScreenClass.IsNull());
	// Pointers to the members let one loop check them all. A new class setting has to be added to
	// this list to be covered.
	for (const TSoftClassPtr<UUserWidget>* Class :
		{&Settings->KeyCaptureScreenClass, &Settings->BrightnessCalibrationScreenClass,
			&Settings->HDRCalibrationScreenClass, &Settings->ScreenMarginsScreenClass, &Settings->StickTestScreenClass,
			&Settings->FirstLaunchScreenClass, &Settings->ProfilesScreenClass, &Settings->SubtitleDisplayClass,
			&Settings->PerformanceOverlayClass})
	{
		EXPECT_TRUE(Class->IsNull());
	}
	EXPECT_TRUE(Settings->SubtitlePreviewBackground.IsNull());
	EXPECT_EQ(Settings->SubtitlePreviewFocus, FVector2D(0.5, 0.5));
	EXPECT_EQ(Settings->PerformanceOverlayCorner, ENorvaSettingsOverlayCorner::TopLeft);
	EXPECT_EQ(Settings->SearchMode, ENorvaSettingsCoreUISearchMode::Auto);
	EXPECT_TRUE(Settings->bShowConfirmationDialog);
	EXPECT_FALSE(Settings->MenuInputModeTag.IsValid());
	EXPECT_FLOAT_EQ(Settings->KeyCaptureTimeoutSeconds, 10.f);
	EXPECT_TRUE(Settings->RowClasses.IsEmpty());
}

// Covers one value of each form a config line can take here: class path, enum name, bool, float,
// struct and map.
TEST(NorvaSettingsUIProjectSettingsTest, ValuesComeFromTheGamesConfig)
{
	FScopedTestProject Project;
	ASSERT_TRUE(Project.WriteFile("Project/Config/DefaultGame.ini",
		"[/Script/NorvaSettingsUI.NorvaSettingsUIProjectSettings]\n"
		"SettingsScreenClass=/Game/UI/WBP_Settings.WBP_Settings_C\n"
		"PerformanceOverlayCorner=BottomRight\n"
		"SearchMode=Off\n"
		"bShowConfirmationDialog=False\n"
		"KeyCaptureTimeoutSeconds=4.5\n"
		"SubtitlePreviewFocus=(X=0.25,Y=0.75)\n"
		"RowClasses=((/Script/NorvaSettings.NorvaSettingToggle,/Game/UI/WBP_ToggleRow.WBP_ToggleRow_C))\n"));
	// The file was written after the project was set up, so the config has to be read again before
	// LoadConfig can see it.
	Project.ReloadConfig();

	// A separate object loads the values, so the test does not write to the one that Get returns.
	TStrongObjectPtr<UNorvaSettingsUIProjectSettings> Settings(NewObject<UNorvaSettingsUIProjectSettings>());
	Settings->LoadConfig();
	// Compares the path as text, so no widget blueprint has to be loaded.
	EXPECT_EQ(Settings->SettingsScreenClass.ToString(), "/Game/UI/WBP_Settings.WBP_Settings_C");
	EXPECT_EQ(Settings->PerformanceOverlayCorner, ENorvaSettingsOverlayCorner::BottomRight);
	EXPECT_EQ(Settings->SearchMode, ENorvaSettingsCoreUISearchMode::Off);
	EXPECT_FALSE(Settings->bShowConfirmationDialog);
	EXPECT_FLOAT_EQ(Settings->KeyCaptureTimeoutSeconds, 4.5f);
	EXPECT_EQ(Settings->SubtitlePreviewFocus, FVector2D(0.25, 0.75));
	ASSERT_EQ(Settings->RowClasses.Num(), 1);
	for (const auto& Entry : Settings->RowClasses)
	{
		// The key is compared as a class, since the native toggle class exists in the program; the
		// value is again only a path.
		EXPECT_EQ(Entry.Key.Get(), UNorvaSettingToggle::StaticClass());
		EXPECT_EQ(Entry.Value.ToString(), "/Game/UI/WBP_ToggleRow.WBP_ToggleRow_C");
	}
	// What the config does not name keeps its default.
	EXPECT_TRUE(Settings->KeyCaptureScreenClass.IsNull());
}
} // namespace
