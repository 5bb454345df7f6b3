/*
 * Drives the guide subsystem from outside, as a player, a product and the engine would, and checks
 * what it announces, saves and resumes. Each test starts an engine loop with a save system in
 * memory and a clock moved by hand, offers chapters through a registered product, and then moves
 * steps on by marking their conditions reached or by calling the guide. Results are read from
 * three places: the guide's own getters, the order of broadcasts gathered as strings, and the save
 * slot loaded afresh. The product and its conditions take part through a shared log, which has to
 * be reset around each test because it outlives the engine.
 */
#include "Guide/NorvaLabGuideSubsystem.h"

#include "Events/NorvaLabEventSubsystem.h"
#include "Guide/NorvaLabGuideChapter.h"
#include "Guide/NorvaLabGuideSave.h"
#include "Guide/NorvaLabGuideStep.h"
#include "NorvaLabGuideTestTypes.h"
#include "Products/NorvaLabProductSubsystem.h"

#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "EngineLoop.h"
#include "HAL/PlatformTime.h"
#include "Kismet/GameplayStatics.h"
#include "PlatformFeatures/SaveGameSystem.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

// Owns all that must survive a relaunch: the clock, the save system and the chapters stay in the
// fixture while the engine loop and the guide are replaced. The save system is lent to the
// platform module as a bare pointer, so it has to be taken back before the fixture dies.
class NorvaLabGuideSubsystemTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The log is reached through a static accessor, so chapters or starts left from another
		// test would show up here without this reset.
		FNorvaLabGuideTestLog::Get() = FNorvaLabGuideTestLog();
		// Set before the engine starts, so that loads and saves go to memory from the first one on
		// and GetSaveCount sees each write.
		IPlatformFeaturesModule::Get().SetSaveGameSystem(&Saves);
		StartEngine();
	}
	void TearDown() override
	{
		// The registration does not end with the engine: Relaunch depends on it still being there
		// after Loop.Exit. It therefore has to be removed by hand, or the next test would begin
		// with a product.
		NorvaLab::UnregisterProduct(UNorvaLabGuideTestProduct::StaticClass());
		Loop.Exit();
		// Comes after Loop.Exit, so the closing engine still finds the memory save system, and
		// before Saves is destroyed.
		IPlatformFeaturesModule::Get().SetSaveGameSystem(nullptr);
		FNorvaLabGuideTestLog::Get() = FNorvaLabGuideTestLog();
	}

	// Used for the first start and for each relaunch. Guide and Player are fetched again and the
	// listeners bound again, since those of the earlier engine belong to objects that are gone. A
	// copy of either pointer taken before a relaunch must not be used after it.
	void StartEngine()
	{
		ASSERT_TRUE(Loop.Init());
		Guide = UNorvaLabGuideSubsystem::Get(Loop.GetGameInstance());
		ASSERT_TRUE(Guide);
		Player = Loop.GetFirstLocalPlayer();
		Guide->OnChanged.AddLambda([this] { Calls.Add("Changed"); });
		// Step is the zero-based index, so "Started A 1" is the step that captions and status
		// texts call step 2.
		Guide->OnStepStarted.AddLambda([this](UNorvaLabGuideChapter* Chapter, int32 Step) {
			Calls.Add(FString::Printf(TEXT("Started %s %d"), *Chapter->ChapterId.ToString(), Step));
		});
		Guide->OnStepDone.AddLambda([this](UNorvaLabGuideChapter* Chapter, int32 Step) {
			Calls.Add(FString::Printf(TEXT("Done %s %d"), *Chapter->ChapterId.ToString(), Step));
		});
		Guide->OnHintDue.AddLambda([this] { Calls.Add("Hint"); });
		Guide->OnChapterFinished.AddLambda([this](const FNorvaLabChapterSummary& Summary) {
			Calls.Add(FString::Printf(TEXT("Finished %s"), *Summary.ChapterId.ToString()));
			// Relaunch and Offer clear Calls but not Summaries, so its count covers the whole
			// test.
			Summaries.Add(Summary);
		});
	}

	/** The program is closed and started again: the guide comes back from its save alone. */
	void Relaunch()
	{
		// The engine closes before Calls is cleared, so anything announced while closing is
		// dropped and Calls holds only what the new run announces. Conditions are the same objects
		// in both runs, so their Begins and Ends counters go on counting.
		Loop.Exit();
		Calls.Reset();
		StartEngine();
	}

	/** A chapter whose steps have the lines "Step 1." ... and a hand-reached condition each. */
	template <class TChapter = UNorvaLabGuideChapter>
	TChapter* MakeChapter(FName Id, int32 StepCount)
	{
		TChapter* Chapter = NewObject<TChapter>();
		// The tests hold bare pointers to chapters across frames and relaunches; this strong
		// reference keeps garbage collection from taking the chapter away.
		Kept.Emplace(Chapter);
		Chapter->ChapterId = Id;
		Chapter->Title = FText::FromName(Id);
		Chapter->Duration = INVTEXT("About 5 min");
		// A count of 0 is allowed and gives a chapter without steps, which the guide refuses to
		// start.
		for (int32 Index = 0; Index < StepCount; ++Index)
		{
			UNorvaLabGuideStep* Step = NewObject<UNorvaLabGuideStep>(Chapter);
			Step->Line = FText::FromString(FString::Printf(TEXT("Step %d."), Index + 1));
			Step->Condition = NewObject<UNorvaLabGuideTestCondition>(Step);
			Chapter->Steps.Add(Step);
		}
		return Chapter;
	}

	/** The product offers these chapters from now on. */
	void Offer(const TArray<UNorvaLabGuideChapter*>& Chapters)
	{
		// The list has to be in place before the broadcast, because the guide drops its chapters
		// on that signal and asks the product again. Calls is cleared last, so the "Changed" of
		// this setup does not appear in a test's expectations.
		FNorvaLabGuideTestLog::Get().Chapters = Chapters;
		NorvaLab::RegisterProduct(UNorvaLabGuideTestProduct::StaticClass());
		NorvaLab::OnProductsChanged().Broadcast();
		Calls.Reset();
	}

	// Step is zero-based and must exist. The cast succeeds for steps built by MakeChapter, which
	// gives each one a condition of this class.
	static UNorvaLabGuideTestCondition* Condition(UNorvaLabGuideChapter* Chapter, int32 Step)
	{
		return Cast<UNorvaLabGuideTestCondition>(Chapter->Steps[Step]->Condition.Get());
	}

	/** What the save slot holds now, read as a new run of the program would. */
	UNorvaLabGuideSave* ReadSlot(int32 UserIndex = 0)
	{
		// Each call loads a new object, so a result is a snapshot: later saves do not change it,
		// and a test has to read again to see them. The result is null when the user has no save.
		UNorvaLabGuideSave* Slot = Cast<UNorvaLabGuideSave>(UGameplayStatics::LoadGameFromSlot("NorvaLabGuide", UserIndex));
		if (Slot)
		{
			// Callers keep pointers into the loaded save, such as its progress entries, so it is
			// held until the fixture ends.
			KeptSaves.Emplace(Slot);
		}
		return Slot;
	}

	// The parentheses of this call shield the commas of the list from the gtest macros, which
	// would otherwise take a bare braced list for several arguments.
	static TArray<ENorvaLabStepState> States(std::initializer_list<ENorvaLabStepState> List) { return TArray<ENorvaLabStepState>(List); }

	// Time spent in a chapter is measured as a difference on this clock, so the starting value
	// does not enter any expected number.
	FScopedTestClock Clock{500.0};
	FMemorySaveGameSystem Saves;
	FEngineLoop Loop;
	UNorvaLabGuideSubsystem* Guide = nullptr;
	ULocalPlayer* Player = nullptr;
	TArray<FString> Calls;
	TArray<FNorvaLabChapterSummary> Summaries;
	TArray<TStrongObjectPtr<UNorvaLabGuideChapter>> Kept;
	TArray<TStrongObjectPtr<UNorvaLabGuideSave>> KeptSaves;
};

