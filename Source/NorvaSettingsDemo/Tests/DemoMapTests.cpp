// The demo as the showcase's host: it plays in the level its config names
// (or the one -Map= names) with the game mode the config names, and the
// unattended run's switches and exit status pass through it.

#include "DemoTerminal.h"

#include "CoreGlobals.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "GameFramework/DefaultPawn.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerStart.h"
#include "HAL/IConsoleManager.h"
#include "HAL/PlatformMisc.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "TestLevel/TestLevel.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace
{
struct FSeen
{
	FString WorldPath;
	FString GameMode;
	FString PawnClass;
	bool bPawnOnTheStoneFloor = false;
};

FSeen RunAndLook(const char* MapSwitch)
{
	static FSeen Seen;
	Seen = FSeen();
	FAutoConsoleCommand Look(TEXT("demotest.look"), TEXT("Records the world the demo plays in"), FConsoleCommandDelegate::CreateLambda([] {
		UWorld* World = NorvaDemo::GetConsoleWorld();
		if (!World)
		{
			return;
		}
		Seen.WorldPath = World->GetPathName();
		Seen.GameMode = GetNameSafe(World->GetAuthGameMode() ? World->GetAuthGameMode()->GetClass() : nullptr);
		APlayerController* PC = World->GetFirstPlayerController();
		APawn* Pawn = PC ? PC->GetPawn() : nullptr;
		Seen.PawnClass = GetNameSafe(Pawn ? Pawn->GetClass() : nullptr);
		Seen.bPawnOnTheStoneFloor = Pawn && Pawn->GetActorLocation().X < 0.0 && Pawn->GetActorLocation().Z > 0.0;
	}));
	char Program[] = "NorvaSettingsDemo", Exec[] = "-ExecCmds=demotest.look", Frames[] = "-Frames=2",
		 Saved[] = "-SavedDir=" NORVA_DEMO_TEST_SAVED_DIR;
	char Map[256] = {};
	std::snprintf(Map, sizeof(Map), "%s", MapSwitch);
	char* Args[] = {Program, Exec, Frames, Saved, Map, nullptr};
	EXPECT_EQ(NorvaDemo::Run(*MapSwitch ? 5 : 4, Args), 0);
	EXPECT_EQ(GEngine, nullptr);
	return Seen;
}
} // namespace

TEST(DemoMap, TheGamePlaysInTheConfiguredLevelOrTheOneNamed)
{
	const FSeen Default = RunAndLook("");
	EXPECT_EQ(Default.WorldPath, NorvaTestLevel::MapObjectPath);
	EXPECT_EQ(Default.GameMode, "NorvaDemoGameMode");
	EXPECT_EQ(Default.PawnClass, "DefaultPawn");
	EXPECT_TRUE(Default.bPawnOnTheStoneFloor) << "the pawn stands at one of the level's player starts";

	EXPECT_EQ(RunAndLook("-Map=TestLevel").WorldPath, NorvaTestLevel::MapObjectPath);
	// A level that does not exist: the game still runs, in an empty world.
	const FSeen Missing = RunAndLook("-Map=/Game/Maps/Nowhere");
	EXPECT_FALSE(Missing.WorldPath.IsEmpty());
	EXPECT_NE(Missing.WorldPath, NorvaTestLevel::MapObjectPath);
}

TEST(DemoMap, TheUnattendedRunsSwitchesReachTheCommandLineAndItsStatusEndsTheRun)
{
	static bool bPlayAll = false;
	static FString Report;
	FAutoConsoleCommand PlayAll(TEXT("demotest.playall"), TEXT("Reads the unattended run's switches and ends with status 1"),
		FConsoleCommandDelegate::CreateLambda([] {
			bPlayAll = FParse::Param(FCommandLine::Get(), TEXT("NorvaLabPlayAll"));
			FParse::Value(FCommandLine::Get(), TEXT("NorvaLabPlayAllReport="), Report);
			FPlatformMisc::RequestExitWithStatus(false, 1, TEXT("DemoMapTest"));
		}));
	char Program[] = "NorvaSettingsDemo", Switch[] = "-NorvaLabPlayAll", ReportSwitch[] = "-NorvaLabPlayAllReport=/tmp/NorvaLabReport.txt",
		 Exec[] = "-ExecCmds=demotest.playall", Frames[] = "-Frames=50", Saved[] = "-SavedDir=" NORVA_DEMO_TEST_SAVED_DIR;
	char* Args[] = {Program, Switch, ReportSwitch, Exec, Frames, Saved, nullptr};
	EXPECT_EQ(NorvaDemo::Run(6, Args), 1);
	EXPECT_TRUE(bPlayAll);
	EXPECT_EQ(Report, "/tmp/NorvaLabReport.txt");
	NorvaCore::ResetEngineExitRequest();
}
