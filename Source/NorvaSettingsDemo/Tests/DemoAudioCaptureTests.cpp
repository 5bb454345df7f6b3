// What a captured run writes: narration spoken through the machine's voice
// ends up in the file as audible speech of about its spoken length, with real
// frames and with fixed steps alike (speech is made and played in real time,
// whatever the game's clock does).

#include "DemoTerminal.h"

#include "Engine/Engine.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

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
	const FString File = Saved + "Capture.wav";
	Arguments.Insert("NorvaSettingsDemo", 0);
	Arguments.Add("-SavedDir=" + Saved);
	Arguments.Add("-AudioCapture=" + File);
	// The program's own argument vector: one writable, terminated buffer per argument.
	TArray<TArray<char>> Storage;
	for (const FString& Argument : Arguments)
	{
		TArray<char>& Bytes = Storage.AddDefaulted_GetRef();
		Bytes.Append(*Argument, Argument.Len());
		Bytes.Add('\0');
	}
	// A run with a frame limit reads a terminal's lines too; these runs are told everything by their arguments.
	if (isatty(STDIN_FILENO) && !std::freopen("/dev/null", "r", stdin))
	{
		return -1.0;
	}
	TArray<char*> Argv;
	for (TArray<char>& Each : Storage)
	{
		Argv.Add(Each.GetData());
	}
	Argv.Add(nullptr);
	if (NorvaDemo::Run(Argv.Num() - 1, Argv.GetData()) != 0)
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