namespace
{
// Short names that keep the expected step lists readable as rows.
constexpr ENorvaLabStepState ToDo = ENorvaLabStepState::ToDo;
constexpr ENorvaLabStepState Current = ENorvaLabStepState::Current;
constexpr ENorvaLabStepState Done = ENorvaLabStepState::Done;
constexpr ENorvaLabStepState Skipped = ENorvaLabStepState::Skipped;
} // namespace

TEST_F(NorvaLabGuideSubsystemTest, ChaptersComeFromProductsStampedAndSplitByAvailability)
{
	UNorvaLabGuideChapter* A = MakeChapter("A", 1);
	UNorvaLabGuideChapter* Nameless = MakeChapter(NAME_None, 1);
	UNorvaLabGuideChapter* Repeat = MakeChapter("A", 2);
	UNorvaLabGuideTestSectionChapter* Later = MakeChapter<UNorvaLabGuideTestSectionChapter>("Later", 1);
	Later->Reason = INVTEXT("Needs a restart");
	// Of the five entries, the null one and the nameless one are dropped, Repeat loses to A
	// because it comes later with the same id, and Later is listed apart because it has a reason
	// for being unavailable. That leaves one chapter in each list.
	Offer({A, nullptr, Nameless, Repeat, Later});

	EXPECT_EQ(Guide->GetChapters(), TArray<UNorvaLabGuideChapter*>({A}));
	EXPECT_EQ(Guide->GetChapters("Lab"), TArray<UNorvaLabGuideChapter*>({A}));
	EXPECT_TRUE(Guide->GetChapters("Other").IsEmpty());
	EXPECT_EQ(Guide->GetSectionChapters(), TArray<UNorvaLabGuideChapter*>({Later}));
	// MakeChapter leaves ProductId unset; the guide stamps it with the id of the offering product
	// when it collects the chapters.
	EXPECT_EQ(A->ProductId, FName("Lab"));
	EXPECT_EQ(Guide->FindChapter("Later"), Later);
	EXPECT_EQ(Guide->FindChapter("A"), A) << "the first chapter with an id wins";

	// A change of products drops the chapters; the next question collects them again.
	UNorvaLabGuideChapter* B = MakeChapter("B", 1);
	// Done by hand instead of through Offer, because Offer would clear the "Changed" that is
	// checked here.
	FNorvaLabGuideTestLog::Get().Chapters = {B};
	NorvaLab::OnProductsChanged().Broadcast();
	EXPECT_EQ(Calls, TArray<FString>({"Changed"}));
	EXPECT_EQ(Guide->GetChapters(), TArray<UNorvaLabGuideChapter*>({B}));
	EXPECT_EQ(Guide->FindChapter("A"), nullptr);
}

TEST_F(NorvaLabGuideSubsystemTest, ADoneChapterStartsAgainFromScratch)
{
	UNorvaLabGuideChapter* A = MakeChapter("A", 2);
	Offer({A});
	ASSERT_TRUE(Guide->StartChapter("A", Player, false));
	Clock.Advance(10.0);
	// All 10 seconds pass in the first step and none in the second, so the finished chapter is
	// saved with 10.
	Condition(A, 0)->MarkReached();
	Condition(A, 1)->MarkReached();
	ASSERT_EQ(Summaries.Num(), 1);
	ASSERT_TRUE(Guide->IsChapterDone("A"));
	EXPECT_FLOAT_EQ(ReadSlot()->FindProgress("A")->Seconds, 10.f);

	// No restart is asked for, yet the steps, the done flag and the seconds are all cleared, since
	// a finished chapter has no open step to go on from. The product also hears of it as a second
	// start.
	ASSERT_TRUE(Guide->StartChapter("A", Player, false));
	const FNorvaLabChapterProgress* Progress = ReadSlot()->FindProgress("A");
	EXPECT_EQ(Progress->Steps, States({Current, ToDo}));
	EXPECT_FALSE(Progress->bDone);
	EXPECT_EQ(Progress->Seconds, 0.f);
	EXPECT_EQ(FNorvaLabGuideTestLog::Get().Started, TArray<FName>({"A", "A"}));
}

