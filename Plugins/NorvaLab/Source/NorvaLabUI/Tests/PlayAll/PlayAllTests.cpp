// The unattended run's phase machine in a running showcase with the real guide,
// menus and chapter end screen, an autoplay that reports when told and a clock
// of the test's own: the settling of the start, Escape on a screen that opened
// before play, the chapters through their end screens, each time-out with its
// text, open steps, a relaunch, placement near a tagged actor, the report file
// across runs, and the subsystem's command line, wait for a player and exit.

#include "Dock/DockTestFixture.h"
#include "PlayAll/NorvaLabPlayAll.h"
#include "PlayAll/PlayAllTestTypes.h"

#include "Chapters/NorvaLabChapterEndScreen.h"
#include "Components/SceneComponent.h"
#include "CoreGlobals.h"
#include "GameFramework/Character.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/Pawn.h"
#include "Guide/NorvaLabGameConditions.h"
#include "Look/NorvaLabLookSubsystem.h"
#include "Misc/CommandLine.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

namespace
{
// One call of the run's finished callback. The number of entries in Results shows whether a run
// reported once, twice or not at all.
struct FRunResult
{
	ENorvaLabPlayAllResult Result;
	FString Reason;
};

// Puts a run under the test's control. The clock moves only in Step, the autoplay only records
// calls, and exit codes are collected instead of ending the test process. A test therefore plays
// the autoplay's part itself: it moves the guide and then calls Report.
class FPlayAllRunTest : public FDockTest
{
protected:
	void SetUp() override
	{
		FDockTest::SetUp();
		// Both hooks are set through free functions and capture this fixture, so they outlive the
		// test unless TearDown clears them. The clock is read afresh at each call, so a later
		// change of Clock is seen at once.
		NorvaLabPlayAll::SetClock([this]() { return Clock; });
		NorvaLabPlayAll::SetExitProcess([this](uint8 Code) { ExitCodes.Add(Code); });
	}
	void TearDown() override
	{
		// The run is stopped first, while the hooks and the game it works with still exist.
		if (Run)
		{
			Run->Stop();
			Run.Reset();
		}
		NorvaLabPlayAll::SetClock(nullptr);
		NorvaLabPlayAll::SetExitProcess(nullptr);
		// The exit request and the command line are global to the process; left set, they would
		// carry over into the next test.
		NorvaCore::ResetEngineExitRequest();
		FCommandLine::Set(nullptr);
		FDockTest::TearDown();
	}

	FString ReportPath() const { return Project.GetRoot() + "Saved/Run/Report.txt"; }
	TArray<FString> ReportLines() const
	{
		TArray<FString> Lines;
		// The load result is ignored on purpose: a report that does not exist yet gives no lines,
		// which one test relies on.
		FFileHelper::LoadFileToStringArray(Lines, ReportPath());
		return Lines;
	}
	/** The report without its header lines' dates. */
	TArray<FString> ReportBody() const
	{
		// A run's first line holds the date and time, so it is replaced by a fixed word and whole
		// reports can be compared exactly.
		TArray<FString> Lines;
		for (const FString& Line : ReportLines())
		{
			Lines.Add(Line.StartsWith("Norva showcase unattended run, ") ? FString("<header>") : Line);
		}
		return Lines;
	}

