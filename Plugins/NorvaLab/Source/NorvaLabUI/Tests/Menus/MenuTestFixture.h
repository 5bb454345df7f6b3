/*
 * Sets up and unwinds the process-wide state a menu test runs in, and gives the test short ways to
 * drive the engine. SetUp does not start the engine, so a test can still change Settings and
 * register products before it calls Start and then Frames. Player, Controller, Menus, Stack and
 * Products look everything up through the loop's game instance, so they are for use after Start.
 * TearDown stops the engine before it undoes what SetUp and Register did.
 */
#pragma once
// An engine with Slate, a 1920 x 1080 viewport, the showcase's game mode on
// the test level and the menu subsystem of player 1; the project settings
// and products a test changes are put back.

#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "EngineLoop.h"
#include "Framework/Application/SlateApplication.h"
#include "Game/NorvaLabGameMode.h"
#include "Game/NorvaLabGameSettings.h"
#include "Game/NorvaLabPlayerController.h"
#include "GameWindowFacts.h"
#include "Menus/MenuTestTypes.h"
#include "Menus/NorvaLabMenuScreens.h"
#include "Menus/NorvaLabMenuSubsystem.h"
#include "NorvaLabProjectSettings.h"
#include "NorvaSettingsCoreUIPreferences.h"
#include "PlatformFeatures/SaveGameSystem.h"
#include "Products/NorvaLabProductSubsystem.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "TestLevel/TestLevel.h"
#include "TestSupport/EngineTestState.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/StrongObjectPtr.h"
#include "Theme/ThemeTestSupport.h"

#include <gtest/gtest.h>

class FMenuTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		FMenuTestLog::Get() = FMenuTestLog();
		IPlatformFeaturesModule::Get().SetSaveGameSystem(&Saves);
		ThemeTesting::ResetPreferences();
		// The settings live in one shared default object, so their values are copied aside; the
		// strong pointer keeps that copy from garbage collection until TearDown reads it.
		SavedSettings.Reset(NewObject<UNorvaLabProjectSettings>());
		CopySettings(*UNorvaLabProjectSettings::Get(), *SavedSettings);
		SavedStartInMenu = UNorvaLabGameSettings::Get()->bStartInMenu;
		FGameWindowFacts::Set(FVector2D(0.0, 0.0), FVector2D(1920.0, 1080.0));
		FSlateApplication::Create();
		// Runs for each world initialised while the handle is bound, so it has to be added before
		// the engine makes its first world.
		PlaceLevel = FWorldDelegates::OnPostWorldInitialization.AddLambda(
			[](UWorld* World, const UWorld::InitializationValues) { NorvaTestLevel::SpawnTestLevel(*World); });
	}
	void TearDown() override
	{
		// The engine goes first, while the save system, Slate and the registered products it may
		// still use exist.
		Loop.Exit();
		FWorldDelegates::OnPostWorldInitialization.Remove(PlaceLevel);
		// Holds just the classes that went through Register; one registered directly would stay
		// for the next test.
		for (UClass* Class : Registered)
		{
			NorvaLab::UnregisterProduct(Class);
		}
		CopySettings(*SavedSettings, *GetMutableDefault<UNorvaLabProjectSettings>());
		GetMutableDefault<UNorvaLabGameSettings>()->bStartInMenu = SavedStartInMenu;
		ThemeTesting::ResetPreferences();
		FSlateApplication::Shutdown();
		IPlatformFeaturesModule::Get().SetSaveGameSystem(nullptr);
		FMenuTestLog::Get() = FMenuTestLog();
		EngineTestState::Reset();
	}

	// Used in both directions: live settings to the copy in SetUp, and back in TearDown. A setting
	// that a test changes but that is not listed here would leak into later tests.
	static void CopySettings(const UNorvaLabProjectSettings& From, UNorvaLabProjectSettings& To)
	{
		To.MenuDefinition = From.MenuDefinition;
		To.PlayLevel = From.PlayLevel;
		To.MainMenuLevel = From.MainMenuLevel;
		To.bOpenMainMenuInMainMenuLevel = From.bOpenMainMenuInMainMenuLevel;
		To.MainMenuClass = From.MainMenuClass;
		To.PauseMenuClass = From.PauseMenuClass;
		To.bShowLoadingScreen = From.bShowLoadingScreen;
		To.bUseMoviePlayer = From.bUseMoviePlayer;
		To.MinimumLoadingScreenSeconds = From.MinimumLoadingScreenSeconds;
		To.LoadingOverlayZOrder = From.LoadingOverlayZOrder;
	}
	static UNorvaLabProjectSettings* Settings() { return GetMutableDefault<UNorvaLabProjectSettings>(); }

	void Register(UClass* Class)
	{
		Registered.Add(Class);
		NorvaLab::RegisterProduct(Class);
	}
	void RegisterTwo()
	{
		Register(UMenuTestProductAlpha::StaticClass());
		Register(UMenuTestProductBeta::StaticClass());
	}
	/** Starts the engine; the start-up runs on the first frame (Frames). */
	bool Start()
	{
		FEngineLoop::FInitOptions Options;
		Options.GameModeClass = ANorvaLabGameMode::StaticClass();
		return Loop.Init(Options);
	}
	void Frames(int32 Count = 1)
	{
		for (int32 Frame = 0; Frame < Count; ++Frame)
		{
			// Each frame advances by 0.1, so Frames(5) passes 0.5 to the engine in total.
			Loop.Tick(0.1);
		}
	}
	ULocalPlayer* Player() const { return Loop.GetGameInstance()->GetFirstGamePlayer(); }
	// Null when the player's controller is of another class.
	ANorvaLabPlayerController* Controller() const { return Cast<ANorvaLabPlayerController>(Player()->GetPlayerController(nullptr)); }
	UNorvaLabMenuSubsystem* Menus() const { return UNorvaLabMenuSubsystem::Get(Player()); }
	UNorvaSettingsCoreUIStackSubsystem* Stack() const { return UNorvaSettingsCoreUIStackSubsystem::Get(Player()); }
	UNorvaLabProductSubsystem* Products() const { return UNorvaLabProductSubsystem::Get(Loop.GetGameInstance()); }

	/** The open screens by class name, bottom first. */
	TArray<FString> OpenScreens() const
	{
		TArray<FString> Names;
		for (const UNorvaSettingsCoreUIScreen* Screen : Stack()->GetScreens())
		{
			Names.Add(Screen->GetClass()->GetName());
		}
		return Names;
	}

	// Declared before Loop: members are built in order and destroyed in reverse, so the ini text
	// is in place before the loop is constructed and outlives it.
	FScopedTestProject Project{{"Project/Config/DefaultInput.ini", "[/Script/Engine.InputSettings]\n"
																	 "DefaultPlayerInputClass=/Script/EnhancedInput.EnhancedPlayerInput\n"
																	 "DefaultInputComponentClass=/Script/EnhancedInput.EnhancedInputComponent\n"}};
	TStrongObjectPtr<UNorvaLabProjectSettings> SavedSettings;
	bool SavedStartInMenu = true;
	FDelegateHandle PlaceLevel;
	FMemorySaveGameSystem Saves;
	FEngineLoop Loop;
	TArray<UClass*> Registered;
};