TEST_F(NorvaLabGuideSubsystemTest, AChapterLeftInTheMiddleGoesOnAtItsFirstOpenStepWithItsSecondsKept)
{
	UNorvaLabGuideChapter* A = MakeChapter("A", 4);
	Offer({A});
	ASSERT_TRUE(Guide->StartChapter("A", Player, false));
	Clock.Advance(5.0);
	Condition(A, 0)->MarkReached();
	// Step 0 is reached and step 1 skipped, so step 2 runs for the next 3 seconds. Stopping adds
	// them to the first 5, which gives the 8 seconds checked below.
	Guide->SkipStep();
	Clock.Advance(3.0);
	Guide->StopChapter();
	EXPECT_EQ(ReadSlot()->FindProgress("A")->Steps, States({Done, Skipped, ToDo, ToDo})) << "the running step is open again";
	EXPECT_EQ(Guide->GetActiveChapter(), nullptr);

	// With the restart flag false the guide looks for the first step still to do: Done and Skipped
	// both count as closed, so it lands on index 2.
	ASSERT_TRUE(Guide->StartChapter("A", Player, false));
	EXPECT_EQ(Guide->GetActiveStepIndex(), 2);
	EXPECT_EQ(Condition(A, 2)->Begins, 2) << "once before it was left, once now";
	EXPECT_FLOAT_EQ(ReadSlot()->FindProgress("A")->Seconds, 8.f);

	// A restart asked for forgets both.
	ASSERT_TRUE(Guide->StartChapter("A", Player, true));
	EXPECT_EQ(Guide->GetActiveStepIndex(), 0);
	EXPECT_EQ(ReadSlot()->FindProgress("A")->Steps, States({Current, ToDo, ToDo, ToDo}));
	EXPECT_EQ(ReadSlot()->FindProgress("A")->Seconds, 0.f);
}

TEST_F(NorvaLabGuideSubsystemTest, ContinueAfterARelaunchResumesTheSavedStepWithoutStartingTheChapterAgain)
{
	UNorvaLabGuideChapter* A = MakeChapter("A", 3);
	Offer({A});
	ASSERT_TRUE(Guide->StartChapter("A", Player, false));
	Clock.Advance(4.0);
	Condition(A, 0)->MarkReached();
	// These 9 seconds are followed by no save point, so they are lost with the relaunch: the slot
	// keeps the 4 seconds written when step 0 was reached.
	Clock.Advance(9.0);
	const int32 Writes = Saves.GetSaveCount();
	// Taken before the relaunch, because the same condition object is asked again afterwards and
	// only the difference matters.
	const int32 Ends = Condition(A, 1)->Ends;

	Relaunch();
	EXPECT_EQ(Condition(A, 1)->Ends, Ends + 1) << "the closing guide ends the running condition";
	EXPECT_EQ(Saves.GetSaveCount(), Writes) << "and does not save";
	EXPECT_FLOAT_EQ(ReadSlot()->FindProgress("A")->Seconds, 4.f);

	EXPECT_TRUE(Guide->CanContinue());
	EXPECT_EQ(Guide->GetContinueChapterNumber(), 1);
	// The caption counts from 1 while the saved step index is 1 counted from 0, hence step 2.
	EXPECT_EQ(Guide->GetContinueCaption().ToString(), "Chapter 1: A · step 2 of 3");
	ASSERT_TRUE(Guide->Continue(Player));
	EXPECT_EQ(Guide->GetActiveChapter(), A);
	EXPECT_EQ(Guide->GetActiveStepIndex(), 1);
	EXPECT_EQ(Condition(A, 1)->Begins, 2) << "begun once in each run";
	EXPECT_EQ(Condition(A, 0)->Begins, 1);
	EXPECT_EQ(FNorvaLabGuideTestLog::Get().Started, TArray<FName>({"A"})) << "resuming is not a new start for the product";
	EXPECT_EQ(ReadSlot()->FindProgress("A")->Steps, States({Done, Current, ToDo}));
	// Relaunch emptied the list, so these two are all that resuming announces: the step's start
	// and one change.
	EXPECT_EQ(Calls, TArray<FString>({"Started A 1", "Changed"}));
}

TEST_F(NorvaLabGuideSubsystemTest, ContinueStartsTheFirstOpenChapterAndRestartsTheFirstWhenAllAreDone)
{
	Offer({});
	EXPECT_FALSE(Guide->Continue(Player)) << "no chapters";

	UNorvaLabGuideChapter* A = MakeChapter("A", 2);
	UNorvaLabGuideChapter* B = MakeChapter("B", 1);
	Offer({A, B});
	// Chapters on offer are not enough for CanContinue; some progress has to exist. Continue
	// itself does not need it, and below it opens B, which nobody has touched.
	EXPECT_FALSE(Guide->CanContinue()) << "nothing touched";
	EXPECT_TRUE(Guide->GetContinueCaption().IsEmpty());

	ASSERT_TRUE(Guide->StartChapter("A", Player, false));
	Condition(A, 0)->MarkReached();
	Condition(A, 1)->MarkReached();
	ASSERT_TRUE(Guide->Continue(Player));
	EXPECT_EQ(Guide->GetActiveChapter(), B);
	Condition(B, 0)->MarkReached();
	ASSERT_TRUE(Guide->IsChapterDone("B"));

	// With A and B both done there is no open chapter left, so the first one is started from
	// scratch. Only its own progress is cleared; B stays done.
	ASSERT_TRUE(Guide->Continue(Player));
	EXPECT_EQ(Guide->GetActiveChapter(), A);
	EXPECT_EQ(Guide->GetActiveStepIndex(), 0);
	EXPECT_EQ(ReadSlot()->FindProgress("A")->Steps, States({Current, ToDo}));
	EXPECT_FALSE(Guide->IsChapterDone("A"));
	EXPECT_TRUE(Guide->IsChapterDone("B"));
}

