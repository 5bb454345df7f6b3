/*
 * Runs a real engine loop on a controlled clock and loads a small map to watch the loading screen
 * come and go. Each check looks from two sides: what the player reports, and whether the window's
 * draw list holds the screen's text. The player outlives the single tests, so listeners added to
 * it have to be removed again, while the engine, Slate and the exit request are reset in TearDown.
 * The last test uses the same loop to check how quitting the game ends a run.
 */
#include "MoviePlayer.h"

#include "Engine/CodeMap.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "EngineLoop.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/PlatformTime.h"
#include "Kismet/GameplayStatics.h"
#include "Kismet/KismetSystemLibrary.h"
#include "CoreGlobals.h"
#include "Rendering/DrawElements.h"
#include "TestSupport/EngineTestState.h"
#include "TestSupport/ScopedTestProject.h"
#include "Widgets/SWindow.h"
#include "Widgets/Text/STextBlock.h"

#include <gtest/gtest.h>

namespace
{
class MoviePlayerTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// SetUp runs for each test, but a static initialiser runs once, so the map is registered a
		// single time per process.
		static const bool bRegistered = NorvaMaps::RegisterMap(TEXT("/Game/MoviePlayerTest/Room"), [](UWorld&) {});
		ASSERT_TRUE(bRegistered);
		FSlateApplication::Create();
		ASSERT_TRUE(Loop.Init());
		ASSERT_NE(GEngine->GameViewport, nullptr);
	}
	void TearDown() override
	{
		// Without this the next test would inherit the screen prepared here.
		GetMoviePlayer()->OnPrepareLoadingScreen().Remove(Prepare);
		// Takes down a screen that still shows before the engine loop exits; the waiting screen
		// and a failed test can leave one.
		GetMoviePlayer()->StopMovie();
		Loop.Exit();
		FSlateApplication::Shutdown();
		EngineTestState::Reset();
		// The quit test leaves an exit request behind, and with it the next test's loop would run
		// no frames.
		NorvaCore::ResetEngineExitRequest();
	}

	// Sets up a loading screen saying Text whenever a load begins.
	void PrepareScreen(const FString& Text, float MinimumSeconds, bool bManualStop = false)
	{
		// Text and times are captured by value, since the lambda runs when a load begins, after
		// PrepareScreen has returned.
		Prepare = GetMoviePlayer()->OnPrepareLoadingScreen().AddLambda([Text, MinimumSeconds, bManualStop] {
			FLoadingScreenAttributes Attributes;
			Attributes.WidgetLoadingScreen = SNew(STextBlock).Text(FText::FromString(Text));
			Attributes.MinimumLoadingScreenDisplayTime = MinimumSeconds;
			Attributes.bWaitForManualStop = bManualStop;
			GetMoviePlayer()->SetupLoadingScreen(Attributes);
		});
	}

	bool Painted(const FString& Text) const
	{
		// Reads what was last painted, so a frame has to run after a change before the answer
		// reflects it.
		const TSharedPtr<SWindow> Window = GEngine->GameViewport->GetWindow();
		if (!Window)
		{
			return false;
		}
		for (const FSlateDrawElement& E : Window->GetElementList().GetDrawElements())
		{
			if (E.GetElementType() == EElementType::ET_Text && E.GetText() == Text)
			{
				return true;
			}
		}
		return false;
	}

	// Tests run a frame after this before they look at the result.
	void Load() { UGameplayStatics::OpenLevel(Loop.GetWorld(), FName(TEXT("/Game/MoviePlayerTest/Room"))); }

	FScopedTestProject Project;
	FScopedTestClock Clock{100.0};
	FEngineLoop Loop;
	FDelegateHandle Prepare;
};
} // namespace