	// Starts a run with the default limits and returns its fake autoplay, which has the run as its
	// outer. Results is not cleared here, so a test that starts several runs resets it in between.
	UPlayAllTestAutoplay* StartRun()
	{
		Run.Reset(NewObject<UNorvaLabPlayAll>());
		UPlayAllTestAutoplay* Fake = NewObject<UPlayAllTestAutoplay>(Run.Get());
		// Set before Start, so that the run has the fake in place from its first tick.
		Run->Autoplay = Fake;
		FNorvaLabPlayAllSettings Settings;
		Settings.ReportPath = ReportPath();
		EXPECT_TRUE(Run->Start(Player(), Settings, FNorvaLabOnPlayAllFinished::CreateLambda([this](ENorvaLabPlayAllResult Result, const FString& Reason) {
			Results.Add({Result, Reason});
		})));
		return Fake;
	}
	/** Frames of the engine loop, the clock moving on by Seconds before each. */
	void Step(int32 Count, double Seconds = 0.1)
	{
		for (int32 Frame = 0; Frame < Count; ++Frame)
		{
			// The clock moves before the tick, so the tick already sees the new time. Clock and
			// frame delta advance by the same amount: Step(5, 0.5) makes 2.5 s of both.
			Clock += Seconds;
			Loop.Tick(float(Seconds));
		}
	}
	/** Frames until the run leaves its start (the autoplay is asked for a chapter), at most Limit. */
	bool StepUntilPlaying(UPlayAllTestAutoplay* Fake, int32 Limit = 200)
	{
		// Also stops when the run ends early, so a failed start returns false quickly. At 0.1 s a
		// frame, 200 frames are 20 s and 400 are 40 s, both well inside the 120 s limit for the
		// start.
		for (int32 Frame = 0; Frame < Limit && Fake->Calls.Num() == 0 && Run->IsRunning(); ++Frame)
		{
			Step(1);
		}
		return Fake->Calls.Num() > 0;
	}
	/** What the real autoplay would make the guide do: every step of the chapter reached in turn. */
	void ReachEveryStep(FName ChapterId, bool bStart)
	{
		// Pass false when the guide has already started the chapter, as the end screen does;
		// starting it again here would hide whether that worked.
		if (bStart)
		{
			ASSERT_TRUE(Guide()->StartChapter(ChapterId, Player(), true));
		}
		// The id check ends the loop when the guide moves on to another chapter, and the guard
		// ends it when a step refuses to advance.
		for (int32 Guard = 0; Guard < 20 && Guide()->GetActiveChapter() && Guide()->GetActiveChapter()->ChapterId == ChapterId; ++Guard)
		{
			UNorvaLabGuideStep* Active = Guide()->GetActiveStep();
			ASSERT_TRUE(Active && Active->Condition);
			Active->Condition->MarkReached();
			// Eight frames, 0.8 s, give the guide time to go on to the next step before the loop
			// asks for it.
			Step(8);
		}
	}
	UNorvaLabGuideChapter* MakeChapter(FName Id, const TCHAR* Title, int32 Steps)
	{
		UNorvaLabGuideChapter* Chapter = NewObject<UNorvaLabGuideChapter>();
		// The chapter has no owner that would keep it, so the fixture holds it against garbage
		// collection; its steps and conditions live through it.
		Kept.Emplace(Chapter);
		Chapter->ChapterId = Id;
		Chapter->Title = FText::FromString(Title);
		for (int32 Index = 0; Index < Steps; ++Index)
		{
			UNorvaLabGuideStep* Made = NewObject<UNorvaLabGuideStep>(Chapter);
			// The line is the title with a number counted from 1, such as "Second 1.".
			Made->Line = FText::FromString(FString::Printf(TEXT("%s %d."), Title, Index + 1));
			Made->Condition = NewObject<UMenuTestCondition>(Made);
			Chapter->Steps.Add(Made);
		}
		return Chapter;
	}
	// Null unless the end screen is on top, so it also tells whether the screen shows.
	UNorvaLabChapterEndScreen* EndScreen() const { return Cast<UNorvaLabChapterEndScreen>(Stack()->GetTopScreen()); }