TEST_F(NorvaLabGuideSubsystemTest, UnavailableStepsAreSkippedAndTheSummaryListsThemWithTheirReasons)
{
	UNorvaLabGuideChapter* A = MakeChapter("A", 3);
	UNorvaLabGuideChapter* B = MakeChapter("B", 2);
	// A reason on the condition is what makes a step unavailable: the guide marks it Skipped when
	// its turn comes and never begins the condition.
	Condition(A, 0)->UnavailableReason = INVTEXT("needs a gamepad");
	A->Steps[0]->Line = INVTEXT("Press the button.");
	A->Steps[1]->Line = INVTEXT("Look around..");
	FNorvaLabGuideTestLog::Get().Changes = {INVTEXT("Volume 80")};
	Offer({A, B});

	ASSERT_TRUE(Guide->StartChapter("A", Player, false));
	EXPECT_EQ(Guide->GetActiveStepIndex(), 1) << "the first step cannot run";
	EXPECT_EQ(Condition(A, 0)->Begins, 0);
	EXPECT_EQ(ReadSlot()->FindProgress("A")->Steps, States({Skipped, Current, ToDo}));
	Guide->SkipStep();
	Condition(A, 2)->MarkReached();

	ASSERT_EQ(Summaries.Num(), 1);
	// Refers to an element of Summaries, which grows when B ends further down, so it must not be
	// used past that point.
	const FNorvaLabChapterSummary& Summary = Summaries[0];
	EXPECT_EQ(Summary.ChapterId, FName("A"));
	EXPECT_EQ(Summary.Title.ToString(), "A");
	ASSERT_EQ(Summary.Skipped.Num(), 2);
	// The line loses its final period and gets the reason in brackets. A step skipped by the
	// player has no reason and shows the line alone, as the next check does with "Look around..",
	// which keeps one of its two periods.
	EXPECT_EQ(Summary.Skipped[0].ToString(), "Press the button (needs a gamepad)");
	EXPECT_EQ(Summary.Skipped[1].ToString(), "Look around.") << "one period only is removed";
	ASSERT_EQ(Summary.Changes.Num(), 1);
	EXPECT_EQ(Summary.Changes[0].ToString(), "Volume 80");
	EXPECT_EQ(Summary.NextChapterId, FName("B"));
	EXPECT_EQ(Summary.NextTitle.ToString(), "B");
	EXPECT_EQ(Guide->GetChapterStatusText("A").ToString(), "Done, 2 skipped");

	// A chapter none of whose steps can run ends at once, every step skipped.
	Condition(B, 0)->UnavailableReason = INVTEXT("no headset");
	Condition(B, 1)->UnavailableReason = INVTEXT("no headset");
	// The start counts as successful although no step could run: both are skipped within the call,
	// the summary is sent, and no chapter is active when it returns.
	ASSERT_TRUE(Guide->StartChapter("B", Player, false));
	EXPECT_EQ(Guide->GetActiveChapter(), nullptr);
	ASSERT_EQ(Summaries.Num(), 2);
	EXPECT_EQ(Summaries[1].Skipped.Num(), 2);
	EXPECT_TRUE(Summaries[1].NextChapterId.IsNone()) << "after the last";
	EXPECT_EQ(ReadSlot()->FindProgress("B")->Steps, States({Skipped, Skipped}));
}

TEST_F(NorvaLabGuideSubsystemTest, ARelaunchWaitIsSavedKeptWithinARunAndReachedAfterTheProgramStartsAgain)
{
	// An otherwise unavailable chapter: only its relaunch wait lets it be resumed.
	UNorvaLabGuideTestSectionChapter* R = MakeChapter<UNorvaLabGuideTestSectionChapter>("R", 3);
	R->Reason = INVTEXT("Needs a restart");
	// The two flags work together: the first makes the step wait for a relaunch, the second makes
	// the condition report itself reached when it begins in a relaunched context.
	Condition(R, 1)->bWaitsForRelaunch = true;
	Condition(R, 1)->bReachWhenRelaunched = true;
	Offer({R});
	EXPECT_FALSE(Guide->ResumeAfterRelaunch(Player)) << "nothing waits";

	ASSERT_TRUE(Guide->StartChapter("R", Player, false));
	Condition(R, 0)->MarkReached();
	EXPECT_EQ(Guide->GetActiveStepIndex(), 1);
	EXPECT_TRUE(Guide->IsWaitingForRelaunch());
	EXPECT_TRUE(ReadSlot()->bWaitingForRelaunch);
	EXPECT_FALSE(Condition(R, 1)->bBegunRelaunched);
	EXPECT_FALSE(Guide->ResumeAfterRelaunch(Player)) << "a chapter runs";

	// Continuing in the same run of the program is not the relaunch.
	Guide->StopChapter();
	EXPECT_FALSE(Guide->IsWaitingForRelaunch()) << "stopping ends the wait";
	// Starting again goes to index 1, the first open step, and so sets up the wait once more.
	// Continue then runs while the chapter is active, and the condition still does not see a
	// relaunch.
	ASSERT_TRUE(Guide->StartChapter("R", Player, false));
	ASSERT_EQ(Guide->GetActiveStepIndex(), 1);
	ASSERT_TRUE(Guide->Continue(Player));
	EXPECT_EQ(Guide->GetActiveStepIndex(), 1);
	EXPECT_FALSE(Condition(R, 1)->bBegunRelaunched);
	EXPECT_FALSE(Guide->GetConditionContext().bRelaunched);

	Relaunch();
	EXPECT_TRUE(Guide->IsWaitingForRelaunch());
	EXPECT_TRUE(Guide->CanContinue());
	// Works only now, with a saved wait, a new run and no active chapter. The context says
	// relaunched while the waiting condition begins, which reaches it at once and moves on to
	// index 2; by then the context is back to normal and the wait is cleared in the save too.
	ASSERT_TRUE(Guide->ResumeAfterRelaunch(Player));
	EXPECT_TRUE(Condition(R, 1)->bBegunRelaunched);
	EXPECT_EQ(Guide->GetActiveStepIndex(), 2) << "the relaunch reached the waiting step at its Begin";
	EXPECT_FALSE(Guide->IsWaitingForRelaunch());
	EXPECT_FALSE(Guide->GetConditionContext().bRelaunched);
	EXPECT_FALSE(ReadSlot()->bWaitingForRelaunch);
	EXPECT_EQ(ReadSlot()->FindProgress("R")->Steps, States({Done, Done, Current}));

	// Skipping a waiting step ends the wait as well.
	ASSERT_TRUE(Guide->StartChapter("R", Player, true));
	Condition(R, 0)->MarkReached();
	ASSERT_TRUE(Guide->IsWaitingForRelaunch());
	Guide->SkipStep();
	EXPECT_FALSE(Guide->IsWaitingForRelaunch());
	EXPECT_FALSE(ReadSlot()->bWaitingForRelaunch);
}