TEST_F(MoviePlayerTest, ALoadShowsTheLoadingScreenForItsMinimumTime)
{
	ASSERT_TRUE(IsMoviePlayerEnabled());
	PrepareScreen(TEXT("Loading the room"), 0.5f);
	int32 Finished = 0;
	// Refers to a local counter, so it has to be removed before the test returns.
	const FDelegateHandle FinishedHandle = GetMoviePlayer()->OnMoviePlaybackFinished().AddLambda([&Finished] { ++Finished; });
	// A frame without a load: preparing a screen must not show it.
	Loop.RunFrames(1, 0.1);
	EXPECT_FALSE(Painted(TEXT("Loading the room")));

	Load();
	Loop.RunFrames(1, 0.1);
	EXPECT_TRUE(GetMoviePlayer()->IsMovieCurrentlyPlaying());
	// Loading is already over while the movie still plays; the two states are separate.
	EXPECT_TRUE(GetMoviePlayer()->IsLoadingFinished());
	EXPECT_TRUE(Painted(TEXT("Loading the room"))) << "the frame of the load draws the screen";
	// The load is done; the screen stays until half a second of frames has passed since it appeared.
	Loop.RunFrames(4, 0.1);
	EXPECT_TRUE(Painted(TEXT("Loading the room")));
	EXPECT_EQ(Finished, 0);
	// The four frames before reached about 0.4 s since the screen appeared. Two more give about
	// 0.6 s, clearly past the 0.5 s minimum, so rounding in the sum of 0.1 s steps does not
	// matter.
	Loop.RunFrames(2, 0.1);
	EXPECT_FALSE(GetMoviePlayer()->IsMovieCurrentlyPlaying());
	EXPECT_FALSE(Painted(TEXT("Loading the room")));
	EXPECT_EQ(Finished, 1);
	// A setup is for one load: the next asks the game again.
	EXPECT_FALSE(GetMoviePlayer()->LoadingScreenIsPrepared());
	GetMoviePlayer()->OnMoviePlaybackFinished().Remove(FinishedHandle);
}

TEST_F(MoviePlayerTest, WithoutAScreenOrWithTheSwitchOffNothingShows)
{
	// No listener has prepared a screen yet, so the load has nothing to show.
	Load();
	Loop.RunFrames(1, 0.1);
	EXPECT_FALSE(GetMoviePlayer()->IsMovieCurrentlyPlaying());

	// Now a screen would be prepared, so the switch alone has to keep it away.
	PrepareScreen(TEXT("Loading"), 0.f);
	Project.SetCommandLine(TEXT("-NoLoadingScreen"));
	EXPECT_FALSE(IsMoviePlayerEnabled());
	Load();
	Loop.RunFrames(1, 0.1);
	EXPECT_FALSE(GetMoviePlayer()->IsMovieCurrentlyPlaying());
	EXPECT_FALSE(Painted(TEXT("Loading")));
}

TEST_F(MoviePlayerTest, AScreenThatWaitsForStopStaysUntilStopped)
{
	PrepareScreen(TEXT("Press a key"), 0.f, true);
	Load();
	// Two seconds pass with a minimum of 0, so the manual-stop flag is all that holds the screen.
	Loop.RunFrames(20, 0.1);
	EXPECT_TRUE(GetMoviePlayer()->IsMovieCurrentlyPlaying());
	EXPECT_TRUE(Painted(TEXT("Press a key")));
	GetMoviePlayer()->StopMovie();
	Loop.RunFrames(1, 0.1);
	EXPECT_FALSE(Painted(TEXT("Press a key")));
	GetMoviePlayer()->SetViewportDPIScale(1.5f);
	EXPECT_FLOAT_EQ(GetMoviePlayer()->GetViewportDPIScale(), 1.5f);
}

TEST_F(MoviePlayerTest, QuitGameEndsTheRunAndBackgroundDoesNot)
{
	UKismetSystemLibrary::QuitGame(Loop.GetWorld(), nullptr, EQuitPreference::Background, false);
	EXPECT_FALSE(IsEngineExitRequested());
	UKismetSystemLibrary::QuitGame(Loop.GetWorld(), nullptr, EQuitPreference::Quit, false);
	EXPECT_TRUE(IsEngineExitRequested());
	// RunFrames gives the number of frames run, and after an exit request it must be none.
	EXPECT_EQ(Loop.RunFrames(5, 0.1), 0);
	// Passes when no exit record is set or when its return code is 0; a plain quit must not report
	// an error.
	EXPECT_FALSE(NorvaCore::GetRequestedExit().IsSet() && NorvaCore::GetRequestedExit()->ReturnCode != 0);
}