	double Clock = 1000.0;
	TStrongObjectPtr<UNorvaLabPlayAll> Run;
	TArray<FRunResult> Results;
	TArray<uint8> ExitCodes;
};

// Thirty settled ticks in a row are needed before a chapter is asked for. The test breaks the row
// at 20, sees the count fall to 0, and then checks both sides of the limit: nothing after 29, the
// first call after 30.
TEST_F(FPlayAllRunTest, TheStartCountsAfterThirtySettledTicksAndOneUnsettledTickStartsAgain)
{
	StartInPlay();
	UPlayAllTestAutoplay* Fake = StartRun();
	EXPECT_EQ(Run->Phase, ENorvaLabPlayAllPhase::StartOfGame);
	EXPECT_EQ(ReportLines().Num(), 1);
	EXPECT_TRUE(ReportLines()[0].StartsWith("Norva showcase unattended run, 20")) << *ReportLines()[0];

	// The first ticks after the start may not be settled, so the count is awaited instead of
	// assumed; 100 frames bound the wait.
	for (int32 Frame = 0; Frame < 100 && Run->SettleTicks < 20; ++Frame)
	{
		Step(1);
	}
	ASSERT_EQ(Run->SettleTicks, 20);
	// The pawn leaves the ground for one tick: the count starts again.
	UCharacterMovementComponent* Movement = Cast<ACharacter>(Controller()->GetPawn())->GetCharacterMovement();
	Movement->SetMovementMode(MOVE_Flying);
	Step(1);
	EXPECT_EQ(Run->SettleTicks, 0);
	Movement->SetMovementMode(MOVE_Walking);
	Step(29);
	EXPECT_EQ(Run->SettleTicks, 29);
	EXPECT_TRUE(Fake->Calls.IsEmpty());
	Step(1);
	EXPECT_EQ(Fake->Calls, TArray<FString>{"PlayChapter Tour gamepad=0 stop=-1"}) << "the first chapter, keyboard scripts, every step";
	EXPECT_EQ(Run->Phase, ENorvaLabPlayAllPhase::PlayingChapter);
	EXPECT_EQ(Run->CurrentChapterId, FName("Tour"));
}

TEST_F(FPlayAllRunTest, AStartOnTheMenuCameraGoesIntoPlayBeforeTheFirstChapter)
{
	// The test starts the game itself instead of using StartInPlay, because it needs the hub still
	// open on the menu camera.
	FMenuTestLog::Get().Chapters = {MakeChapter("Tour", TEXT("Tour"), 1)};
	RegisterTwo();
	ASSERT_TRUE(Start());
	Frames(1);
	ASSERT_TRUE(Controller()->IsInMenu());
	ASSERT_EQ(OpenScreens(), TArray<FString>{"NorvaLabHub"});
	UPlayAllTestAutoplay* Fake = StartRun();
	ASSERT_TRUE(StepUntilPlaying(Fake, 400)) << "top screen " << (Stack()->GetTopScreen() ? *Stack()->GetTopScreen()->GetClass()->GetName() : "none");
	EXPECT_FALSE(Controller()->IsInMenu());
	EXPECT_TRUE(OpenScreens().IsEmpty());
	// The exact list also proves that the way into play was taken once: a second attempt would add
	// a line.
	EXPECT_EQ(ReportBody(), (TArray<FString>{"<header>", "Start: Explore from NorvaLabHub on the menu camera"}));
}

TEST_F(FPlayAllRunTest, AStartMenuLeftOverPlayIsLeftIntoPlayBeforeTheFirstChapter)
{
	// The main-menu level opens the start menu over play, not on the menu camera.
	StartInPlay();
	ASSERT_TRUE(Menus()->OpenMainMenu(nullptr, false, true));
	// This sets the case apart from the one before: a menu is open but the menu camera is not in
	// use, so the report line ends after the screen's name.
	ASSERT_FALSE(Controller()->IsInMenu());
	UPlayAllTestAutoplay* Fake = StartRun();
	ASSERT_TRUE(StepUntilPlaying(Fake, 400)) << "top screen " << (Stack()->GetTopScreen() ? *Stack()->GetTopScreen()->GetClass()->GetName() : "none");
	EXPECT_TRUE(OpenScreens().IsEmpty());
	EXPECT_EQ(ReportBody(), (TArray<FString>{"<header>", "Start: Explore from NorvaLabMainMenu"}));
}

TEST_F(FPlayAllRunTest, ChaptersArePlayedThroughTheirEndScreensUntilTheLastOneShows)
{
	// The extra chapter has to be in place before the game starts, as the guide's chapters come
	// from that start.
	MoreChapters = {MakeChapter("Second", TEXT("Second"), 2)};
	StartInPlay();
	UPlayAllTestAutoplay* Fake = StartRun();
	ASSERT_TRUE(StepUntilPlaying(Fake));

	// The fake autoplay only noted the request, so the test starts Tour itself and takes the guide
	// through it before reporting success.
	ReachEveryStep("Tour", true);
	Fake->Report(true, FString());
	EXPECT_EQ(Run->Phase, ENorvaLabPlayAllPhase::WaitingForEndDialog);
	EXPECT_EQ(Run->NextChapterId, FName("Second"));
	// The end screen shows, the run presses Enter on it and the guide starts the next chapter.
	for (int32 Frame = 0; Frame < 100 && Fake->Calls.Num() < 2; ++Frame)
	{
		Step(1);
	}
	ASSERT_EQ(Fake->Calls.Num(), 2) << "top screen " << (Stack()->GetTopScreen() ? *Stack()->GetTopScreen()->GetClass()->GetName() : "none");
	// The end screen's Next has already started Second in the guide, so the run asks for the
	// active chapter to be played. PlayChapter would start it a second time.
	EXPECT_EQ(Fake->Calls[1], "PlayActiveChapter gamepad=0");
	EXPECT_EQ(Run->CurrentChapterId, FName("Second"));
	EXPECT_EQ(Run->Phase, ENorvaLabPlayAllPhase::PlayingChapter);

	ReachEveryStep("Second", false);
	Fake->Report(true, FString());
	// After the last chapter the run passes once the end screen shows, so a few frames are needed
	// after the report.
	for (int32 Frame = 0; Frame < 100 && Results.IsEmpty(); ++Frame)
	{
		Step(1);
	}
	ASSERT_EQ(Results.Num(), 1);
	EXPECT_EQ(Results[0].Result, ENorvaLabPlayAllResult::Passed);
	EXPECT_EQ(Results[0].Reason, "2 chapter(s) played in this start, the last end dialog shows");
	EXPECT_NE(EndScreen(), nullptr);
	const TArray<FString> Lines = ReportBody();
	ASSERT_EQ(Lines.Num(), 4) << *FString::Join(Lines, TEXT("\n"));
	EXPECT_EQ(Lines[0], "<header>");
	// The duration varies, so the start and end of the line are checked around it.
	EXPECT_TRUE(Lines[1].StartsWith("Chapter 1, Tour (Tour): done in ")) << *Lines[1];
	EXPECT_TRUE(Lines[1].EndsWith(" s, 3 step(s) done")) << *Lines[1];
	EXPECT_TRUE(Lines[2].StartsWith("Chapter 2, Second (Second): done in ")) << *Lines[2];
	EXPECT_EQ(Lines[3], "Result: passed, 2 chapter(s) played in this start, the last end dialog shows");
	EXPECT_FALSE(Run->IsRunning());
	EXPECT_GE(Fake->Stops, 1) << "the autoplay is stopped at the end";

	// Finished once: nothing more is written or told.
	Run->Finish(ENorvaLabPlayAllResult::Failed, "again");
	EXPECT_EQ(ReportLines().Num(), 4);
	EXPECT_EQ(Results.Num(), 1);
}

// The phases are set by hand instead of being played up to, so each limit can be tested alone.
// Nothing in the game fulfils the wait, which leaves the limit as the way out.
TEST_F(FPlayAllRunTest, EachWaitEndsTimedOutWithWhatItWaitedForAndTheState)
{
	MoreChapters = {MakeChapter("Second", TEXT("Second"), 1)};
	StartInPlay();
	struct FCase
	{
		ENorvaLabPlayAllPhase Phase;
		double Seconds;
		const char* Reason;
	};
	const FCase Cases[] = {
		{ENorvaLabPlayAllPhase::PlayingChapter, 900.0, "Chapter 1, Tour (Tour) did not end within 900 s; top screen none, focus on "},
		{ENorvaLabPlayAllPhase::WaitingForEndDialog, 120.0, "the end dialog of Chapter 1, Tour (Tour) did not show within 120 s; top screen none, focus on "},
		{ENorvaLabPlayAllPhase::WaitingForDefaults, 120.0, "Back to Defaults did not set the look back within 120 s; top screen none, focus on "},
		{ENorvaLabPlayAllPhase::WaitingForNextChapter, 120.0, "Next did not start Chapter 2, Second (Second) within 120 s; top screen none, focus on "},
	};
	for (const FCase& Case : Cases)
	{
		Results.Reset();
		StartRun();
		Run->Phase = Case.Phase;
		Run->CurrentChapterId = "Tour";
		Run->NextChapterId = "Second";
		// The phase's time counts from here; without this line it would count from an earlier
		// phase.
		Run->PhaseStartSeconds = Clock;
		// Both sides of the limit are tried: for 900 s the run is checked at 899.5 and at 900.5,
		// for 120 s at 119.5 and at 120.5.
		Step(1, Case.Seconds - 0.5);
		EXPECT_TRUE(Run->IsRunning()) << Case.Reason << ": not before the limit";
		Step(1, 1.0);
		ASSERT_EQ(Results.Num(), 1) << Case.Reason;
		EXPECT_EQ(Results[0].Result, ENorvaLabPlayAllResult::TimedOut);
		// What has the focus is not fixed by the test, so the reason is compared up to that point
		// and again from the guide's state on.
		EXPECT_TRUE(Results[0].Reason.StartsWith(Case.Reason)) << *Results[0].Reason;
		EXPECT_TRUE(Results[0].Reason.EndsWith(", the guide runs no chapter")) << *Results[0].Reason;
		EXPECT_EQ(ReportLines().Last(), "Result: timed out, " + Results[0].Reason);
	}
	// These codes are what a calling script sees, so a time-out can be told from a failure.
	EXPECT_EQ(NorvaLabPlayAll::GetExitCode(ENorvaLabPlayAllResult::Passed), 0);
	EXPECT_EQ(NorvaLabPlayAll::GetExitCode(ENorvaLabPlayAllResult::Failed), 1);
	EXPECT_EQ(NorvaLabPlayAll::GetExitCode(ENorvaLabPlayAllResult::TimedOut), 2);
}

TEST_F(FPlayAllRunTest, AScreenOpenBeforePlayGetsEscapeEveryThreeSecondsWhileTheStartLimitRuns)
{
	// A first-launch flow that never ends keeps the menus' start-up open, with its screen on top.
	FMenuTestLog::Get().Flows.Add("Alpha");
	StartInPlay();
	ASSERT_FALSE(Menus()->IsStartupDone());
	// Its HandleBack claims the key without closing, so Escape can be sent again and again while
	// the screen stays on top.
	UPlayAllTestBlockingScreen* Blocking = Cast<UPlayAllTestBlockingScreen>(Stack()->PushScreen(UPlayAllTestBlockingScreen::StaticClass()));
	ASSERT_NE(Blocking, nullptr);
	StartRun();
	const auto BackLines = [this]() {
		int32 Count = 0;
		for (const FString& Line : ReportLines())
		{
			// Counts report lines by their beginning, as the focus named after it can differ.
			Count += Line.StartsWith("Start: Back on PlayAllTestBlockingScreen, which opened before play (focus was on ") ? 1 : 0;
		}
		return Count;
	};
	Step(5, 0.5); // 2.5 s
	EXPECT_EQ(BackLines(), 0) << "not before the screen has been seen for 3 s";
	Step(2, 0.5); // 3.5 s
	EXPECT_EQ(BackLines(), 1);
	Step(40, 0.1); // 7.5 s: the keys were pressed in between
	// The second Escape falls due 3 s after the first and the third after a further 3 s, which is
	// later than 7.5 s, so exactly two lines are expected.
	EXPECT_EQ(BackLines(), 2);
	EXPECT_GE(Blocking->Backs, 1) << "Escape reached the screen";
	EXPECT_TRUE(Run->IsRunning());

	// The start limit does not wait for the screen.
	Step(120, 1.0);
	ASSERT_EQ(Results.Num(), 1);
	EXPECT_EQ(Results[0].Result, ENorvaLabPlayAllResult::TimedOut);
	EXPECT_TRUE(Results[0].Reason.StartsWith("the start of the game did not end within 120 s; top screen PlayAllTestBlockingScreen, focus on "))
		<< *Results[0].Reason;
}

// Four runs share one game and differ in how the chapter ends: steps left open, stopped by the
// autoplay, refused by it, and all steps skipped. The first three fail with their own reason; the
// last one goes on.
TEST_F(FPlayAllRunTest, ChapterEndsFailTheRunWithTheirReasons)
{
	StartInPlay();
	// Open steps after the chapter's end.
	UPlayAllTestAutoplay* Fake = StartRun();
	ASSERT_TRUE(StepUntilPlaying(Fake));
	ASSERT_TRUE(Guide()->StartChapter("Tour", Player(), true));
	// Skipping step 1 and reporting the end leaves steps 2 and 3 open. The reason names those two
	// and not the skipped one.
	Guide()->SkipStep();
	Fake->Report(true, FString());
	ASSERT_EQ(Results.Num(), 1);
	EXPECT_EQ(Results[0].Result, ENorvaLabPlayAllResult::Failed);
	EXPECT_EQ(Results[0].Reason, "Chapter 1, Tour (Tour) ended with steps neither done nor skipped: 2 \"Step 2.\", 3 \"Step 3.\"");

	// A stopped chapter, with the autoplay's reason.
	Results.Reset();
	Fake = StartRun();
	ASSERT_TRUE(StepUntilPlaying(Fake));
	Fake->Report(false, "step 1 did not end");
	ASSERT_EQ(Results.Num(), 1);
	EXPECT_EQ(Results[0].Reason, "Chapter 1, Tour (Tour) stopped: step 1 did not end");

	// A chapter the autoplay refuses.
	Results.Reset();
	// The first run left Tour active in the guide; stopping it lets the next run ask for the
	// chapter from the beginning.
	Guide()->StopChapter();
	Run.Reset(NewObject<UNorvaLabPlayAll>());
	Fake = NewObject<UPlayAllTestAutoplay>(Run.Get());
	// The setup of StartRun is repeated here so that the autoplay refuses from before the run
	// starts.
	Fake->bAccept = false;
	Run->Autoplay = Fake;
	FNorvaLabPlayAllSettings Settings;
	Settings.ReportPath = ReportPath();
	ASSERT_TRUE(Run->Start(Player(), Settings, FNorvaLabOnPlayAllFinished::CreateLambda([this](ENorvaLabPlayAllResult Result, const FString& Reason) {
		Results.Add({Result, Reason});
	})));
	// True even for a refusal, because the fake notes the call before it answers.
	ASSERT_TRUE(StepUntilPlaying(Fake));
	ASSERT_EQ(Results.Num(), 1);
	EXPECT_EQ(Results[0].Reason, "Chapter 1, Tour (Tour) did not start");

	// Every step skipped: the chapter passes with none done and the skipped list.
	Results.Reset();
	Fake = StartRun();
	ASSERT_TRUE(StepUntilPlaying(Fake));
	ASSERT_TRUE(Guide()->StartChapter("Tour", Player(), true));
	for (int32 Index = 0; Index < 3; ++Index)
	{
		Guide()->SkipStep();
		Step(8);
	}
	Fake->Report(true, FString());
	// Skipped steps do not count as open, so the chapter is done and the run goes on to wait for
	// the end dialog without a result.
	EXPECT_TRUE(Results.IsEmpty());
	EXPECT_TRUE(ReportLines().Last().StartsWith("Chapter 1, Tour (Tour): done in ")) << *ReportLines().Last();
	EXPECT_TRUE(ReportLines().Last().EndsWith(" s, 0 step(s) done, skipped by the build: 1 \"Step 1.\", 2 \"Step 2.\", 3 \"Step 3.\"")) << *ReportLines().Last();
}

// The same exit request is sent twice. Without a pending relaunch it fails the run; after a
// relaunch step has started it ends the run silently, because the next start of the program
// carries on.
TEST_F(FPlayAllRunTest, TheEndOfTheGameFailsTheRunUnlessARelaunchStepEndsIt)
{
	UNorvaLabGuideChapter* Relaunch = MakeChapter("Relaunch", TEXT("Relaunch"), 2);
	Relaunch->Steps[1]->Condition = NewObject<UPlayAllTestRelaunchCondition>(Relaunch->Steps[1]);
	MoreChapters = {Relaunch};
	StartInPlay();

	StartRun();
	RequestEngineExit(TEXT("test"));
	// The run is ticked directly, so it sees the exit request without the engine loop acting on
	// it.
	Run->Tick(0.f);
	ASSERT_EQ(Results.Num(), 1);
	EXPECT_EQ(Results[0].Reason, "the game ended before the run did");
	// The request stays set until it is reset, and the next run would fail on its first tick.
	NorvaCore::ResetEngineExitRequest();

	Results.Reset();
	UPlayAllTestAutoplay* Fake = StartRun();
	// Step indices count from 0 while the report counts from 1, so index 1 appears as step 2.
	Run->HandleStepStarted(Relaunch, 1);
	EXPECT_TRUE(Run->bRelaunchPending);
	EXPECT_EQ(ReportLines().Last(), "Relaunch: Chapter 2, Relaunch (Relaunch), step 2 ends the game; the next start goes on from there");
	const int32 LinesBefore = ReportLines().Num();
	RequestEngineExit(TEXT("test"));
	// A quitting game also stops the chapter, so the autoplay reports a failure. With a relaunch
	// pending this must not become the run's result.
	Fake->Report(false, "the chapter stopped");
	Run->Tick(0.f);
	EXPECT_FALSE(Run->IsRunning());
	EXPECT_TRUE(Results.IsEmpty()) << "no result for this start";
	// A result line here would close the report although the run goes on in the next start.
	EXPECT_EQ(ReportLines().Num(), LinesBefore);
}

TEST_F(FPlayAllRunTest, TheStartAfterARelaunchGoesOnWithoutAnnouncingTheRelaunchAgain)
{
	UNorvaLabGuideChapter* Relaunch = MakeChapter("Relaunch", TEXT("Relaunch"), 3);
	// The real relaunch condition is used here, since the test goes through an actual end and new
	// start of the game.
	Relaunch->Steps[1]->Condition = NewObject<UNorvaLabRelaunchCondition>(Relaunch->Steps[1]);
	MoreChapters = {Relaunch};
	StartInPlay();
	UPlayAllTestAutoplay* Fake = StartRun();
	ASSERT_TRUE(StepUntilPlaying(Fake));
	ASSERT_TRUE(Guide()->StartChapter("Relaunch", Player(), true));
	// Reaching step 1 moves the guide to the relaunch step, so the run learns of it from the guide
	// and not from a direct call as in the test before.
	Guide()->GetActiveStep()->Condition->MarkReached();
	ASSERT_EQ(Guide()->GetActiveStepIndex(), 1);
	ASSERT_TRUE(Run->bRelaunchPending);
	RequestEngineExit(TEXT("the relaunch step quits"));
	Run->Tick(0.f);
	ASSERT_FALSE(Run->IsRunning());
	NorvaCore::ResetEngineExitRequest();
	// Ends the first game completely, so that the Start below stands for a new launch that knows
	// only what was saved.
	Loop.Exit();

	// The program started again: the run begins before the menus resume the step that waited.
	ASSERT_TRUE(Start());
	Fake = StartRun();
	ASSERT_TRUE(StepUntilPlaying(Fake));
	EXPECT_EQ(Fake->Calls, TArray<FString>{"PlayActiveChapter gamepad=0"});
	// Index 2 is the third step: the relaunch step counts as done once the program is back.
	EXPECT_EQ(Guide()->GetActiveStepIndex(), 2) << "the relaunch step is done";
	EXPECT_EQ(ReportBody(), (TArray<FString>{"<header>", "Relaunch: Chapter 2, Relaunch (Relaunch), step 2 ends the game; the next start goes on from there",
								"<header>", "Going on with Chapter 2, Relaunch (Relaunch) at step 3"}))
		<< "the relaunch is written once, by the start it ended:\n" << *FString::Join(ReportLines(), TEXT("\n"));
	// No relaunch is expected any more: an end of the game fails the run.
	RequestEngineExit(TEXT("test"));
	// The pending relaunch belonged to the start it ended. If it were still set, a real early exit
	// would be taken for another relaunch and end without a result.
	Run->Tick(0.f);
	ASSERT_EQ(Results.Num(), 1);
	EXPECT_EQ(Results[0].Reason, "the game ended before the run did");
}

// One unit is a centimetre, so the 10 m limit is 1000 units. Near lies 900 away and is left to the
// scripts; Far lies 1500 along x and 800 along y, which is 1700 units or 17 m, so the player is
// placed there.
TEST_F(FPlayAllRunTest, ANearActorStepPlacesThePlayerOnlyBeyondTenMetresAndLaterStepsTurnTheView)
{
	StartInPlay();
	APawn* Pawn = Controller()->GetPawn();
	ASSERT_NE(Pawn, nullptr);
	UWorld* World = Pawn->GetWorld();
	const auto SpawnTagged = [World](FName Tag, const FVector& Location, double Yaw) {
		AActor* Actor = World->SpawnActor<AActor>(AActor::StaticClass());
		// A plain AActor has no root component, and without one it could not take a location or
		// rotation.
		Actor->SetRootComponent(NewObject<USceneComponent>(Actor));
		Actor->SetActorLocation(Location);
		Actor->SetActorRotation(FRotator(0.0, Yaw, 0.0));
		Actor->Tags.Add(Tag);
		return Actor;
	};
	const FVector Start = Pawn->GetActorLocation();
	SpawnTagged("Near", Start + FVector(900.0, 0.0, 0.0), 0.0);
	AActor* Far = SpawnTagged("Far", Start + FVector(1500.0, 800.0, 0.0), 90.0);
	// 500 units from Far along +y, the direction a yaw of 90 looks in.
	SpawnTagged("Lamp", Start + FVector(1500.0, 1300.0, 0.0), 0.0);

	UNorvaLabGuideChapter* Chapter = MakeChapter("Walk", TEXT("Walk"), 3);
	UNorvaLabNearActorCondition* Near = NewObject<UNorvaLabNearActorCondition>(Chapter->Steps[0]);
	Near->ActorTag = "Near";
	Chapter->Steps[0]->Condition = Near;
	UNorvaLabNearActorCondition* Beyond = NewObject<UNorvaLabNearActorCondition>(Chapter->Steps[1]);
	Beyond->ActorTag = "Far";
	Chapter->Steps[1]->Condition = Beyond;
	UNorvaLabActorTarget* Lamp = NewObject<UNorvaLabActorTarget>(Chapter->Steps[2]);
	Lamp->ActorTag = "Lamp";
	Lamp->Label = INVTEXT("the lamp");
	Chapter->Steps[2]->Target = Lamp;

	StartRun();
	const int32 Lines = ReportLines().Num();
	Run->HandleStepStarted(Chapter, 0);
	EXPECT_EQ(ReportLines().Num(), Lines) << "within 10 m: the scripts walk";
	EXPECT_TRUE(Pawn->GetActorLocation().Equals(Start, 0.01));

	Run->HandleStepStarted(Chapter, 1);
	// The pawn's location is the middle of its body, so it is raised by half its height, and by 10
	// more to keep it clear of the ground.
	const FVector Placed = Far->GetActorLocation() + FVector(0.0, 0.0, Pawn->GetDefaultHalfHeight() + 10.0);
	EXPECT_TRUE(Pawn->GetActorLocation().Equals(Placed, 0.5)) << *Pawn->GetActorLocation().ToString();
	EXPECT_NEAR(Controller()->GetControlRotation().Pitch, -35.0, 0.01);
	// The yaw is that of the tagged actor, which was spawned at 90; the actor's rotation therefore
	// decides where the player looks.
	EXPECT_NEAR(Controller()->GetControlRotation().Yaw, 90.0, 0.01);
	// Remembering the chapter is what lets its later steps turn the view.
	EXPECT_EQ(Run->PlacedChapterId, FName("Walk"));
	EXPECT_EQ(ReportLines().Last(), "Walk, step 2: the player stands at Far (the scripts walk only a few metres)") << "an unknown chapter is named by its id";

	// The next step of that chapter turns the view to its object, 5 m further along +y.
	Run->HandleStepStarted(Chapter, 2);
	EXPECT_NEAR(Controller()->GetControlRotation().Yaw, 90.0, 0.5);
	EXPECT_LT(Controller()->GetControlRotation().Pitch, -5.0) << "the lamp lies below the eyes";
	// The lamp is 5 m away on the level, and the height of the eyes adds a little, so the text
	// must begin with "5." while the decimals are left open.
	EXPECT_TRUE(ReportLines().Last().StartsWith("Walk, step 3: the view turns to the lamp, 5.")) << *ReportLines().Last();
	EXPECT_TRUE(ReportLines().Last().EndsWith(" m from the eyes")) << *ReportLines().Last();
}

// Covers the report file and where its path comes from. Runs append, so a first run's lines are
// still there after the second starts, with a new header marking where each begins.
TEST_F(FPlayAllRunTest, TheReportKeepsEarlierRunsAndGoesToTheSavedFolderWithoutAPath)
{
	StartInPlay();
	UNorvaLabPlayAll::AppendReportLine(ReportPath(), "an earlier run's line");
	StartRun();
	Run->Finish(ENorvaLabPlayAllResult::Failed, "first");
	StartRun();
	EXPECT_EQ(ReportBody(), (TArray<FString>{"an earlier run's line", "<header>", "Result: failed, first", "<header>"}));
	FString Bytes;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Bytes, ReportPath()));
	EXPECT_TRUE(Bytes.StartsWith("an earlier run's line\r\nNorva showcase unattended run, ")) << "CR LF, no byte-order mark";

	EXPECT_EQ(UNorvaLabPlayAll::ResolveReportPath("/tmp/elsewhere/Report.txt"), "/tmp/elsewhere/Report.txt");
	// An empty path means the default file in the project's saved folder, made absolute.
	EXPECT_EQ(UNorvaLabPlayAll::ResolveReportPath(FString()), FPaths::ConvertRelativePathToFull(FPaths::ProjectSavedDir() + "NorvaLabPlayAll.txt"));

	struct FCase
	{
		const char* CommandLine;
		bool bSwitch;
		FString Path;
	};
	// The switch is matched without regard to case, a relative path is resolved against the base
	// folder, and the value ends at the next space. An empty value counts as no path, and the
	// report option without the switch leaves the settings untouched.
	const FCase Cases[] = {
		{"-NorvaLabPlayAll", true, ""},
		{"-norvalabplayall -NorvaLabPlayAllReport=Reports/Tour.txt", true, FPaths::ConvertRelativePathToFull(FPaths::BaseDir(), "Reports/Tour.txt")},
		{"-NorvaLabPlayAll -NorvaLabPlayAllReport=/tmp/Tour.txt -Other", true, "/tmp/Tour.txt"},
		{"-NorvaLabPlayAll -NorvaLabPlayAllReport=", true, ""},
		{"-NorvaLabPlayAllReport=/tmp/Tour.txt", false, ""},
		{"", false, ""},
	};
	for (const FCase& Case : Cases)
	{
		FCommandLine::Set(Case.CommandLine);
		// New settings for each case, so a path read from one command line cannot show up in the
		// next.
		FNorvaLabPlayAllSettings Settings;
		EXPECT_EQ(UNorvaLabPlayAllSubsystem::ReadCommandLine(Settings), Case.bSwitch) << Case.CommandLine;
		EXPECT_EQ(Settings.ReportPath, Case.Path) << Case.CommandLine;
		EXPECT_EQ(Settings.WaitLimitSeconds, 120.0);
		EXPECT_EQ(Settings.ChapterLimitSeconds, 900.0);
	}
}