TEST_F(NorvaLabGuideSubsystemTest, AHintIsDueOnceThirtySecondsAfterItsStepStarted)
{
	UNorvaLabGuideChapter* A = MakeChapter("A", 3);
	A->Steps[0]->Hint = INVTEXT("Try the left stick.");
	A->Steps[1]->Hint = INVTEXT("Look up.");
	Offer({A});
	ASSERT_TRUE(Guide->StartChapter("A", Player, false));
	Calls.Reset();

	// 40 frames of half a second are 20 seconds, short of the 30 a hint needs.
	Loop.RunFrames(40, 0.5);
	EXPECT_FALSE(Guide->IsHintDue());
	Condition(A, 0)->MarkReached();
	Calls.Reset();
	// 29.5 seconds in this step but 49.5 in the chapter, so a clock that ran on from the chapter's
	// start would already have fired. The two frames that follow make 30.5, which passes the limit
	// without resting on the exact boundary.
	Loop.RunFrames(59, 0.5);
	EXPECT_FALSE(Guide->IsHintDue()) << "the clock starts again with each step";
	EXPECT_TRUE(Calls.IsEmpty());
	Loop.RunFrames(2, 0.5);
	EXPECT_TRUE(Guide->IsHintDue());
	EXPECT_EQ(Calls, TArray<FString>({"Hint", "Changed"}));
	Loop.RunFrames(100, 0.5);
	EXPECT_EQ(Calls.Num(), 2) << "once";

	// A step without a hint never gets one.
	Condition(A, 1)->MarkReached();
	// A due hint belongs to its step and is withdrawn when the guide moves on.
	EXPECT_FALSE(Guide->IsHintDue());
	Calls.Reset();
	Loop.RunFrames(100, 0.5);
	EXPECT_TRUE(Calls.IsEmpty());
}

TEST_F(NorvaLabGuideSubsystemTest, StatusTextsCaptionsNumbersAndProgress)
{
	UNorvaLabGuideChapter* A = MakeChapter("A", 5);
	UNorvaLabGuideChapter* B = MakeChapter("B", 2);
	UNorvaLabGuideChapter* C = MakeChapter("C", 3);
	UNorvaLabGuideTestSectionChapter* S1 = MakeChapter<UNorvaLabGuideTestSectionChapter>("S1", 1);
	UNorvaLabGuideTestSectionChapter* S2 = MakeChapter<UNorvaLabGuideTestSectionChapter>("S2", 1);
	UNorvaLabGuideTestSectionChapter* S3 = MakeChapter<UNorvaLabGuideTestSectionChapter>("S3", 1);
	S1->Reason = INVTEXT("Needs a restart");
	S2->Reason = INVTEXT("Needs a restart");
	S3->Reason = INVTEXT("Needs a headset");
	S3->StatusOverride = INVTEXT("Plug in a headset");
	// The section chapters are mixed in with the normal ones, so numbers that simply followed the
	// place in this list would come out wrong.
	Offer({A, S1, B, S3, C, S2});

	struct FNumbering
	{
		FName Id;
		int32 Number;
		FName Next;
	} Numbering[] = {{"A", 1, "B"}, {"B", 2, "C"}, {"C", 3, NAME_None}, {"S1", 1, "S2"}, {"S2", 2, NAME_None}, {"S3", 1, NAME_None}, {"X", 0, NAME_None}};
	for (const FNumbering& Case : Numbering)
	{
		EXPECT_EQ(Guide->GetChapterNumber(Case.Id), Case.Number) << Case.Id.ToString();
		const UNorvaLabGuideChapter* Next = Guide->GetNextChapter(Case.Id);
		EXPECT_EQ(Next ? Next->ChapterId : NAME_None, Case.Next) << Case.Id.ToString();
	}

	EXPECT_EQ(Guide->GetChapterStatusText("A").ToString(), "About 5 min") << "untouched";
	EXPECT_EQ(Guide->GetChapterStatusText("S3").ToString(), "Plug in a headset");
	EXPECT_TRUE(Guide->GetChapterStatusText("X").IsEmpty());
	EXPECT_EQ(Guide->CountStepsInState("A", ToDo), 5);
	EXPECT_EQ(Guide->CountStepsInState("A", Done), 0);
	EXPECT_EQ(Guide->GetContinueChapterNumber(), 1);
	// The total is 3 and not 6, because section chapters are left out of a product's progress.
	EXPECT_EQ(Guide->GetProductProgressText("Lab").ToString(), "0 of 3 chapters");
	EXPECT_TRUE(Guide->GetProductProgressText("Other").IsEmpty());

	// A left with 2 of its 5 steps to do, neither running nor the saved chapter.
	ASSERT_TRUE(Guide->StartChapter("A", Player, false));
	EXPECT_EQ(Guide->GetChapterStatusText("A").ToString(), "Step 1 of 5");
	Condition(A, 0)->MarkReached();
	Guide->SkipStep();
	Condition(A, 2)->MarkReached();
	// Steps 0 to 2 are closed, so index 3 runs and is shown as 4. While a chapter runs, the
	// product text says so in place of the count of finished chapters.
	EXPECT_EQ(Guide->GetChapterStatusText("A").ToString(), "Step 4 of 5") << "running";
	EXPECT_EQ(Guide->GetProductProgressText("Lab").ToString(), "In progress");
	EXPECT_EQ(UNorvaLabProductSubsystem::Get(Player)->FindProduct("Lab")->GetProgressText(Player).ToString(), "In progress");
	Guide->StopChapter();
	EXPECT_EQ(Guide->CountStepsInState("A", ToDo), 2);
	EXPECT_EQ(Guide->GetChapterStatusText("A").ToString(), "Step 4 of 5");
	EXPECT_TRUE(Guide->CanContinue()) << "touched";
	EXPECT_EQ(Guide->GetContinueCaption().ToString(), "Chapter 1: A · step 4 of 5");

	ASSERT_TRUE(Guide->StartChapter("B", Player, false));
	Condition(B, 0)->MarkReached();
	EXPECT_EQ(Guide->GetChapterStatusText("B").ToString(), "Step 2 of 2");
	EXPECT_EQ(Guide->GetContinueCaption().ToString(), "Chapter 2: B · step 2 of 2");
	EXPECT_EQ(Guide->GetContinueChapterNumber(), 2);
	Condition(B, 1)->MarkReached();
	EXPECT_EQ(Guide->GetChapterStatusText("B").ToString(), "Done");
	EXPECT_EQ(Guide->GetProductProgressText("Lab").ToString(), "1 of 3 chapters");
	// B was the chapter to continue while it ran; once done it gives way to A, whose earlier
	// progress is still kept.
	EXPECT_EQ(Guide->GetContinueCaption().ToString(), "Chapter 1: A · step 4 of 5") << "back to the first open chapter";
	EXPECT_EQ(Guide->GetContinueChapterNumber(), 1);
}

