// NorvaSettingsDemo's run: boots the engine with the game's config and runs
// frames headless until -Frames=N, the exit command or the end of standard
// input. Every way out stops the game first, so that nothing of it is left to
// the program's exit.

#include "CoreMinimal.h"
#include "CoreGlobals.h"
#include "Async/Async.h"
#include "HAL/IConsoleManager.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"
#include "Logging/MessageLog.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/CoreFrame.h"
#include "Misc/OnScreenDebugMessages.h"
#include "Misc/OutputDevice.h"
#include "Misc/Parse.h"
#include "Misc/Paths.h"

#include "DemoTerminal.h"

#include <atomic>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace
{
/** The frames a run without arguments lasts: 30 s at the real-time pace of 60 a second. */
constexpr int32 DefaultRunFrames = 1800;

FAutoConsoleCommand ExitCommand(
	TEXT("exit"), TEXT("Ends the demo after this frame."),
	FConsoleCommandDelegate::CreateLambda([] { RequestEngineExit(TEXT("exit command")); }));
FAutoConsoleCommand QuitCommand(
	TEXT("quit"), TEXT("Ends the demo after this frame."),
	FConsoleCommandDelegate::CreateLambda([] { RequestEngineExit(TEXT("quit command")); }));

void RunConsoleLine(const FString& Line)
{
	const FString Trimmed = Line.TrimStartAndEnd();
	if (Trimmed.IsEmpty())
	{
		return;
	}
	// On a slow machine several lines can arrive within one frame.
	NorvaDemo::FlushPendingScreenshot();
	NorvaDemo::GetTerminal().PrintLine("> " + Trimmed);
	IConsoleManager::Get().ProcessUserConsoleInput(*Trimmed, NorvaDemo::GetTerminal(), NorvaDemo::GetConsoleWorld());
}

// Reads console lines on a thread of its own and hands them to the game
// thread, so that a frame never waits for the terminal.
class FStandardInputReader
{
public:
	explicit FStandardInputReader(bool bExitAtEnd) : Done(MakeShared<std::atomic<bool>>(false))
	{
		// A blocking read cannot be interrupted: the thread owns only what it captures.
		std::thread([bExitAtEnd, Done = Done] {
			const auto Hand = [](const FString& Line) { AsyncTask(ENamedThreads::GameThread, [Line] { RunConsoleLine(Line); }); };
			// A line longer than the buffer comes in several pieces; the last line may have no line feed.
			char Piece[1024];
			FString Line;
			while (std::fgets(Piece, sizeof(Piece), stdin))
			{
				Line += Piece;
				if (Line.EndsWith(TEXT("\n"), ESearchCase::CaseSensitive))
				{
					Line.LeftChopInline(1);
					Hand(Line);
					Line.Reset();
				}
			}
			if (!Line.IsEmpty())
			{
				Hand(Line);
			}
			if (bExitAtEnd)
			{
				AsyncTask(ENamedThreads::GameThread, [] { RequestEngineExit(TEXT("end of standard input")); });
			}
			*Done = true;
		}).detach();
	}
	bool IsDone() const { return *Done; }

private:
	TSharedPtr<std::atomic<bool>> Done;
};
} // namespace