TEST_F(FPlayAllRunTest, TheSubsystemStartsTheRunForTheFirstPlayerAndEndsTheProcessWithTheResultsCode)
{
	// The command line has to be set before the game starts, because it decides whether the
	// subsystem is created at all.
	FCommandLine::Set(*("-NorvaLabPlayAll -NorvaLabPlayAllReport=" + ReportPath()));
	StartInPlay();
	UNorvaLabPlayAllSubsystem* Subsystem = Loop.GetGameInstance()->GetSubsystem<UNorvaLabPlayAllSubsystem>();
	ASSERT_NE(Subsystem, nullptr);
	ASSERT_NE(Subsystem->Run, nullptr) << "started on the first frame with a player, its controller and Slate";
	EXPECT_TRUE(Subsystem->Run->IsRunning());
	EXPECT_EQ(Subsystem->Run->Settings.ReportPath, ReportPath());
	EXPECT_EQ(ReportLines().Num(), 1);
	// The run's callback belongs to the subsystem here, not to the fixture, so the outcome is read
	// from ExitCodes, where code 2 stands for the time-out.
	Subsystem->Run->Finish(ENorvaLabPlayAllResult::TimedOut, "a limit passed");
	EXPECT_EQ(ExitCodes, TArray<uint8>{2});
	EXPECT_EQ(ReportLines().Last(), "Result: timed out, a limit passed");
}