TEST_F(NorvaLabGuideSubsystemTest, EverySavePointWritesTheSlot)
{
	UNorvaLabGuideChapter* A = MakeChapter("A", 4);
	Condition(A, 2)->UnavailableReason = INVTEXT("not here");
	Offer({A});
	EXPECT_EQ(Saves.GetSaveCount(), 0) << "loading writes nothing";

	// One row of the table: an action, how many writes it causes, and what the slot holds
	// afterwards. SavedStep is -1 and SavedChapter none when no chapter is active.
	struct FSavePoint
	{
		const char* What;
		TFunction<void()> Do;
		int32 Writes;
		TArray<ENorvaLabStepState> Saved;
		FName SavedChapter;
		int32 SavedStep;
	};
	// The rows run in order, and each starts from the state the one before left. Each step closed
	// and each step started is a write of its own: skipping step 1 writes for that skip, for step
	// 2 that cannot run, and for the start of step 3, which makes 3.
	const FSavePoint Points[] = {
		{"start", [&] { Guide->StartChapter("A", Player, false); }, 1, States({Current, ToDo, ToDo, ToDo}), "A", 0},
		{"reached, then the next start", [&] { Condition(A, 0)->MarkReached(); }, 2, States({Done, Current, ToDo, ToDo}), "A", 1},
		{"skip, an unavailable start, then the next", [&] { Guide->SkipStep(); }, 3, States({Done, Skipped, Skipped, Current}), "A", 3},
		{"stop", [&] { Guide->StopChapter(); }, 1, States({Done, Skipped, Skipped, ToDo}), NAME_None, -1},
		{"hide", [&] { Guide->SetHidden(true); }, 1, States({Done, Skipped, Skipped, ToDo}), NAME_None, -1},
		{"hide again", [&] { Guide->SetHidden(true); }, 0, States({Done, Skipped, Skipped, ToDo}), NAME_None, -1},
		{"start again", [&] { Guide->StartChapter("A", Player, false); }, 1, States({Done, Skipped, Skipped, Current}), "A", 3},
		{"the last reached, then the end", [&] { Condition(A, 3)->MarkReached(); }, 2, States({Done, Skipped, Skipped, Done}), NAME_None, -1},
	};
	for (const FSavePoint& Point : Points)
	{
		// Counting from here gives the writes of this action alone; reading the slot afterwards
		// does not add to them.
		const int32 Before = Saves.GetSaveCount();
		Point.Do();
		EXPECT_EQ(Saves.GetSaveCount() - Before, Point.Writes) << Point.What;
		const UNorvaLabGuideSave* Slot = ReadSlot();
		ASSERT_TRUE(Slot) << Point.What;
		EXPECT_EQ(Slot->FindProgress("A")->Steps, Point.Saved) << Point.What;
		EXPECT_EQ(Slot->ActiveChapter, Point.SavedChapter) << Point.What;
		EXPECT_EQ(Slot->ActiveStep, Point.SavedStep) << Point.What;
	}
	// Hidden was set in the middle of the table, so starting and finishing a chapter later does
	// not bring the guide back into view.
	EXPECT_TRUE(ReadSlot()->bHidden);
	EXPECT_TRUE(ReadSlot()->FindProgress("A")->bDone);
}

TEST_F(NorvaLabGuideSubsystemTest, EventsComeInTheirOrderAroundTheConditionsBegin)
{
	UNorvaLabGuideChapter* A = MakeChapter("A", 2);
	Offer({A});
	TArray<FString> AtBegin;
	Guide->OnStepStarted.AddLambda([&](UNorvaLabGuideChapter*, int32 Step) { AtBegin.Add(FString::Printf(TEXT("begins %d"), Condition(A, Step)->Begins)); });
	// Reads the slot from inside the event, which shows that a finished step is written before
	// anyone hears of it.
	Guide->OnStepDone.AddLambda([&](UNorvaLabGuideChapter*, int32 Step) {
		AtBegin.Add(ReadSlot()->FindProgress("A")->Steps[Step] == Done ? TEXT("saved done") : TEXT("not saved"));
	});

	ASSERT_TRUE(Guide->StartChapter("A", Player, false));
	Condition(A, 0)->MarkReached();
	// The step has already moved on, so a second report from its condition changes nothing: "Done
	// A 0" appears once below.
	Condition(A, 0)->MarkReached();
	// Step 1 has begun by now, so the flag comes too late to reach it, and the call below does so
	// by hand.
	Condition(A, 1)->bReachAtBegin = true;
	Condition(A, 1)->MarkReached();
	EXPECT_EQ(Calls, TArray<FString>({"Started A 0", "Changed", "Done A 0", "Started A 1", "Changed", "Done A 1", "Changed", "Finished A"}));
	EXPECT_EQ(AtBegin, TArray<FString>({"begins 0", "saved done", "begins 0", "saved done"})) << "steps announce before their condition begins";

	// A condition reached at its Begin moves on from inside it.
	Condition(A, 0)->bReachAtBegin = true;
	Condition(A, 1)->bReachAtBegin = false;
	Calls.Reset();
	// The chapter was finished, so it starts from scratch. Condition 0 reports itself reached
	// during its own Begin, and step 1 is already running when this call returns; the events still
	// come in the same order as by hand.
	ASSERT_TRUE(Guide->StartChapter("A", Player, false));
	EXPECT_EQ(Guide->GetActiveStepIndex(), 1);
	EXPECT_EQ(Calls, TArray<FString>({"Started A 0", "Changed", "Done A 0", "Started A 1", "Changed"}));
	EXPECT_EQ(Guide->GetStepState("A", 0), Done);
	EXPECT_EQ(Guide->GetStepState("A", 9), ToDo);
}

