// What a captured run writes: narration spoken through the machine's voice
// ends up in the file as audible speech of about its spoken length, with real
// frames and with fixed steps alike (speech is made and played in real time,
// whatever the game's clock does); the character's footsteps are heard while
// a held key walks it across the test level.

#include "DemoTerminal.h"
#include "DemoTestRun.h"

#include "Engine/Engine.h"
#include "Engine/World.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "HAL/IConsoleManager.h"
#include "Misc/CoreDelegates.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>


namespace
{
const FString CaptureDir = FString(NORVA_DEMO_TEST_SAVED_DIR) + "../Capture/";

/** Seconds of the 16-bit stereo file whose 20 ms windows are louder than about -36 dBFS. */
double AudibleSeconds(const FString& File)
{
	TArray<uint8> Wav;
	if (!FFileHelper::LoadFileToArray(Wav, File) || Wav.Num() <= 44)
	{
		return -1.0;
	}
	constexpr int32 Rate = 48000, Window = Rate / 50, Threshold = 500;
	const int32 Frames = (Wav.Num() - 44) / 4;
	int32 Loud = 0;
	for (int32 Start = 0; Start + Window <= Frames; Start += Window)
	{
		double Sum = 0.0;
		for (int32 Frame = Start; Frame < Start + Window; ++Frame)
		{
			const uint8* At = Wav.GetData() + 44 + Frame * 4;
			const int16 Left = int16(uint16(At[0]) | uint16(At[1]) << 8);
			Sum += double(Left) * double(Left);
		}
		Loud += FMath::Sqrt(Sum / Window) > Threshold ? 1 : 0;
	}
	return Loud * 0.02;
}

/** Runs the showcase with the arguments and a capture file; the audible seconds the file holds. */
double CapturedRun(const char* Name, TArray<FString> Arguments)
{
	const FString Saved = CaptureDir + Name + "/";
	IFileManager::Get().DeleteDirectory(*Saved, false, true);
	// The first-launch setup behind it, so that only what the run asks for is spoken.
	if (!FFileHelper::SaveStringToFile("[NorvaSettings.Shared.Meta]\nFirstLaunchVersion=1\n", Saved + "Config/Windows/NorvaSettings.ini"))
	{
		return -1.0;
	}
	// In play in the test level with the demo's own product, where nothing opens by itself; the showcase's
	// menu opened once before, so that its start note (read aloud on a first start) stays away.
	if (DemoTest::RunDemo({"-SavedDir=" + Saved, "-DemoProducts=1", "-Frames=3", "-ExecCmds=norva.lab.open Pause"}) != 0)
	{
		return -1.0;
	}
	const FString File = Saved + "Capture.wav";
	Arguments.Add("-SavedDir=" + Saved);
	Arguments.Add("-DemoProducts=1");
	Arguments.Add("-AudioCapture=" + File);
	if (DemoTest::RunDemo(Arguments) != 0)
	{
		return -1.0;
	}
	const double Seconds = AudibleSeconds(File);
	IFileManager::Get().DeleteDirectory(*Saved, false, true);
	return Seconds;
}
} // namespace

TEST(DemoAudioCapture, ASpokenLineIsInTheFileAtAboutItsSpokenLength)
{
	if (GEngine)
	{
		GTEST_SKIP() << "the exit test keeps its engine running until the program ends";
	}
	// Five words at the voice's rate of about 175 a minute.
	const double Seconds = CapturedRun("Line", {"-Frames=60", "-ExecCmds=norva.ui.narration 1; demo.speak Welcome to the settings menu"});
	EXPECT_GT(Seconds, 0.8);
	EXPECT_LT(Seconds, 4.0);
}

TEST(DemoAudioCapture, FixedStepsLoseNoSpeechStillBeingMade)
{
	if (GEngine)
	{
		GTEST_SKIP() << "the exit test keeps its engine running until the program ends";
	}
	const char* Commands = "-ExecCmds=norva.ui.narration 1; demo.settings; demo.key Down; demo.key Down";
	const double RealTime = CapturedRun("RealTime", {"-Frames=240", Commands});
	const double Fixed = CapturedRun("Fixed", {"-Frames=240", "-FixedDeltaTime=0.05", Commands});
	ASSERT_GT(RealTime, 1.0) << "the screen's title and the rows are spoken";
	EXPECT_GT(Fixed, 0.8 * RealTime) << "with fixed steps " << Fixed << " s of " << RealTime << " s";
	IFileManager::Get().DeleteDirectory(*CaptureDir, false, true);
}

TEST(DemoAudioCapture, AHeldKeyWalksTheCharacterForwardAndItsFootstepsAreHeard)
{
	if (GEngine)
	{
		GTEST_SKIP() << "the exit test keeps its engine running until the program ends";
	}
	// Where the first player's pawn stands at the end of each frame, and how far it is turned.
	static TArray<FVector> Path;
	static FDelegateHandle Recording;
	FAutoConsoleCommand Record(TEXT("demotest.path"), TEXT("Records the first player's pawn at the end of every frame"),
		FConsoleCommandDelegate::CreateLambda([] {
			Path.Reset();
			Recording = FCoreDelegates::OnEndFrame.AddLambda([] {
				UWorld* World = NorvaDemo::GetConsoleWorld();
				APlayerController* Player = World ? World->GetFirstPlayerController() : nullptr;
				if (Player && Player->GetPawn())
				{
					Path.Add(Player->GetPawn()->GetActorLocation());
				}
			});
		}));
	const auto Walk = [](const char* Name, const char* Commands) {
		const double Seconds = CapturedRun(Name, {"-Frames=60", "-FixedDeltaTime=0.05", Commands});
		FCoreDelegates::OnEndFrame.Remove(Recording);
		return Seconds;
	};

	const double Standing = Walk("Standing", "-ExecCmds=demotest.path");
	ASSERT_GE(Standing, 0.0);
	// The run goes on for a few frames after the last one while sounds still play.
	ASSERT_GE(Path.Num(), 60);
	EXPECT_NEAR(Path[59].X, Path[0].X, 1.0) << "nothing moves the character without a key";
	EXPECT_LT(Standing, 0.05);

	// Forty frames of two seconds at the walking speed (360 units a second) from the start on the stone floor.
	const double Walking = Walk("Walking", "-ExecCmds=demotest.path; demo.key W hold=40");
	ASSERT_GE(Path.Num(), 60);
	const FVector Moved = Path[59] - Path[0];
	EXPECT_GT(Moved.X, 400.0) << "W walks the character forward (+X, the way the start faces)";
	EXPECT_NEAR(Moved.Y, 0.0, 1.0);
	EXPECT_NEAR(Path[59].X, Path[45].X, 30.0) << "the character stops soon after the key is let go";
	// The first step comes after half a stride, then one every 0.55 s: four or five steps of a tenth of a second each.
	EXPECT_GT(Walking, 0.15);
	EXPECT_LT(Walking, 1.0);
	IFileManager::Get().DeleteDirectory(*CaptureDir, false, true);
}
