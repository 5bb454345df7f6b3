/*
 * Two stacked fixtures prepare the settings subsystems for a test, which then starts the engine
 * itself. FSettingsEngineTest records setup problems from before that start and looks up the
 * subsystems anew on each call, so a restarted engine needs no refresh. FSubsystemTest adds five
 * scripted settings, registers their collection as an asset and points the project settings at it,
 * which has to happen before the engine starts. Teardown lets the loop go first, while the
 * collection and the problem capture are still in place.
 */
#pragma once
// An engine whose game instance uses a collection of scripted settings as
// the project's collection, on the real settings file of a temporary
// project: the shared and the per-player settings subsystems run as in a game.

#include "Bindings/ScriptedTestBinding.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "Module/NorvaSettingsProjectSettings.h"
#include "Subsystems/NorvaSettingsSharedSubsystem.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "Subsystems/SharedSubsystemTestTypes.h"
#include "Support/EngineTestFixture.h"
#include "Support/ProblemTexts.h"
#include "UObject/SoftObjectPtr.h"

/** An engine on a temporary project, with the setup problems of the test captured. */
class FSettingsEngineTest : public FEngineTestFixture
{
protected:
	void SetUp() override
	{
		FEngineTestFixture::SetUp();
		Problems.Begin();
	}
	void TearDown() override
	{
		Loop = nullptr;
		// The flag is static, so a value set by one test would otherwise carry over into the next.
		UTestGameSharedSubsystem::bSuppressed = false;
		Problems.End();
		FEngineTestFixture::TearDown();
	}

	// Gives null when no game instance exists, for example before the engine has started.
	ULocalPlayer* Player(int32 Index = 0) const { return GameInstance() ? GameInstance()->GetLocalPlayerByIndex(Index) : nullptr; }
	UNorvaSettingsSubsystem* Settings(int32 Index = 0) const { return UNorvaSettingsSubsystem::Get(Player(Index)); }
	UNorvaSettingsSharedSubsystem* Shared() const { return UNorvaSettingsSharedSubsystem::Get(GameInstance()); }

	/** Problems delivered during the test whose message contains the text. */
	int32 CountProblems(const FString& Part) const
	{
		return CountProblemsWith(Problems.Problems, Part);
	}
	// Lets a test that starts several engines count the problems of each one separately.
	void ClearProblems()
	{
		Problems.Problems.Empty();
		Problems.Seen.Empty();
	}

	// Reads from disk on every call, so it shows only what has been flushed and not what the
	// storage still holds in memory.
	FString SettingsFile() const { return Project->ReadFile(Project->GetPlayerConfigDir() + "NorvaSettings.ini"); }

	FNorvaSettingsCoreSetupProblemCapture Problems;
};

/** The settings subsystems on a collection of scripted settings. */
class FSubsystemTest : public FSettingsEngineTest
{
protected:
	void SetUp() override
	{
		FSettingsEngineTest::SetUp();
		// The last argument of these calls is the category index: the toggle and slider go into 0,
		// the choice and action into 1, and the shared toggle into 2.
		Toggle = Collection.AddToggle("Test.Subsystem.Toggle", ENorvaSettingApplyMode::Immediate, false, ENorvaSettingScope::PerPlayer, 0);
		Slider = Collection.AddSlider("Test.Subsystem.Slider", ENorvaSettingApplyMode::OnApply, 0.5f, ENorvaSettingScope::PerPlayer, 0);
		Slider->Step = 0.0f;
		Choice = Collection.AddChoice("Test.Subsystem.Choice", {"Off", "Low", "High"}, ENorvaSettingApplyMode::Immediate, ENorvaSettingScope::PerPlayer, 1);
		Action = Collection.AddAction("Test.Subsystem.Action", ENorvaSettingScope::PerPlayer, 1);
		SharedToggle = Collection.AddToggle("Test.Subsystem.Shared", ENorvaSettingApplyMode::OnApply, true, ENorvaSettingScope::Shared, 2);
		Collection.Get()->Categories[0].DisplayName = FText::FromString("Audio");
		Collection.Get()->Categories[1].DisplayName = FText::FromString("Video");
		Collection.Get()->Categories[1].Tag = MakeTestTag("Test.Subsystem.Category.Video");
		Collection.Get()->Categories[2].DisplayName = FText::FromString("Game");
		// "Audio" is the display name of category 0 but ends the tag of category 2, so a lookup by
		// name and one by tag lead to different categories.
		Collection.Get()->Categories[2].Tag = MakeTestTag("Test.Subsystem.Category.Audio");

		// Counts up through the whole process, so each test registers its collection under a path
		// not used before.
		static int32 Serial = 0;
		PackagePath = "/Game/NorvaSettingsTests/SubsystemCollection" + FString::FromInt(++Serial);
		ASSERT_TRUE(FAssetStore::Get().Register(PackagePath, Collection.Get()));
		UNorvaSettingsProjectSettings* Settings = GetMutableDefault<UNorvaSettingsProjectSettings>();
		SavedCollection = Settings->Collection;
		int32 Slash = INDEX_NONE;
		PackagePath.FindLastChar('/', Slash);
		const FString Name = PackagePath.Mid(Slash + 1);
		// A soft path names the package and then the asset in it, as in
		// "/Game/NorvaSettingsTests/SubsystemCollection1.SubsystemCollection1".
		Settings->Collection = TSoftObjectPtr<UNorvaSettingsCollection>(FSoftObjectPath(PackagePath + "." + Name));
	}

	void TearDown() override
	{
		Loop = nullptr;
		GetMutableDefault<UNorvaSettingsProjectSettings>()->Collection = SavedCollection;
		FAssetStore::Get().Unregister(PackagePath);
		FSettingsEngineTest::TearDown();
	}

	FScriptedTestCollection Collection;
	UNorvaSettingToggle* Toggle = nullptr;
	UNorvaSettingSlider* Slider = nullptr;
	UNorvaSettingChoice* Choice = nullptr;
	UNorvaSettingAction* Action = nullptr;
	UNorvaSettingToggle* SharedToggle = nullptr;
	FString PackagePath;
	TSoftObjectPtr<UNorvaSettingsCollection> SavedCollection;
};
