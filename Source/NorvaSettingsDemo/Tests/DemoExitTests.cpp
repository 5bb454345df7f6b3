// The showcase's ways out. A run that cannot start its listen server ends
// after the engine started, and must stop the game as any run does. And an
// engine that is still running when the program ends (a way out that forgot
// to stop it) is torn down by static destruction: the registries its players
// and subsystems unregister from must still be there then. The program's
// exit is part of these tests: under the sanitizers a use after free there
// fails the run. Calibration screens left open there end as the stack goes,
// and each end is a theme change the rest of the interface restyles for.

#include "DemoTerminal.h"

#include "Calibration/NorvaSettingsBrightnessCalibrationScreen.h"
#include "Calibration/NorvaSettingsScreenMarginsScreen.h"
#include "CoreGlobals.h"
#include "Engine/Engine.h"
#include "HAL/IConsoleManager.h"
#include "HAL/PlatformMisc.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/CoreFrame.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Subsystems/NorvaSettingsSubsystem.h"

#include <gtest/gtest.h>

TEST(DemoExit, AListenServerThatCannotStartStopsTheGame)
{
	// A net driver made while the world starts: the showcase's own Listen then fails after Init.
	const FDelegateHandle EarlyDriver = FWorldDelegates::OnPostWorldInitialization.AddLambda(
		[](UWorld* World, const UWorld::InitializationValues) { World->Listen(); });
	// The saved folder is in the build tree: the engine left running by the next test writes there at exit.
	char Program[] = "NorvaSettingsDemo", Listen[] = "-ListenWithClient", Frames[] = "-Frames=3",
		 Saved[] = "-SavedDir=" NORVA_DEMO_TEST_SAVED_DIR;
	char* Args[] = {Program, Listen, Frames, Saved, nullptr};

	EXPECT_EQ(NorvaDemo::Run(4, Args), 1);
	EXPECT_EQ(GEngine, nullptr) << "the engine was left running";
	FWorldDelegates::OnPostWorldInitialization.Remove(EarlyDriver);
}

TEST(DemoExit, AnExitWithAStatusEndsTheRunWithThatStatus)
{
	FAutoConsoleCommand EndWithStatus(TEXT("demotest.EndWithStatus"), TEXT("Ends the run with status 2"),
		FConsoleCommandDelegate::CreateLambda([] { FPlatformMisc::RequestExitWithStatus(true, 2, TEXT("DemoTest")); }));
	char Program[] = "NorvaSettingsDemo", Exec[] = "-ExecCmds=demotest.EndWithStatus", Frames[] = "-Frames=50",
		 Saved[] = "-SavedDir=" NORVA_DEMO_TEST_SAVED_DIR;
	char* Args[] = {Program, Exec, Frames, Saved, nullptr};

	EXPECT_EQ(NorvaDemo::Run(4, Args), 2);
	EXPECT_EQ(GEngine, nullptr) << "the game stopped before the run returned";
	NorvaCore::ResetEngineExitRequest();
}

// Runs alone (its own CTest entry): its engine goes only when the program's statics do.
TEST(DemoExit, AnEngineLeftRunningGoesCleanlyWithTheProgram)
{
	if (::testing::UnitTest::GetInstance()->test_to_run_count() > 1)
	{
		GTEST_SKIP() << "leaves its engine running for the program's exit, so it runs only alone";
	}
	// The showcase's start, without the run that would stop it again; in play with the demo's product, so
	// that no menu opens by itself.
	FCommandLine::Set("-ListenWithClient -DemoProducts=1");
	FCoreFrame::InitGameThread();
	FPaths::SetProjectDir(NORVA_DEMO_PROJECT_DIR);
	FPaths::SetProjectSavedDir(NORVA_DEMO_TEST_SAVED_DIR);
	// With the first-launch setup behind it, so that the screens open at exit are the ones opened below.
	ASSERT_TRUE(FFileHelper::SaveStringToFile("[NorvaSettings.Shared.Meta]\nFirstLaunchVersion=1\n",
		FString(NORVA_DEMO_TEST_SAVED_DIR) + "/Config/Windows/NorvaSettings.ini"));
	FConfigCacheIni::InitializeConfigSystem();
	ASSERT_TRUE(NorvaDemo::StartGame());
	NorvaDemo::TickFrame(0.1);
	ASSERT_NE(GEngine, nullptr);

	// Two calibration screens open: as each ends, its theme change restyles what is still open, the other one too.
	ULocalPlayer* Player = GEngine->GameInstance ? GEngine->GameInstance->GetFirstGamePlayer() : nullptr;
	UNorvaSettingsCoreUIStackSubsystem* Stack = UNorvaSettingsCoreUIStackSubsystem::Get(Player);
	UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(Player);
	ASSERT_TRUE(Stack && Settings);
	for (UClass* ScreenClass : {UNorvaSettingsBrightnessCalibrationScreen::StaticClass(), UNorvaSettingsScreenMarginsScreen::StaticClass()})
	{
		UNorvaSettingsCalibrationScreen* Screen = Cast<UNorvaSettingsCalibrationScreen>(Stack->CreateScreen(ScreenClass));
		ASSERT_TRUE(Screen && Screen->Begin(Settings)) << ScreenClass->GetName();
		Stack->PushScreenInstance(Screen);
	}
	NorvaDemo::TickFrame(0.1);
	EXPECT_EQ(Stack->GetScreenCount(), 2);
}