TEST_F(NorvaLabGuideSubsystemTest, TheChaptersEventsAreListedOnceIncludingTheOneThatEndedIt)
{
	UNorvaLabGuideChapter* A = MakeChapter("A", 2);
	Offer({A});
	UNorvaLabEventSubsystem* Events = UNorvaLabEventSubsystem::Get(Loop.GetGameInstance());
	ASSERT_TRUE(Events);
	uint64 Frame = 5000;
	// Builds an event that differs from the others only in member, player and kind. Each gets a
	// later frame than the last, starting at 5001, so their order is never in doubt.
	const auto Record = [&](FName Member, int32 PlayerIndex, ENorvaLabCardKind Kind) {
		FNorvaLabEventRecord Event;
		Event.Owner = "Lamp";
		Event.Member = Member;
		Event.PlayerIndex = PlayerIndex;
		Event.Kind = Kind;
		Event.FrameNumber = ++Frame;
		Event.Time = double(Frame) * 10.0;
		Events->RecordEvent(Event);
	};
	Record("Before", 0, ENorvaLabCardKind::Event);

	ASSERT_TRUE(Guide->StartChapter("A", Player, false));
	// Recorded twice to be listed once. The call and the event of player 1 that follow are left
	// out: only kind Event of the guide's own player counts.
	Record("Switched", 0, ENorvaLabCardKind::Event);
	Record("Switched", 0, ENorvaLabCardKind::Event);
	Record("Apply", 0, ENorvaLabCardKind::Call);
	Record("Elsewhere", 1, ENorvaLabCardKind::Event);
	Condition(A, 0)->MarkReached();

	// This listener was added after the guide's, so it hears the event first and ends the chapter with it.
	const FDelegateHandle Reacher = Events->OnEventRecorded.AddLambda([&](const FNorvaLabEventRecord& Event) {
		if (Event.Member == FName("Finished"))
		{
			Condition(A, 1)->MarkReached();
		}
	});
	// The listener above finishes the chapter during this broadcast, before the guide's own
	// listener is called, so the summary has to find the ending event in what is already recorded.
	Record("Finished", 0, ENorvaLabCardKind::Event);
	Events->OnEventRecorded.Remove(Reacher);
	Record("After", 0, ENorvaLabCardKind::Event);

	ASSERT_EQ(Summaries.Num(), 1);
	TArray<FString> Titles;
	for (const FText& Title : Summaries[0].Events)
	{
		Titles.Add(Title.ToString());
	}
	// Before and After fall outside the chapter's run, which leaves two titles in the order they
	// were recorded.
	EXPECT_EQ(Titles, TArray<FString>({"Switched", "Finished"}));
	EXPECT_EQ(Summaries[0].MakeLines()[0].ToString(), "Events: Switched, Finished.");
}

TEST_F(NorvaLabGuideSubsystemTest, SkippingAChapterMovesToTheNextOrStopsWithoutASummary)
{
	UNorvaLabGuideChapter* A = MakeChapter("A", 3);
	UNorvaLabGuideChapter* B = MakeChapter("B", 1);
	Offer({A, B});
	ASSERT_TRUE(Guide->StartChapter("A", Player, false));
	Condition(A, 0)->MarkReached();
	// Closes the steps still open as Skipped, leaves the reached one Done, marks the chapter done
	// and starts the next one in the same call.
	Guide->SkipChapter();
	EXPECT_EQ(Guide->GetActiveChapter(), B);
	EXPECT_EQ(ReadSlot()->FindProgress("A")->Steps, States({Done, Skipped, Skipped}));
	EXPECT_TRUE(ReadSlot()->FindProgress("A")->bDone);

	Guide->SkipChapter();
	EXPECT_EQ(Guide->GetActiveChapter(), nullptr) << "the last chapter stops the guide";
	EXPECT_TRUE(Summaries.IsEmpty());
	EXPECT_EQ(ReadSlot()->ActiveChapter, NAME_None);
	EXPECT_TRUE(Guide->IsChapterDone("B"));

	// Without a running chapter the calls that need one do nothing.
	Calls.Reset();
	Guide->SkipStep();
	Guide->SkipChapter();
	Guide->HandleChoice("Chapters");
	EXPECT_TRUE(Guide->GetChoices().IsEmpty());
	EXPECT_TRUE(Calls.IsEmpty());
	EXPECT_FALSE(Guide->StartChapter("Missing", Player, false));
}

TEST_F(NorvaLabGuideSubsystemTest, ChoicesGoToTheRunningConditionAndAProductChangeStopsTheChapter)
{
	UNorvaLabGuideChapter* A = MakeChapter("A", 2);
	FNorvaLabGuideChoice Choice;
	Choice.Id = "Keep";
	Choice.bPrimary = true;
	// The choices belong to the second step's condition, so the guide has none to offer while the
	// first step runs.
	Condition(A, 1)->Choices = {Choice};
	Offer({A});
	ASSERT_TRUE(Guide->StartChapter("A", Player, false));
	EXPECT_TRUE(Guide->GetChoices().IsEmpty());
	Condition(A, 0)->MarkReached();
	ASSERT_EQ(Guide->GetChoices().Num(), 1);
	EXPECT_EQ(Guide->GetChoices()[0].Id, FName("Keep"));
	Guide->HandleChoice("Keep");
	EXPECT_EQ(Condition(A, 1)->LastChoice, FName("Keep"));

	Calls.Reset();
	const int32 Ends = Condition(A, 1)->Ends;
	// The product still offers the same chapter, but the guide drops its list on this signal
	// whatever has changed, and so has to stop the running chapter first.
	NorvaLab::OnProductsChanged().Broadcast();
	EXPECT_EQ(Guide->GetActiveChapter(), nullptr);
	EXPECT_EQ(Condition(A, 1)->Ends, Ends + 1);
	EXPECT_EQ(ReadSlot()->FindProgress("A")->Steps, States({Done, ToDo}));
	EXPECT_EQ(Calls, TArray<FString>({"Changed", "Changed"})) << "stopped, then the chapters dropped";
}

