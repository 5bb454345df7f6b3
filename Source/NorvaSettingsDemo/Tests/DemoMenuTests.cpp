// The showcase's menus and loading screen in the demo: the pause menu opens
// from the console and from the game's pause key, and a map load through the
// console shows the loading screen for the project's minimum time.

#include "DemoTerminal.h"
#include "DemoTestRun.h"

#include "CoreGlobals.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "HAL/FileManager.h"
#include "HAL/IConsoleManager.h"
#include "Misc/CoreDelegates.h"
#include "Misc/FileHelper.h"
#include "MoviePlayer.h"
#include "Screens/NorvaSettingsCoreUIScreen.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"

#include <gtest/gtest.h>

namespace
{
/** What the first player saw at the end of one frame. */
struct FFrameSeen
{
	FString TopScreen;
	bool bLoadingScreen = false;
	FString World;
};

/**
 * Runs the showcase from a saved folder past the first launch, recording every frame's end; with
 * OpenAtFrame, the console's open command travels to the test level after that many frames.
 */
TArray<FFrameSeen> RunAndWatch(const char* Name, TArray<FString> Arguments, int32 OpenAtFrame = -1)
{
	static TArray<FFrameSeen> Seen;
	static FDelegateHandle Watching;
	static int32 OpenAt;
	Seen.Reset();
	OpenAt = OpenAtFrame;
	FAutoConsoleCommand Watch(TEXT("demotest.watch"), TEXT("Records the first player's top screen and the loading screen every frame"),
		FConsoleCommandDelegate::CreateLambda([] {
			Watching = FCoreDelegates::OnEndFrame.AddLambda([] {
				UWorld* World = NorvaDemo::GetConsoleWorld();
				UGameInstance* GameInstance = World ? World->GetGameInstance() : nullptr;
				ULocalPlayer* Player = GameInstance ? GameInstance->GetFirstGamePlayer() : nullptr;
				const UNorvaSettingsCoreUIStackSubsystem* Stack = Player ? UNorvaSettingsCoreUIStackSubsystem::Get(Player) : nullptr;
				const UNorvaSettingsCoreUIScreen* Top = Stack ? Stack->GetTopScreen() : nullptr;
				Seen.Add({Top ? Top->GetClass()->GetName() : FString(), GetMoviePlayer()->IsMovieCurrentlyPlaying(), World ? World->GetPathName() : FString()});
				if (Seen.Num() == OpenAt)
				{
					IConsoleManager::Get().ProcessUserConsoleInput(TEXT("open TestLevel"), NorvaDemo::GetTerminal(), World);
				}
			});
		}));
	const FString Menus = FString(NORVA_DEMO_TEST_SAVED_DIR) + "../Menus/";
	const FString Saved = Menus + Name + "/";
	IFileManager::Get().DeleteDirectory(*Saved, false, true);
	EXPECT_TRUE(FFileHelper::SaveStringToFile("[NorvaSettings.Shared.Meta]\nFirstLaunchVersion=1\n", Saved + "Config/Windows/NorvaSettings.ini"));
	Arguments.Add("-SavedDir=" + Saved);
	// In play in the test level with the demo's own product: no menu opens by itself.
	Arguments.Add("-DemoProducts=1");
	EXPECT_EQ(DemoTest::RunDemo(Arguments), 0);
	FCoreDelegates::OnEndFrame.Remove(Watching);
	IFileManager::Get().DeleteDirectory(*Menus, false, true);
	return Seen;
}
} // namespace

TEST(DemoMenus, ThePauseMenuOpensFromTheConsoleAndFromThePauseKey)
{
	if (GEngine)
	{
		GTEST_SKIP() << "the exit test keeps its engine running until the program ends";
	}
	struct FCase
	{
		const char* Commands;
		const char* Top;
	};
	const FCase Cases[] = {
		{"-ExecCmds=demotest.watch; norva.lab.open Pause", "NorvaLabPauseMenu"},
		{"-ExecCmds=demotest.watch; norva.lab.open PAUSE; norva.lab.open None", ""},
		// In play, Escape is the game's pause action; the menu subsystem answers it.
		{"-ExecCmds=demotest.watch; demo.key Escape", "NorvaLabPauseMenu"},
		{"-ExecCmds=demotest.watch; demo.key Gamepad_Special_Right", "NorvaLabPauseMenu"},
	};
	for (const FCase& Case : Cases)
	{
		const TArray<FFrameSeen> Seen = RunAndWatch("Pause", {"-Frames=4", "-FixedDeltaTime=0.05", Case.Commands});
		ASSERT_GE(Seen.Num(), 4) << Case.Commands;
		EXPECT_EQ(Seen[3].TopScreen, Case.Top) << Case.Commands;
	}
}

TEST(DemoMenus, AMapLoadShowsTheLoadingScreenForItsMinimumTime)
{
	if (GEngine)
	{
		GTEST_SKIP() << "the exit test keeps its engine running until the program ends";
	}
	// The demo's project asks for a quarter of a second; frames of a twentieth. The start's load is over
	// by frame 10, when the console's open command travels again.
	const TArray<FFrameSeen> Seen = RunAndWatch("Loading", {"-Frames=24", "-FixedDeltaTime=0.05", "-ExecCmds=demotest.watch"}, 10);
	ASSERT_GE(Seen.Num(), 24);
	const auto ShownFrom = [&Seen](int32 First, int32 Last) {
		int32 Shown = 0;
		for (int32 Frame = First; Frame <= Last; ++Frame)
		{
			Shown += Seen[Frame].bLoadingScreen ? 1 : 0;
		}
		return Shown;
	};
	FString Frames;
	for (const FFrameSeen& Frame : Seen)
	{
		Frames += Frame.bLoadingScreen ? "L" : ".";
	}
	EXPECT_LE(ShownFrom(0, 9), 6) << Frames;
	EXPECT_FALSE(Seen[9].bLoadingScreen) << Frames;
	EXPECT_GE(ShownFrom(10, 23), 4) << "the travel the console asked for: " << Frames;
	EXPECT_LE(ShownFrom(10, 23), 7) << Frames;
	EXPECT_FALSE(Seen.Last().bLoadingScreen) << "gone once its time is up";
	EXPECT_EQ(Seen.Last().World, Seen[0].World) << "the same level, loaded again";
}
