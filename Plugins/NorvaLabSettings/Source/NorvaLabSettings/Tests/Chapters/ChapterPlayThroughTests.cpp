// The settings tour's chapters played by the guide's autoplay on the keyboard
// key set, in the showroom with the real framework, guide, menus and screens:
// every step is reached except those skipped by design on a machine without
// a controller. A chapter that waits for a relaunch goes on after the test
// game is started again with the same save games and settings file.

#include "Chapters/NorvaLabSettingsChapters.h"
#include "NorvaLabSettingsProduct.h"
#include "NorvaLabSettingsTestTypes.h"

#include "Autoplay/NorvaLabGuideAutoplay.h"
#include "CoreGlobals.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "EngineLoop.h"
#include "Framework/Application/SlateApplication.h"
#include "Game/NorvaLabCharacter.h"
#include "Game/NorvaLabGameMode.h"
#include "Game/NorvaLabPlayerController.h"
#include "GameWindowFacts.h"
#include "Guide/NorvaLabGuideChapter.h"
#include "Guide/NorvaLabGuideStep.h"
#include "Guide/NorvaLabGuideSubsystem.h"
#include "Input/NorvaLabInputPlayer.h"
#include "Menus/NorvaLabMenuSubsystem.h"
#include "Modules/ModuleManager.h"
#include "PlatformFeatures/SaveGameSystem.h"
#include "TestSupport/EngineTestState.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/Internal/SoftObject.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace
{
/** One frame of the test game: fixed, so a play takes the same frames on any machine. */
constexpr double FrameSeconds = 1.0 / 30.0;
} // namespace

/** The showroom with the settings product, started as the showcase starts it. */
class FChapterPlayThroughTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		EngineTestState::Reset();
		Project = MakeUnique<FScopedTestProject>(TArray<TPair<FString, FString>>{
			{"Project/Config/DefaultInput.ini", "[/Script/Engine.InputSettings]\n"
												"DefaultPlayerInputClass=/Script/EnhancedInput.EnhancedPlayerInput\n"
												"DefaultInputComponentClass=/Script/EnhancedInput.EnhancedInputComponent\n"}});
		Defaults = MakeUnique<FNorvaLabSettingsScopedDefaults>();
		IPlatformFeaturesModule::Get().SetSaveGameSystem(&Saves);
		FGameWindowFacts::Set(FVector2D(0.0, 0.0), FVector2D(1280.0, 720.0));
		FSlateApplication::Create();
		FModuleManager& Modules = FModuleManager::Get();
		if (Modules.ModuleExists(TEXT("NorvaSettingsUI")))
		{
			Modules.LoadModule("NorvaSettingsUI");
		}
		// The product's module start registers it and points the framework at the showroom's collection.
		bLoadedProduct = !Modules.IsModuleLoaded("NorvaLabSettings");
		ASSERT_NE(Modules.LoadModule("NorvaLabSettings"), nullptr);
		Defaults->Settings->Collection = TSoftObjectPtr<UNorvaSettingsCollection>(FSoftObjectPath(NorvaLabSettings::CollectionPath));
		Defaults->Settings->FirstLaunchMode = ENorvaSettingsFirstLaunchMode::Off;
	}
	void TearDown() override
	{
		Autoplay.Reset();
		Loop.Exit();
		NorvaCore::ResetEngineExitRequest();
		FModuleManager& Modules = FModuleManager::Get();
		if (bLoadedProduct)
		{
			Modules.UnloadModule("NorvaLabSettings");
		}
		Modules.UnloadModule("NorvaSettingsUI");
		if (FSlateApplication::IsInitialized())
		{
			FSlateApplication::Shutdown();
		}
		IPlatformFeaturesModule::Get().SetSaveGameSystem(nullptr);
		Defaults.Reset();
		Project.Reset();
		EngineTestState::Reset();
	}

	/** Starts the game in the showroom and runs its start-up (the menus' start runs a tick after the controller arrives). */
	bool Start()
	{
		FEngineLoop::FInitOptions Options;
		Options.Map = FPackageName::ObjectPathToPackageName(NorvaLabSettings::BackdropPath);
		Options.GameModeClass = ANorvaLabGameMode::StaticClass();
		if (!Loop.Init(Options))
		{
			return false;
		}
		Frames(10);
		return Player() && Controller() && Pawn();
	}
	/** Quits the game as a player would have and starts it again: save games and the settings file stay. */
	bool Restart()
	{
		Autoplay.Reset();
		Loop.Exit();
		NorvaCore::ResetEngineExitRequest();
		return Start();
	}
	void Frames(int32 Count)
	{
		for (int32 Frame = 0; Frame < Count && !IsEngineExitRequested(); ++Frame)
		{
			Loop.Tick(FrameSeconds);
		}
	}

	ULocalPlayer* Player() const { return Loop.GetGameInstance() ? Loop.GetGameInstance()->GetFirstGamePlayer() : nullptr; }
	ANorvaLabPlayerController* Controller() const
	{
		return Player() ? Cast<ANorvaLabPlayerController>(Player()->GetPlayerController(nullptr)) : nullptr;
	}
	ANorvaLabCharacter* Pawn() const { return Controller() ? Cast<ANorvaLabCharacter>(Controller()->GetPawn()) : nullptr; }
	UNorvaLabGuideSubsystem* Guide() const { return UNorvaLabGuideSubsystem::Get(Loop.GetGameInstance()); }
	double ViewPitch() const { return FRotator::NormalizeAxis(Controller()->GetControlRotation().Pitch); }

	/** Plays a script for the player to its end. */
	bool PlayScript(const FNorvaLabInputScript& Script, int32 MaxFrames)
	{
		TStrongObjectPtr<UNorvaLabInputPlayer> Input(NewObject<UNorvaLabInputPlayer>());
		bool bEnded = false;
		bool bPlayed = false;
		if (!Input->PlayScript(Script, Player(), FNorvaLabOnScriptFinished::CreateLambda([&](bool bResult) {
				bEnded = true;
				bPlayed = bResult;
			})))
		{
			return false;
		}
		for (int32 Frame = 0; Frame < MaxFrames && !bEnded; ++Frame)
		{
			Frames(1);
		}
		return bEnded && bPlayed;
	}

	TUniquePtr<FScopedTestProject> Project;
	TUniquePtr<FNorvaLabSettingsScopedDefaults> Defaults;
	FMemorySaveGameSystem Saves;
	FEngineLoop Loop;
	TStrongObjectPtr<UNorvaLabGuideAutoplay> Autoplay;
	bool bLoadedProduct = false;
};

// The tour's Look for the keyboard, sent as the tour sends it, looks up through the showcase's
// mapping: a mouse moved up gives a positive MouseY, and the character raises its view for it.
TEST_F(FChapterPlayThroughTest, TheKeyboardLookOfTheTourLooksUp)
{
	ASSERT_TRUE(Start());
	const FNorvaLabSettingsTourKeys& K = FNorvaLabSettingsTourKeys::MakeKeyboard();
	Controller()->SetControlRotation(FRotator::ZeroRotator);
	Frames(2);
	FNorvaLabInputScript Script;
	Script.Steps.Add(FNorvaLabInputStep::Analog(K.Look, K.LookValue, 4));
	ASSERT_TRUE(PlayScript(Script, 30));
	EXPECT_GT(ViewPitch(), 3.0) << "the sprint-and-look step waits for the view to rise";
}
