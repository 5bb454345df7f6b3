/*
 * Builds a settings collection in memory, starts the engine loop on it and gives tests the helpers
 * to drive tour conditions against a real player view. SetUp prepares the defaults, the stored
 * asset, the save system and Slate before the loop starts, because the game reads them while
 * starting; TearDown ends the conditions first and then takes the rest down. A test usually
 * creates a condition with Make, starts it with Begin, and then changes settings, records events
 * or switches the input device. Offer takes the longer way and hands whole chapters to the guide.
 * Time moves only when a test calls Wait or Tick.
 */
#pragma once
// A running game with Slate and the settings screens, and one local player
// whose collection holds what the tour conditions test against: a toggle, a
// 0..100 slider, a -100..100 slider, a quality choice (Low ... Epic) and a
// setting hidden on this machine; every setting applies at once.

#include "Conditions/ConditionTestTypes.h"
#include "Conditions/NorvaLabSettingsValueCondition.h"
#include "NorvaLabSettingsGameFixture.h"

#include "Guide/NorvaLabGuideStep.h"
#include "Guide/NorvaLabGuideTarget.h"
#include "Guide/NorvaLabGuideSubsystem.h"
#include "PlatformFeatures/SaveGameSystem.h"
#include "Products/NorvaLabProductSubsystem.h"

#include "Events/NorvaLabEventRecord.h"
#include "NorvaSettingsCoreInputDeviceSubsystem.h"
#include "NorvaSettingsCoreInputMethodTracker.h"

class FLabConditionTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		EngineTestState::Reset();
		Project = MakeUnique<FScopedTestProject>();
		Defaults = MakeUnique<FNorvaLabSettingsScopedDefaults>();
		Defaults->Settings->FirstLaunchMode = ENorvaSettingsFirstLaunchMode::Off;
		// Read before BeforeStart runs, so a test class has to set bWithProfiles in its
		// constructor; setting it in BeforeStart would come too late.
		Defaults->Settings->bEnableProfiles = bWithProfiles;

		UNorvaSettingsCollection* Collection = NewObject<UNorvaSettingsCollection>();
		// Both categories must exist before the first setting is added, because Add looks them up
		// by index, 0 for "Conditions" and 1 for "Second".
		Collection->Categories.AddDefaulted();
		Collection->Categories[0].DisplayName = INVTEXT("Conditions");
		Collection->Categories[0].Tag = Tag("Test.LabCond.Category");
		Collection->Categories.AddDefaulted();
		Collection->Categories[1].DisplayName = INVTEXT("Second");
		Collection->Categories[1].Tag = Tag("Test.LabCond.Second");

		UNorvaSettingToggle* Toggle = Add<UNorvaSettingToggle>(Collection, "Flag", 0);
		Toggle->bDefaultValue = false;
		UNorvaSettingSlider* Volume = Add<UNorvaSettingSlider>(Collection, "Volume", 0);
		Volume->MinValue = 0.f;
		Volume->MaxValue = 100.f;
		Volume->Step = 0.f;
		// Starts 5 below the maximum, so a test can ask for a raise larger than the room that is
		// left, such as 10.
		Volume->DefaultValue = 95.f;
		UNorvaSettingSlider* Level = Add<UNorvaSettingSlider>(Collection, "Level", 0);
		// The range crosses zero and the default is 0, so a test can work with negative values and
		// with a start value of zero.
		Level->MinValue = -100.f;
		Level->MaxValue = 100.f;
		Level->Step = 0.f;
		Level->DefaultValue = 0.f;
		UNorvaSettingChoice* Quality = Add<UNorvaSettingChoice>(Collection, "Quality", 1);
		for (const char* Id : {"Low", "Medium", "High", "Epic"})
		{
			FNorvaSettingOption Option;
			Option.Id = FName(Id);
			Option.DisplayName = FText::FromString(FString(Id) + " Quality");
			Quality->Options.Add(Option);
		}
		Quality->DefaultOption = "Medium";
		UNorvaSettingToggle* Hidden = Add<UNorvaSettingToggle>(Collection, "Hidden", 1);
		Hidden->Platforms = {FName("PS5")};
		// The framework's own tags, which some conditions name.
		AddFrameworkChoice(Collection, "Norva.Settings.Graphics.Upscaler", {"Default", "Engine", "VendorA", "VendorB"});
		AddFrameworkChoice(Collection, "Norva.Settings.Graphics.AntiAliasingMethod", {"TAA", "FXAA"});

		// Counts up over the whole test run, so each SetUp registers its collection under a new
		// name: the first is LabConditionCollection1, the next LabConditionCollection2.
		static int32 Serial = 0;
		const FString Name = FString::Printf(TEXT("LabConditionCollection%d"), ++Serial);
		PackagePath = "/Game/LabConditionTests/" + Name;
		ASSERT_TRUE(FAssetStore::Get().Register(*PackagePath, Collection));
		// An object path is the package path, a dot and the object's name, for example
		// "/Game/LabConditionTests/LabConditionCollection1.LabConditionCollection1". It must match
		// the path registered just above.
		Defaults->Settings->Collection = TSoftObjectPtr<UNorvaSettingsCollection>(FSoftObjectPath(PackagePath + "." + Name));

		// Saves go to memory and not to disk. The module keeps a pointer to this member, so
		// TearDown has to clear it before the fixture is destroyed.
		IPlatformFeaturesModule::Get().SetSaveGameSystem(&Saves);
		FGameWindowFacts::Set(FVector2D(0.0, 0.0), FVector2D(1280.0, 720.0));
		FSlateApplication::Create();
		if (FModuleManager::Get().ModuleExists(TEXT("NorvaSettingsUI")))
		{
			FModuleManager::Get().LoadModule("NorvaSettingsUI");
		}
		// The last chance to change the setup: the defaults, the collection and Slate are ready,
		// but Player, Settings and Events are still null.
		BeforeStart();
		ASSERT_TRUE(Loop.Init());
		Player = Loop.GetGameInstance()->GetFirstGamePlayer();
		ASSERT_NE(Player, nullptr);
		Settings = UNorvaSettingsSubsystem::Get(Player);
		ASSERT_TRUE(Settings && Settings->GetPlayerView());
		Events = UNorvaLabEventSubsystem::Get(Loop.GetGameInstance());
		ASSERT_NE(Events, nullptr);
		Context.Player = Player;
	}
	void TearDown() override
	{
		// Conditions end while the game is still running, since End may need the player and the
		// subsystems. This includes conditions that a test made but never began.
		for (TStrongObjectPtr<UNorvaLabGuideCondition>& Made : Conditions)
		{
			Made->End();
		}
		Conditions.Empty();
		NorvaLab::UnregisterProduct(UNorvaLabSettingsTourTestProduct::StaticClass());
		// The list of offered chapters is shared between tests, so a chapter left in it would show
		// up in the next one.
		UNorvaLabSettingsTourTestProduct::Offered().Empty();
		Chapters.Empty();
		// The loop must exit before the save system is removed and Slate is shut down, as the game
		// may use both until then.
		Loop.Exit();
		IPlatformFeaturesModule::Get().SetSaveGameSystem(nullptr);
		FModuleManager::Get().UnloadModule("NorvaSettingsUI");
		// TearDown also runs after a failed assertion in SetUp, which may have stopped before
		// Slate was created.
		if (FSlateApplication::IsInitialized())
		{
			FSlateApplication::Shutdown();
		}
		FAssetStore::Get().Unregister(*PackagePath);
		Defaults.Reset();
		Project.Reset();
		EngineTestState::Reset();
	}

	/** What a test class sets up before the engine starts. */
	virtual void BeforeStart() {}

	// Creates a setting tagged "Test.LabCond." plus the name, with a stored binding that keeps its
	// value. Category is an index into the two categories and isn't checked here.
	template <class TSetting>
	static TSetting* Add(UNorvaSettingsCollection* Collection, const FString& Name, int32 Category)
	{
		TSetting* Setting = NewObject<TSetting>(Collection);
		Setting->Tag = Tag("Test.LabCond." + Name);
		Setting->DisplayName = FText::FromString(Name);
		Setting->SetBinding(NewObject<UNorvaSettingStoredBinding>(Setting));
		Collection->Categories[Category].Settings.Add(Setting);
		return Setting;
	}
	// Takes a full tag name instead of the test prefix and puts the choice in the second category.
	// The first id becomes the default, so the list must not be empty: for the upscaler this gives
	// "Default", shown as "Default Name".
	static void AddFrameworkChoice(UNorvaSettingsCollection* Collection, const char* TagName, std::initializer_list<const char*> Ids)
	{
		UNorvaSettingChoice* Choice = NewObject<UNorvaSettingChoice>(Collection);
		Choice->Tag = Tag(TagName);
		Choice->DisplayName = FText::FromString(TagName);
		for (const char* Id : Ids)
		{
			FNorvaSettingOption Option;
			Option.Id = FName(Id);
			Option.DisplayName = FText::FromString(FString(Id) + " Name");
			Choice->Options.Add(Option);
		}
		Choice->DefaultOption = FName(*Ids.begin());
		Choice->SetBinding(NewObject<UNorvaSettingStoredBinding>(Choice));
		Collection->Categories[1].Settings.Add(Choice);
	}
	// T("Volume") gives Test.LabCond.Volume. Set and Get go through this, so they can't reach the
	// choices that have the framework's own tags.
	static FGameplayTag T(const char* Name) { return Tag(FString("Test.LabCond.") + Name); }

	FNorvaSettingsPlayerView& View() const { return *Settings->GetPlayerView(); }
	bool Set(const char* Name, const char* Value) const { return View().SetValue(View().FindSetting(T(Name)), Value); }
	// The result of GetValue is dropped, so a value that could not be read comes back as empty
	// text and not as a failure.
	FString Get(const char* Name) const
	{
		FString Value;
		View().GetValue(View().FindSetting(T(Name)), Value);
		return Value;
	}

	/** A condition kept until the test ends, and ended then. */
	template <class C>
	C* Make()
	{
		C* Made = NewObject<C>();
		// The strong pointer keeps the object from being garbage collected, as nothing else may
		// refer to it during the test.
		Conditions.Emplace(Made);
		return Made;
	}
	/** Begins the condition as the guide does: available and prepared first. */
	void Begin(UNorvaLabGuideCondition* Condition) const
	{
		// These flags are set by hand because the guide takes no part here. They come before
		// Prepare and Begin so that a condition reached at once isn't reset afterwards.
		Condition->bReached = false;
		Condition->bBegun = true;
		Condition->Prepare(Context);
		Condition->Begin(Context);
	}
	/** An event record of the player (or -1 for every player), as the card source records one. */
	void Record(int32 PlayerIndex = 0, const char* Member = "OnSettingChanged") const
	{
		FNorvaLabEventRecord Made;
		Made.Owner = FName("NorvaSettingsSubsystem");
		Made.Member = FName(Member);
		Made.Kind = ENorvaLabCardKind::Event;
		Made.PlayerIndex = PlayerIndex;
		Made.Count = 1;
		Events->RecordEvent(Made);
	}
	// The assertion returns from this helper only, so a test goes on after a failure here, though
	// it is marked as failed.
	void UseGamepad(bool bGamepad) const
	{
		UNorvaSettingsCoreInputDeviceSubsystem* Devices = UNorvaSettingsCoreInputDeviceSubsystem::Get(Player);
		ASSERT_TRUE(Devices && Devices->GetTracker());
		Devices->GetTracker()->SetInputMethod(
			bGamepad ? ENorvaSettingsCoreInputMethod::Gamepad : ENorvaSettingsCoreInputMethod::KeyboardMouse, FInputDeviceId(), false);
	}
	static FNorvaLabSettingsGoal Goal(const char* Name, ENorvaLabSettingsGoalKind Kind, const char* Value = "", float Amount = 0.f)
	{
		FNorvaLabSettingsGoal Made;
		// A null name gives an empty tag, which lets a test build a goal without a setting.
		Made.Setting = Name ? T(Name) : FGameplayTag();
		Made.Kind = Kind;
		Made.Value = Value;
		Made.Amount = Amount;
		return Made;
	}
	/** A chapter of the id with one step per (target, condition), offered to the guide from now on. */
	UNorvaLabGuideChapter* Offer(FName Id, const TArray<TPair<UNorvaLabGuideTarget*, UNorvaLabGuideCondition*>>& Steps)
	{
		UNorvaLabGuideChapter* Chapter = NewObject<UNorvaLabGuideChapter>();
		// Held until TearDown, because the shared list alone is not relied on to keep the chapter
		// alive.
		Chapters.Emplace(Chapter);
		Chapter->ChapterId = Id;
		Chapter->Title = FText::FromName(Id);
		for (const TPair<UNorvaLabGuideTarget*, UNorvaLabGuideCondition*>& Made : Steps)
		{
			UNorvaLabGuideStep* Step = NewObject<UNorvaLabGuideStep>(Chapter);
			Step->Line = INVTEXT("A step.");
			Step->Target = Made.Key;
			Step->Condition = Made.Value;
			if (Made.Key)
			{
				// Moves the target under its step without changing its name, so that it is owned
				// as in a real chapter. The condition below is moved in the same way, and one
				// created with Make is still ended by TearDown.
				Made.Key->Rename(nullptr, Step);
			}
			if (Made.Value)
			{
				Made.Value->Rename(nullptr, Step);
			}
			Chapter->Steps.Add(Step);
		}
		// The chapter goes into the list before the product is registered and the change is
		// announced, so that listeners already find it when they are told.
		UNorvaLabSettingsTourTestProduct::Offered().Add(Chapter);
		NorvaLab::RegisterProduct(UNorvaLabSettingsTourTestProduct::StaticClass());
		NorvaLab::OnProductsChanged().Broadcast();
		return Chapter;
	}
	UNorvaLabGuideSubsystem* Guide() const { return UNorvaLabGuideSubsystem::Get(Loop.GetGameInstance()); }

	/** Frames of 0.05 s for the seconds, so that animations end. */
	void Wait(double Seconds)
	{
		// Rounds up to whole frames: Wait(0.12) runs three frames and so moves the game on by 0.15
		// s.
		for (double Done = 0.0; Done < Seconds; Done += 0.05)
		{
			Loop.Tick(0.05);
		}
	}
	void Tick(int32 Frames = 2)
	{
		for (int32 Frame = 0; Frame < Frames; ++Frame)
		{
			// A frame of zero length lets pending work run without moving the clock, so timed
			// waits don't advance as they do with Wait.
			Loop.Tick(0.0);
		}
	}

	TUniquePtr<FScopedTestProject> Project;
	TUniquePtr<FNorvaLabSettingsScopedDefaults> Defaults;
	FString PackagePath;
	FEngineLoop Loop;
	ULocalPlayer* Player = nullptr;
	UNorvaSettingsSubsystem* Settings = nullptr;
	UNorvaLabEventSubsystem* Events = nullptr;
	FNorvaLabConditionContext Context;
	TArray<TStrongObjectPtr<UNorvaLabGuideCondition>> Conditions;
	TArray<TStrongObjectPtr<UNorvaLabGuideChapter>> Chapters;
	FMemorySaveGameSystem Saves;
	/** Set by a test class's constructor: the game turns profiles on. */
	bool bWithProfiles = false;
};
