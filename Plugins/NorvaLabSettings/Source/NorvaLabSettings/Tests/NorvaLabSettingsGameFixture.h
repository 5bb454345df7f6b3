#pragma once
// A running game with Slate, the settings screens and one local player whose
// collection holds four choices (set at once, on Apply, two on Apply with
// confirmation), and the settings product's card source started on its event
// subsystem.

#include "NorvaLabSettingsCardSource.h"
#include "NorvaLabSettingsTestTypes.h"

#include "Bindings/NorvaSettingBindingBases.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "EngineLoop.h"
#include "Events/NorvaLabEventSubsystem.h"
#include "FirstLaunch/NorvaSettingsFirstLaunchSubsystem.h"
#include "Framework/Application/SlateApplication.h"
#include "GameWindowFacts.h"
#include "GameplayTagsManager.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Modules/ModuleManager.h"
#include "NorvaSettingsUISubsystem.h"
#include "Performance/NorvaSettingsPerformanceSubsystem.h"
#include "Rows/NorvaSettingsRow.h"
#include "Screen/NorvaSettingsScreen.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "TestSupport/EngineTestState.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/Internal/SoftObject.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace NorvaLabSettingsTest
{
inline FGameplayTag Tag(const FString& Name)
{
	const FGameplayTag Existing = FGameplayTag::RequestGameplayTag(FName(Name), false);
	return Existing.IsValid() ? Existing : UGameplayTagsManager::Get().AddNativeGameplayTag(FName(Name));
}
} // namespace NorvaLabSettingsTest
using NorvaLabSettingsTest::Tag;

