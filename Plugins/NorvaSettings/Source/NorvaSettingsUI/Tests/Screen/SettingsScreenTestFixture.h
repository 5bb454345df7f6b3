/*
 * Starts the engine for each settings screen test and gives the test short ways to reach the first
 * player's screen stack, settings and player view. The accessors look their object up again on
 * each call, and View() dereferences without a check, so SetUp asserts the whole chain before a
 * test body runs. Two helpers change state that outlives a screen: WaitingBloom a setting's
 * ApplyMode, SetScreenClass the project settings' default object. TearDown undoes both, so a test
 * may stop early at a failed assertion.
 */
#pragma once
// The settings screen's tests run on the built-in collection with the
// engine started at 1920x1080 and the settings UI of the first player.

#include "../UITestFixture.h"

#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Definitions/NorvaSettingsTags.h"
#include "Engine/LocalPlayer.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "NorvaSettingsUIProjectSettings.h"
#include "NorvaSettingsUISubsystem.h"
#include "Screen/NorvaSettingsScreen.h"
#include "Screens/NorvaSettingsCoreUIHost.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Screens/NorvaSettingsCoreUIToast.h"
#include "Subsystems/NorvaSettingsSubsystem.h"

class FSettingsScreenTest : public FSettingsUITest
{
protected:
	void SetUp() override
	{
		FSettingsUITest::SetUp();
		ASSERT_TRUE(Start());
		Frames(1);
		ASSERT_TRUE(UI() && Stack() && Settings() && Settings()->GetPlayerView());
	}
	void TearDown() override
	{
		// Null in tests that never called WaitingBloom, whose mode must be left alone.
		if (WaitingSetting)
		{
			WaitingSetting->ApplyMode = WaitingMode;
		}
		GetMutableDefault<UNorvaSettingsUIProjectSettings>()->SettingsScreenClass.Reset();
		FSettingsUITest::TearDown();
	}
	/** Bloom, made to wait for Apply (it applies at once in the library) until the test ends. */
	UNorvaSetting* WaitingBloom()
	{
		UNorvaSetting* Bloom = View().FindSetting(NorvaSettingsTags::Graphics_Bloom);
		// The mode is saved on the first call alone; a second save would record OnApply as the
		// mode to go back to.
		if (Bloom && !WaitingSetting)
		{
			WaitingSetting = Bloom;
			WaitingMode = Bloom->ApplyMode;
			Bloom->ApplyMode = ENorvaSettingApplyMode::OnApply;
		}
		return Bloom;
	}
	TArray<FString> Toasts() const { return ToastMessages(Stack()); }
	ULocalPlayer* Player() const { return GameInstance()->GetFirstGamePlayer(); }
	UNorvaSettingsUISubsystem* UI() const { return UNorvaSettingsUISubsystem::Get(Player()); }
	UNorvaSettingsCoreUIStackSubsystem* Stack() const { return UNorvaSettingsCoreUIStackSubsystem::Get(Player()); }
	UNorvaSettingsSubsystem* Settings() const { return UNorvaSettingsSubsystem::Get(Player()); }
	FNorvaSettingsPlayerView& View() const { return *Settings()->GetPlayerView(); }
	UNorvaSettingsCollection* Collection() const { return View().GetCollection(); }
	static void SetScreenClass(const FString& Path)
	{
		GetMutableDefault<UNorvaSettingsUIProjectSettings>()->SettingsScreenClass = TSoftClassPtr<UNorvaSettingsScreen>(FSoftObjectPath(Path));
	}
	/** A setting that toggles freely between two texts, for value changes. */
	UNorvaSettingToggle* FirstToggle(const UNorvaSetting* Other = nullptr) const
	{
		for (const FNorvaSettingsCategory& Category : Collection()->Categories)
		{
			for (UNorvaSetting* Setting : Category.Settings)
			{
				UNorvaSettingToggle* Toggle = Cast<UNorvaSettingToggle>(Setting);
				// Null entries and other kinds fail the cast. Passing an earlier result as Other
				// gives a second, different toggle.
				if (Toggle && Toggle != Other && View().IsSettingVisible(Toggle) && View().IsSettingEnabled(Toggle))
				{
					return Toggle;
				}
			}
		}
		return nullptr;
	}
	void Flip(const UNorvaSetting* Setting)
	{
		FString Value;
		View().GetValue(Setting, Value);
		// Any text but "true" flips to "true": "True" becomes "false", and "false" or an empty
		// text becomes "true".
		View().SetValue(Setting, Value.Equals("true", ESearchCase::IgnoreCase) ? "false" : "true");
	}

	UNorvaSetting* WaitingSetting = nullptr;
	ENorvaSettingApplyMode WaitingMode = ENorvaSettingApplyMode::Immediate;
};