// The report option by itself does not ask for a run, so the game instance has no such subsystem.
TEST_F(FPlayAllRunTest, WithoutTheSwitchThereIsNoSubsystem)
{
	FCommandLine::Set("-NorvaLabPlayAllReport=/tmp/Tour.txt");
	StartInPlay();
	EXPECT_EQ(Loop.GetGameInstance()->GetSubsystem<UNorvaLabPlayAllSubsystem>(), nullptr);
}

// Without a player no run can be made, so the subsystem keeps the time limit itself. It writes the
// result line directly, which is why the report has no header line.
TEST_F(FPlayAllRunTest, AGameWithoutAPlayerToDriveEndsTimedOutAfterTheWaitLimit)
{
	FCommandLine::Set(*("-NorvaLabPlayAll -NorvaLabPlayAllReport=" + ReportPath()));
	Register(UMenuTestProductAlpha::StaticClass());
	ASSERT_TRUE(Start());
	UNorvaLabPlayAllSubsystem* Subsystem = Loop.GetGameInstance()->GetSubsystem<UNorvaLabPlayAllSubsystem>();
	ASSERT_NE(Subsystem, nullptr);
	// The player goes before the first frame: there is nobody to drive.
	ASSERT_TRUE(Loop.GetGameInstance()->RemoveLocalPlayer(Player()));
	// The wait is made to begin at the test's clock, so the steps below land at 119 s, just inside
	// the limit, and at 121 s, just past it.
	Subsystem->WaitStartSeconds = Clock;
	Step(1, 119.0);
	EXPECT_TRUE(ExitCodes.IsEmpty());
	EXPECT_TRUE(ReportLines().IsEmpty());
	Step(1, 2.0);
	EXPECT_EQ(ExitCodes, TArray<uint8>{2});
	EXPECT_EQ(ReportLines(), TArray<FString>{"Result: timed out, the game had no player to drive within 120 s; the first local player was missing"});
	EXPECT_EQ(Subsystem->Run, nullptr);
	// Later frames are still past the limit, so the subsystem must remember that it has already
	// asked for the exit.
	Step(3, 1.0);
	EXPECT_EQ(ExitCodes.Num(), 1) << "the wait ends once";
}
} // namespace