TEST_F(NorvaLabGuideSubsystemTest, EachPlayerHasASaveOfItsOwnAndTheLeftChaptersTimeIsKept)
{
	UNorvaLabGuideChapter* A = MakeChapter("A", 2);
	UNorvaLabGuideChapter* B = MakeChapter("B", 2);
	Offer({A, B});
	FString Error;
	// User id 1 gives the second player a save of its own, read back as user index 1.
	ULocalPlayer* Second = Loop.GetGameInstance()->CreateLocalPlayer(FPlatformUserId::CreateFromInternalId(1), Error, false);
	ASSERT_TRUE(Second) << *Error;

	ASSERT_TRUE(Guide->StartChapter("A", Player, false));
	Clock.Advance(6.0);
	// Only one guide runs for all players, so this takes it over from the first. The 6 seconds go
	// to the first player's save, where A stays the active chapter; that is what Continue picks up
	// at the end.
	ASSERT_TRUE(Guide->StartChapter("B", Second, false));
	EXPECT_EQ(Guide->GetGuidePlayer(), Second);
	const UNorvaLabGuideSave* First = ReadSlot(0);
	ASSERT_TRUE(First);
	EXPECT_FLOAT_EQ(First->FindProgress("A")->Seconds, 6.f) << "the first player's time is saved before its save is put away";
	EXPECT_EQ(First->ActiveChapter, FName("A"));
	EXPECT_EQ(First->FindProgress("B"), nullptr);
	ASSERT_TRUE(ReadSlot(1));
	EXPECT_EQ(ReadSlot(1)->ActiveChapter, FName("B"));
	EXPECT_EQ(ReadSlot(1)->FindProgress("A"), nullptr);

	ASSERT_TRUE(Guide->Continue(Player));
	EXPECT_EQ(Guide->GetActiveChapter(), A) << "the first player's save is loaded back";
	EXPECT_EQ(Guide->GetActiveStepIndex(), 0);
}

TEST_F(NorvaLabGuideSubsystemTest, TimeInAChapterIsKeptWhenAnotherChapterTakesItsPlace)
{
	UNorvaLabGuideChapter* A = MakeChapter("A", 2);
	UNorvaLabGuideChapter* B = MakeChapter("B", 2);
	Offer({A, B});
	ASSERT_TRUE(Guide->StartChapter("A", Player, false));
	Clock.Advance(2.0);
	Condition(A, 0)->MarkReached();
	Clock.Advance(7.0);
	// No step closes here, so the change of chapter itself has to write the time: 2 seconds of
	// step 0 and 7 of step 1 give 9. B later gets its 4 in the same way, and A ends at 10 after
	// one more second.
	ASSERT_TRUE(Guide->StartChapter("B", Player, false));
	EXPECT_FLOAT_EQ(ReadSlot()->FindProgress("A")->Seconds, 9.f);

	Clock.Advance(4.0);
	ASSERT_TRUE(Guide->StartChapter("A", Player, false));
	EXPECT_FLOAT_EQ(ReadSlot()->FindProgress("B")->Seconds, 4.f);
	Clock.Advance(1.0);
	Guide->StopChapter();
	EXPECT_FLOAT_EQ(ReadSlot()->FindProgress("A")->Seconds, 10.f);
}

TEST_F(NorvaLabGuideSubsystemTest, SkippingOntoAChapterThatCannotStartStopsAndSavesTheSkip)
{
	UNorvaLabGuideChapter* A = MakeChapter("A", 2);
	UNorvaLabGuideChapter* Empty = MakeChapter("Empty", 0);
	Offer({A, Empty});
	ASSERT_TRUE(Guide->StartChapter("A", Player, false));
	Calls.Reset();
	const int32 Writes = Saves.GetSaveCount();

	// Empty has no step to run, so the guide stops. The skipped steps and the cleared active
	// chapter go out in one write with one announcement, leaving no moment at which the slot still
	// names A as active.
	Guide->SkipChapter();
	EXPECT_EQ(Guide->GetActiveChapter(), nullptr);
	EXPECT_EQ(Calls, TArray<FString>({"Changed"}));
	EXPECT_EQ(Saves.GetSaveCount(), Writes + 1);
	const UNorvaLabGuideSave* Slot = ReadSlot();
	EXPECT_EQ(Slot->ActiveChapter, NAME_None);
	EXPECT_EQ(Slot->FindProgress("A")->Steps, States({Skipped, Skipped}));
	EXPECT_TRUE(Slot->FindProgress("A")->bDone);

	Relaunch();
	// The result is not checked, since the one chapter still open has no steps; what matters is
	// that A does not come back.
	Guide->Continue(Player);
	EXPECT_NE(Guide->GetActiveChapter(), A) << "the skipped chapter is not resumed";
}

TEST_F(NorvaLabGuideSubsystemTest, ASavedChapterThatIsGoneLetsContinueStartTheFirstOpenOne)
{
	UNorvaLabGuideChapter* A = MakeChapter("A", 2);
	UNorvaLabGuideChapter* B = MakeChapter("B", 1);
	Offer({A});
	ASSERT_TRUE(Guide->StartChapter("A", Player, false));

	// Changed without a broadcast, so the running guide does not stop A first and the slot still
	// names it when the program starts again.
	FNorvaLabGuideTestLog::Get().Chapters = {B};
	Relaunch();
	// True although B was never touched: the saved progress of A is enough, and the number and
	// caption then describe B at its first step.
	EXPECT_TRUE(Guide->CanContinue());
	EXPECT_EQ(Guide->GetContinueChapterNumber(), 1);
	EXPECT_EQ(Guide->GetContinueCaption().ToString(), "Chapter 1: B · step 1 of 1");
	ASSERT_TRUE(Guide->Continue(Player));
	EXPECT_EQ(Guide->GetActiveChapter(), B);
}