int NorvaDemo::Run(int ArgC, char** ArgV)
{
	FCommandLine::Set(*FCommandLine::BuildFromArgV(nullptr, ArgC, ArgV, nullptr));
	const TCHAR* CommandLine = FCommandLine::Get();
	FCoreFrame::InitGameThread();

	NorvaDemo::FTerminal& Terminal = NorvaDemo::GetTerminal();
	Terminal.Attach();

	// Read before anything else: relative paths of the command line are taken from the folder the run started in.
	FPaths::LaunchDir();
	FPaths::SetProjectDir(NORVA_DEMO_PROJECT_DIR);
	FString SavedDir;
	// A path runs to the end of the value: folder names may hold ',' and ')'.
	if (FParse::Value(CommandLine, TEXT("-SavedDir="), SavedDir, false) && !SavedDir.IsEmpty())
	{
		FPaths::SetProjectSavedDir(NorvaDemo::FromLaunchDir(SavedDir));
	}
	FConfigCacheIni::InitializeConfigSystem();

	double FixedDeltaTime = 0.0;
	const bool bFixedStep = FParse::Value(CommandLine, TEXT("-FixedDeltaTime="), FixedDeltaTime) && FixedDeltaTime > 0.0;
	// A fixed step is the run's clock too: fades, countdowns and timeouts move by whole frames, so a
	// screenshot after N frames shows the same every run.
	TUniquePtr<FScopedTestClock> FixedClock;
	if (bFixedStep)
	{
		FixedClock = MakeUnique<FScopedTestClock>(FPlatformTime::RealSeconds());
	}

	if (!NorvaDemo::StartGame())
	{
		// What did start (Slate, modules, perhaps the engine) stops as after a run.
		NorvaDemo::StopGame();
		Terminal.Detach();
		return 1;
	}

	int32 FrameLimit = -1;
	FParse::Value(CommandLine, TEXT("-Frames="), FrameLimit);

	FString ExecCmds;
	const bool bHasExecCmds = FParse::Value(CommandLine, TEXT("-ExecCmds="), ExecCmds, false);
	if (ArgC <= 1)
	{
		// A newcomer's first run: the showcase for half a minute at the real-time pace, then it stops
		// by itself; a terminal can type console lines meanwhile.
		FrameLimit = DefaultRunFrames;
		Terminal.PrintLine(FString::Printf(TEXT("NorvaSettingsDemo: the showcase runs for %d frames (%d s)%s"), FrameLimit, FrameLimit / 60,
			isatty(STDIN_FILENO) ? TEXT("; type console lines meanwhile (help lists them, exit ends the run)") : TEXT("")));
	}
	else if (bHasExecCmds)
	{
		for (const FString& Line : NorvaConsole::SplitExecCmds(ExecCmds))
		{
			RunConsoleLine(Line);
		}
	}

	// Without a frame limit the run lasts as long as its input; with one,
	// a terminal may still type commands in the meantime.
	TUniquePtr<FStandardInputReader> Reader;
	if (!IsEngineExitRequested() && (FrameLimit < 0 || isatty(STDIN_FILENO)))
	{
		Reader = MakeUnique<FStandardInputReader>(FrameLimit < 0);
	}

	constexpr double RealTimeFrame = 1.0 / 60.0;
	double LastTime = FPlatformTime::Seconds();
	int32 Frames = 0;
	while (!IsEngineExitRequested() && (FrameLimit < 0 || Frames < FrameLimit))
	{
		double Delta = FixedDeltaTime;
		if (!bFixedStep)
		{
			// The first frame comes at once, as one frame's time; the later ones keep the pace.
			const double Now = FPlatformTime::Seconds();
			if (Frames > 0 && Now - LastTime < RealTimeFrame)
			{
				FPlatformProcess::Sleep(float(RealTimeFrame - (Now - LastTime)));
			}
			const double After = FPlatformTime::Seconds();
			Delta = Frames > 0 ? After - LastTime : RealTimeFrame;
			LastTime = After;
		}
		else
		{
			FixedClock->Advance(Delta);
		}
		NorvaDemo::TickFrame(Delta);
		++Frames;
	}

	// A captured run ends with what it asked to hear: speech being made, queued or playing is let finish.
	// Speech is made and played in real time, so the wait is paced and bounded (30 s) by the real clock,
	// also with fixed steps: game time would pass in milliseconds while a line is still being made.
	const double WaitStart = FPlatformTime::Seconds();
	LastTime = WaitStart;
	while (NorvaDemo::IsCapturedAudioPending() && FPlatformTime::Seconds() - WaitStart < 30.0)
	{
		// Fixed steps still move the run's clock by whole frames, so fades and countdowns stay the same.
		FPlatformProcess::Sleep(float(bFixedStep ? FixedDeltaTime : RealTimeFrame));
		const double After = FPlatformTime::Seconds();
		double Delta = After - LastTime;
		if (bFixedStep)
		{
			Delta = FixedDeltaTime;
			FixedClock->Advance(Delta);
		}
		LastTime = After;
		NorvaDemo::TickFrame(Delta);
	}

	NorvaDemo::StopGame();
	// A run that asked to end with a status (an unattended run's result) ends with it.
	const TOptional<NorvaCore::FRequestedExit> RequestedExit = NorvaCore::GetRequestedExit();
	const int ExitStatus = RequestedExit.IsSet() ? int(RequestedExit->ReturnCode) : 0;
	Terminal.PrintLine(FString::Printf(TEXT("NorvaSettingsDemo: exited after %d frames"), Frames));
	Terminal.Detach();
	std::fflush(stdout);
	if (Reader && !Reader->IsDone())
	{
		// The reader is still blocked in a read of the terminal; leave without it.
		std::_Exit(ExitStatus);
	}
	return ExitStatus;
}