/** A collection of four choices (set at once, on Apply, two on Apply with confirmation) and a started card source. */
class NorvaLabSettingsCardSourceTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		EngineTestState::Reset();
		Project = MakeUnique<FScopedTestProject>();
		Defaults = MakeUnique<FNorvaLabSettingsScopedDefaults>();
		Defaults->Settings->FirstLaunchMode = ENorvaSettingsFirstLaunchMode::Off;
		Defaults->Settings->bEnableProfiles = false;

		UNorvaSettingsCollection* Collection = NewObject<UNorvaSettingsCollection>();
		Collection->Categories.AddDefaulted();
		Collection->Categories[0].DisplayName = INVTEXT("Test");
		Collection->Categories[0].Tag = Tag("Test.LabSource.Category");
		Now = AddChoice(Collection, "Now", ENorvaSettingApplyMode::Immediate, false);
		Later = AddChoice(Collection, "Later", ENorvaSettingApplyMode::OnApply, false);
		Asked = AddChoice(Collection, "Asked", ENorvaSettingApplyMode::OnApply, true);
		Checked = AddChoice(Collection, "Checked", ENorvaSettingApplyMode::OnApply, true);
		AddSettings(Collection);
		static int32 Serial = 0;
		const FString Name = FString::Printf(TEXT("LabSourceCollection%d"), ++Serial);
		PackagePath = "/Game/LabSourceTests/" + Name;
		ASSERT_TRUE(FAssetStore::Get().Register(*PackagePath, Collection));
		Defaults->Settings->Collection = TSoftObjectPtr<UNorvaSettingsCollection>(FSoftObjectPath(PackagePath + "." + Name));

		FGameWindowFacts::Set(FVector2D(0.0, 0.0), FVector2D(1280.0, 720.0));
		FSlateApplication::Create();
		// The screens' module starts where this program links it; its hooks are not needed here.
		if (FModuleManager::Get().ModuleExists(TEXT("NorvaSettingsUI")))
		{
			FModuleManager::Get().LoadModule("NorvaSettingsUI");
		}
		BeforeEngineStarts();
		ASSERT_TRUE(Loop.Init());
		Player = Loop.GetGameInstance()->GetFirstGamePlayer();
		ASSERT_NE(Player, nullptr);
		Settings = UNorvaSettingsSubsystem::Get(Player);
		ASSERT_TRUE(Settings && Settings->GetPlayerView());
		Events = UNorvaLabEventSubsystem::Get(Loop.GetGameInstance());
		ASSERT_NE(Events, nullptr);
		SavedFrame = GFrameCounter;
		BaseFrame = GFrameCounter + 100000;
		Source.Reset(NewObject<UNorvaLabSettingsCardSource>(Events));
		Source->Start();
	}
	void TearDown() override
	{
		if (Source)
		{
			Source->Stop();
			Source.Reset();
		}
		Loop.Exit();
		AfterEngineStops();
		GFrameCounter = SavedFrame;
		FModuleManager::Get().UnloadModule("NorvaSettingsUI");
		if (FSlateApplication::IsInitialized())
		{
			FSlateApplication::Shutdown();
		}
		FAssetStore::Get().Unregister(*PackagePath);
		Defaults.Reset();
		Project.Reset();
		EngineTestState::Reset();
	}

	/** Further settings of a test's own, after the four choices. */
	virtual void AddSettings(UNorvaSettingsCollection*) {}
	/** The project as the engine will read it, beyond the collection. */
	virtual void BeforeEngineStarts() {}
	virtual void AfterEngineStops() {}

	static UNorvaSettingChoice* AddChoice(UNorvaSettingsCollection* Collection, const FString& Name, ENorvaSettingApplyMode Mode, bool bConfirm)
	{
		UNorvaSettingChoice* Choice = NewObject<UNorvaSettingChoice>(Collection);
		Choice->Tag = Tag("Test.LabSource." + Name);
		Choice->DisplayName = FText::FromString(Name);
		Choice->ApplyMode = Mode;
		Choice->bNeedsConfirmation = bConfirm;
		for (const char* Id : {"Red", "Blue", "Green"})
		{
			FNorvaSettingOption Option;
			Option.Id = FName(Id);
			Option.DisplayName = FText::FromString(FString(Id) + " Colour");
			Choice->Options.Add(Option);
		}
		Choice->DefaultOption = "Red";
		Choice->SetBinding(NewObject<UNorvaSettingStoredBinding>(Choice));
		Collection->Categories[0].Settings.Add(Choice);
		return Choice;
	}
	FNorvaSettingsPlayerView& View() const { return *Settings->GetPlayerView(); }
	UNorvaSetting* Live(const UNorvaSetting* Setting) const { return View().FindSetting(Setting->Tag); }
	const FNorvaLabSettingsPlayerTrack& Track() const
	{
		static const FNorvaLabSettingsPlayerTrack None;
		const FNorvaLabSettingsPlayerTrack* Found = Source->FindTrack(Settings);
		EXPECT_NE(Found, nullptr);
		return Found ? *Found : None;
	}
	/** Frame N of the test: far beyond the frames the engine ran, so nothing stamped before is mistaken for it. */
	uint64 F(uint64 N) const { return BaseFrame + N; }
	/** Moves the frame counter to frame N of the test, for histories stamped without running frames. */
	void AtFrame(uint64 N) const { GFrameCounter = F(N); }

	TUniquePtr<FScopedTestProject> Project;
	TUniquePtr<FNorvaLabSettingsScopedDefaults> Defaults;
	FString PackagePath;
	uint64 SavedFrame = 0;
	uint64 BaseFrame = 0;
	UNorvaSettingChoice* Now = nullptr;
	UNorvaSettingChoice* Later = nullptr;
	UNorvaSettingChoice* Asked = nullptr;
	UNorvaSettingChoice* Checked = nullptr;
	FEngineLoop Loop;
	ULocalPlayer* Player = nullptr;
	UNorvaSettingsSubsystem* Settings = nullptr;
	UNorvaLabEventSubsystem* Events = nullptr;
	TStrongObjectPtr<UNorvaLabSettingsCardSource> Source;
};

