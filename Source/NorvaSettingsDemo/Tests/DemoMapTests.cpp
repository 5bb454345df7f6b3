// The demo as the showcase's host: it plays in the level its config names
// (the settings product's showroom), the one -Map= names, or the test level
// of its stand-in products, with the showcase's game mode and character; its
// products decide whether the first player starts in play or on the menu
// camera, and the unattended run's switches and exit status pass through it.

#include "DemoTerminal.h"
#include "DemoTestRun.h"

#include "CoreGlobals.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerStart.h"
#include "Game/NorvaLabPlayerController.h"
#include "HAL/IConsoleManager.h"
#include "HAL/PlatformMisc.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Showroom/NorvaLabSettingsShowroom.h"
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
	FVector PawnLocation = FVector::ZeroVector;
	/** The first player's controller parked its view on the menu camera. */
	bool bInMenu = false;
	FString ViewTarget;
};

FSeen RunAndLook(const TArray<FString>& Switches = {})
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
		Seen.PawnLocation = Pawn ? Pawn->GetActorLocation() : FVector::ZeroVector;
		const ANorvaLabPlayerController* Showcase = Cast<ANorvaLabPlayerController>(PC);
		Seen.bInMenu = Showcase && Showcase->IsInMenu();
		Seen.ViewTarget = GetNameSafe(PC ? PC->GetViewTarget() : nullptr);
	}));
	TArray<FString> Arguments = {"-ExecCmds=demotest.look", "-Frames=2", "-SavedDir=" NORVA_DEMO_TEST_SAVED_DIR};
	Arguments.Append(Switches);
	EXPECT_EQ(DemoTest::RunDemo(Arguments), 0);
	EXPECT_EQ(GEngine, nullptr);
	return Seen;
}
} // namespace

TEST(DemoMap, TheGamePlaysInTheConfiguredLevelOrTheOneNamed)
{
	const FSeen Default = RunAndLook();
	EXPECT_EQ(Default.WorldPath, "/NorvaLabSettings/Backdrop/Waterfront.Waterfront");
	EXPECT_EQ(Default.GameMode, "NorvaLabGameMode");
	EXPECT_EQ(Default.PawnClass, "NorvaLabCharacter");
	EXPECT_LT(FVector::Dist2D(Default.PawnLocation, NorvaLabSettings::ShowroomStartLocation), 1.0) << "the pawn stands at the showroom's start";

	// The demo's stand-in products play in their test level.
	const FSeen StandIns = RunAndLook({"-DemoProducts=1"});
	EXPECT_EQ(StandIns.WorldPath, NorvaTestLevel::MapObjectPath);
	EXPECT_EQ(StandIns.PawnClass, "NorvaLabCharacter");
	EXPECT_TRUE(StandIns.bPawnOnTheStoneFloor) << "the pawn stands at one of the level's player starts";

	EXPECT_EQ(RunAndLook({"-Map=TestLevel"}).WorldPath, NorvaTestLevel::MapObjectPath);
	EXPECT_EQ(RunAndLook({"-DemoProducts=2", "-Map=/NorvaLabSettings/Backdrop/Waterfront"}).WorldPath, Default.WorldPath) << "-Map= wins";
	// A level that does not exist: the game still runs, in an empty world.
	const FSeen Missing = RunAndLook({"-Map=/Game/Maps/Nowhere"});
	EXPECT_FALSE(Missing.WorldPath.IsEmpty());
	EXPECT_NE(Missing.WorldPath, NorvaTestLevel::MapObjectPath);
}

TEST(DemoMap, OneProductStartsInPlayTwoOrAForcedHubOnTheMenuCamera)
{
	struct FCase
	{
		TArray<FString> Switches;
		bool bInMenu;
	};
	const FCase Cases[] = {
		// The settings product alone.
		{{}, false},
		{{"-DemoProducts=0"}, false},
		{{"-DemoProducts=1"}, false},
		{{"-DemoProducts=2"}, true},
		// Set before the first player's controller decides, which it does once.
		{{"-DemoProducts=1", "-DPCVars=norva.lab.forcehub=1"}, true},
		{{"-DPCVars=norva.lab.forcehub=1"}, true},
	};
	for (const FCase& Case : Cases)
	{
		const FString Switches = FString::Join(Case.Switches, TEXT(" "));
		const FSeen Seen = RunAndLook(Case.Switches);
		EXPECT_EQ(Seen.bInMenu, Case.bInMenu) << Switches;
		if (Case.bInMenu)
		{
			EXPECT_EQ(Seen.ViewTarget, "MenuCamera") << Switches;
		}
		else
		{
			EXPECT_TRUE(Seen.ViewTarget.StartsWith(TEXT("NorvaLabCharacter"))) << Switches << ": the view is the character's, not " << Seen.ViewTarget;
		}
	}
	IConsoleManager::Get().FindConsoleVariable(TEXT("norva.lab.forcehub"))->Set(TEXT("0"), ECVF_SetByDeviceProfile);
	// Switches the demo cannot follow stop the run before it starts, with the reason.
	for (const char* Bad : {"-DemoProducts=3", "-DPCVars=norva.lab.nosuchvariable=1", "-DPCVars=forcehub"})
	{
		EXPECT_EQ(DemoTest::RunDemo({"-Frames=1", "-SavedDir=" NORVA_DEMO_TEST_SAVED_DIR, Bad}), 1) << Bad;
		EXPECT_EQ(GEngine, nullptr);
	}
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
