// The showcase's ways out. A run that cannot start its listen server ends
// after the engine started, and must stop the game as any run does. And an
// engine that is still running when the program ends (a way out that forgot
// to stop it) is torn down by static destruction: the registries its players
// and subsystems unregister from must still be there then. The program's
// exit is part of these tests: under the sanitizers a use after free there
// fails the run.

#include "DemoTerminal.h"

#include "Engine/Engine.h"
#include "Engine/World.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/CoreFrame.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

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

// Runs last: its engine goes only when the program's statics do.
TEST(DemoExit, AnEngineLeftRunningGoesCleanlyWithTheProgram)
{
	// The showcase's start, without the run that would stop it again.
	FCommandLine::Set("-ListenWithClient");
	FCoreFrame::InitGameThread();
	FPaths::SetProjectDir(NORVA_DEMO_PROJECT_DIR);
	FPaths::SetProjectSavedDir(NORVA_DEMO_TEST_SAVED_DIR);
	// With the first-launch setup behind it: a setup screen still open when the program's statics go
	// would end inside their destruction.
	ASSERT_TRUE(FFileHelper::SaveStringToFile("[NorvaSettings.Shared.Meta]\nFirstLaunchVersion=1\n",
		FString(NORVA_DEMO_TEST_SAVED_DIR) + "/Config/Windows/NorvaSettings.ini"));
	FConfigCacheIni::InitializeConfigSystem();
	ASSERT_TRUE(NorvaDemo::StartGame());
	NorvaDemo::TickFrame(0.1);
	ASSERT_NE(GEngine, nullptr);
}
