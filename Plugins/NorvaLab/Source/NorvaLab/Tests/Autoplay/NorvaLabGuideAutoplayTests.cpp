/*
 * Plays guide chapters through the autoplay against a real engine loop and Slate, and checks which
 * keys went down and what the play reported. Each test builds chapters whose steps carry input
 * scripts, offers them through a test product, starts a play and runs frames by hand. The scripts'
 * keys travel through Slate to an input pre-processor, which passes them to the condition of the
 * guide's active step; a matching key finishes the step, and the autoplay moves on. Results arrive
 * through a callback that appends to a list, and running to a result stops as soon as that list is
 * not empty, so a test clears it before it plays again.
 */
#include "Autoplay/NorvaLabGuideAutoplay.h"

#include "Guide/NorvaLabGuideChapter.h"
#include "Guide/NorvaLabGuideStep.h"
#include "Guide/NorvaLabGuideSubsystem.h"
#include "Input/NorvaLabInputPlayer.h"
#include "NorvaLabAutoplayTestTypes.h"
#include "NorvaLabGuideTestTypes.h"
#include "Products/NorvaLabProductSubsystem.h"

#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "EngineLoop.h"
#include "Framework/Application/IInputProcessor.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/PlatformTime.h"
#include "PlatformFeatures/SaveGameSystem.h"
#include "UObject/StrongObjectPtr.h"
#include "Widgets/SBoxWidgets.h"

#include <gtest/gtest.h>

namespace
{
FNorvaLabInputScript Script(std::initializer_list<FNorvaLabInputStep> Steps)
{
	FNorvaLabInputScript Out;
	for (const FNorvaLabInputStep& Step : Steps)
	{
		Out.Steps.Add(Step);
	}
	return Out;
}

/** Notes every key that goes down in Slate and hands it to the guide's running test condition, as a player's key would reach it. */
class FStepReacher : public IInputProcessor
{
public:
	// The interface demands a tick, but this pre-processor reacts only to key events.
	void Tick(const float, FSlateApplication&, TSharedRef<ICursor>) override {}
	bool HandleKeyDownEvent(FSlateApplication&, const FKeyEvent& Event) override
	{
		// Noted before the step is looked up, so a key pressed while no step is active still shows
		// up in the tests' comparisons. Releases are not noted: a press counts once.
		Pressed.Add(Event.GetKey().ToString());
		// Guide stays null until SetUp has the subsystem; keys before that are only noted.
		const UNorvaLabGuideStep* Step = Guide ? Guide->GetActiveStep() : nullptr;
		if (UNorvaLabAutoplayTestCondition* Condition = Step ? Cast<UNorvaLabAutoplayTestCondition>(Step->Condition.Get()) : nullptr)
		{
			Condition->HandleKeyDown(Event.GetKey());
		}
		// False leaves the key unhandled, so Slate goes on routing it to the focused widget as it
		// would without this class.
		return false;
	}

	UNorvaLabGuideSubsystem* Guide = nullptr;
	TArray<FString> Pressed;
};

struct FResult
{
	bool bSucceeded = false;
	FString Message;
	int32 Frame = 0;
};
} // namespace

class NorvaLabGuideAutoplayTest : public ::testing::Test
{
protected:
	// The order matters. The save system and Slate are in place before Loop.Init, so start-up
	// already finds both. The guide and the first player come from the loop's game instance and
	// can only be fetched after it.
	void SetUp() override
	{
		FNorvaLabGuideTestLog::Get() = FNorvaLabGuideTestLog();
		IPlatformFeaturesModule::Get().SetSaveGameSystem(&Saves);
		FSlateApplication::Create();
		Reacher = MakeShared<FStepReacher>();
		FSlateApplication::Get().RegisterInputPreProcessor(Reacher);
		ASSERT_TRUE(Loop.Init());
		Guide = UNorvaLabGuideSubsystem::Get(Loop.GetGameInstance());
		ASSERT_TRUE(Guide);
		Reacher->Guide = Guide;
		Player = Loop.GetFirstLocalPlayer();
		Autoplay.Reset(NewObject<UNorvaLabGuideAutoplay>());
	}
	void TearDown() override
	{
		// Null when an assertion in SetUp failed before the autoplay was made; the test framework
		// still runs TearDown then.
		if (Autoplay)
		{
			// Stopping can call the recording callback, which writes to this fixture, so it
			// happens while the fixture's members and the engine are still alive.
			Autoplay->Stop();
		}
		Autoplay.Reset();
		NorvaLab::UnregisterProduct(UNorvaLabGuideTestProduct::StaticClass());
		Loop.Exit();
		// One test shuts Slate down itself.
		if (FSlateApplication::IsInitialized())
		{
			FSlateApplication::Shutdown();
		}
		// The save system is a member of this fixture, so the platform module must not keep the
		// pointer beyond the test.
		IPlatformFeaturesModule::Get().SetSaveGameSystem(nullptr);
		FNorvaLabGuideTestLog::Get() = FNorvaLabGuideTestLog();
	}

	UNorvaLabGuideChapter* MakeChapter(FName Id)
	{
		UNorvaLabGuideChapter* Chapter = NewObject<UNorvaLabGuideChapter>();
		// The strong pointer keeps the chapter from being garbage collected while frames run.
		Kept.Emplace(Chapter);
		Chapter->ChapterId = Id;
		Chapter->Title = FText::FromName(Id);
		return Chapter;
	}
	/** A step reached by ReachKey, whose keyboard script is the one given. */
	static UNorvaLabGuideStep* AddStep(UNorvaLabGuideChapter* Chapter, const FKey& ReachKey, const FNorvaLabInputScript& Keyboard)
	{
		UNorvaLabGuideStep* Step = NewObject<UNorvaLabGuideStep>(Chapter);
		UNorvaLabAutoplayTestCondition* Condition = NewObject<UNorvaLabAutoplayTestCondition>(Step);
		Condition->ReachKey = ReachKey;
		// The same text for every step, whatever its key; it is the tail of the failure messages
		// the tests expect.
		Condition->StatusText = TEXT("waits for Jump");
		Step->Condition = Condition;
		Step->KeyboardScript = Keyboard;
		Chapter->Steps.Add(Step);
		return Step;
	}
	static UNorvaLabAutoplayTestCondition* ConditionOf(UNorvaLabGuideStep* Step) { return Cast<UNorvaLabAutoplayTestCondition>(Step->Condition.Get()); }

	void Offer(const TArray<UNorvaLabGuideChapter*>& Chapters)
	{
		// The chapters are stored before the registration, because registering a new class already
		// fires the products-changed delegate.
		FNorvaLabGuideTestLog::Get().Chapters = Chapters;
		NorvaLab::RegisterProduct(UNorvaLabGuideTestProduct::StaticClass());
		// Registering a class that is already known changes nothing, so the explicit broadcast
		// makes listeners look again in that case too.
		NorvaLab::OnProductsChanged().Broadcast();
	}

	FNorvaLabOnAutoplayFinished Recording()
	{
		return FNorvaLabOnAutoplayFinished::CreateLambda(
			[this](bool bSucceeded, const FString& Message) { Results.Add({bSucceeded, Message, Frame}); });
	}
	// StopBeforeStep is a zero-based step index; -1 plays the chapter to its end.
	bool Play(FName ChapterId, int32 StopBeforeStep = -1, bool bGamepad = false)
	{
		return Autoplay->PlayChapter(ChapterId, Player, bGamepad, Recording(), StopBeforeStep);
	}
	void RunFrames(int32 Count, double DeltaSeconds = 1.0 / 64.0)
	{
		for (int32 Index = 0; Index < Count; ++Index)
		{
			// Counted before the loop runs, so a result reported during a frame carries that
			// frame's number. Results reported from inside a Play or Stop call carry the number of
			// the last frame run.
			++Frame;
			Loop.RunFrames(1, DeltaSeconds);
		}
	}
	/** Frames until the play reports (at most Limit). */
	void RunToResult(int32 Limit = 600, double DeltaSeconds = 1.0 / 64.0)
	{
		// The limit keeps a play that never reports from hanging the test: 600 frames of 1/64
		// second are 9.375 seconds of test time, well beyond the wait before an undone step fails.
		for (int32 Index = 0; Index < Limit && Results.IsEmpty(); ++Index)
		{
			RunFrames(1, DeltaSeconds);
		}
	}

	// Exact binary fractions keep the clock's sums exact.
	FScopedTestClock Clock{512.0};
	FMemorySaveGameSystem Saves;
	FEngineLoop Loop;
	TSharedPtr<FStepReacher> Reacher;
	UNorvaLabGuideSubsystem* Guide = nullptr;
	ULocalPlayer* Player = nullptr;
	TStrongObjectPtr<UNorvaLabGuideAutoplay> Autoplay;
	TArray<TStrongObjectPtr<UNorvaLabGuideChapter>> Kept;
	TArray<FResult> Results;
	int32 Frame = 0;
};

// Variants count from 1: variant 2 on the keyboard takes the second variant script and presses C,
// while variant 3 has no third script and falls back to the base script's A.
TEST_F(NorvaLabGuideAutoplayTest, PlaysTheScriptOfTheConditionsVariantForTheInputKind)
{
	const struct
	{
		int32 Variant;
		bool bGamepad;
		bool bHasVariants;
		FKey Expected;
	} Cases[] = {
		{0, false, true, EKeys::A},
		{1, false, true, EKeys::B},
		{2, false, true, EKeys::C},
		// Beyond the list, or below 1: the step's own script.
		{3, false, true, EKeys::A},
		{-1, true, true, EKeys::Gamepad_FaceButton_Bottom},
		{2, true, true, EKeys::Gamepad_FaceButton_Top},
		// A step that names a variant but has no variant scripts plays its base script.
		{1, false, false, EKeys::A},
		{2, true, false, EKeys::Gamepad_FaceButton_Bottom},
	};
	TArray<UNorvaLabGuideChapter*> Chapters;
	for (int32 Index = 0; Index < int32(UE_ARRAY_COUNT(Cases)); ++Index)
	{
		UNorvaLabGuideChapter* Chapter = MakeChapter(FName(FString::Printf(TEXT("Variant%d"), Index)));
		// The expected key is also the one that finishes the step, so a wrongly chosen script
		// fails twice: the step is not done and the list of pressed keys differs.
		UNorvaLabGuideStep* Step = AddStep(Chapter, Cases[Index].Expected, Script({FNorvaLabInputStep::Press(EKeys::A)}));
		ConditionOf(Step)->Variant = Cases[Index].Variant;
		Step->GamepadScript = Script({FNorvaLabInputStep::Press(EKeys::Gamepad_FaceButton_Bottom)});
		if (Cases[Index].bHasVariants)
		{
			Step->KeyboardVariantScripts = {Script({FNorvaLabInputStep::Press(EKeys::B)}), Script({FNorvaLabInputStep::Press(EKeys::C)})};
			Step->GamepadVariantScripts = {Script({FNorvaLabInputStep::Press(EKeys::Gamepad_FaceButton_Right)}),
				Script({FNorvaLabInputStep::Press(EKeys::Gamepad_FaceButton_Top)})};
		}
		Chapters.Add(Chapter);
	}
	Offer(Chapters);

	for (int32 Index = 0; Index < int32(UE_ARRAY_COUNT(Cases)); ++Index)
	{
		SCOPED_TRACE(Index);
		Results.Reset();
		Reacher->Pressed.Reset();
		ASSERT_TRUE(Play(Chapters[Index]->ChapterId, -1, Cases[Index].bGamepad));
		RunToResult();
		ASSERT_EQ(Results.Num(), 1);
		EXPECT_TRUE(Results[0].bSucceeded) << *Results[0].Message;
		EXPECT_EQ(Results[0].Message, "");
		EXPECT_EQ(Reacher->Pressed, TArray<FString>({Cases[Index].Expected.ToString()}));
	}
}

TEST_F(NorvaLabGuideAutoplayTest, StopBeforeStepPlaysTheStepsBeforeItAndSucceedsWhenItStarts)
{
	UNorvaLabGuideChapter* Chapter = MakeChapter("Walk");
	for (const FKey& Key : {EKeys::A, EKeys::B, EKeys::C, EKeys::D, EKeys::E})
	{
		AddStep(Chapter, Key, Script({FNorvaLabInputStep::Press(Key)}));
	}
	Offer({Chapter});

	ASSERT_TRUE(Play("Walk", 3));
	RunToResult();
	// 200 more frames are over three seconds, enough for a wrongly continued play to press D or to
	// report a second time.
	RunFrames(200);

	ASSERT_EQ(Results.Num(), 1);
	EXPECT_TRUE(Results[0].bSucceeded);
	EXPECT_EQ(Results[0].Message, "");
	EXPECT_EQ(Reacher->Pressed, TArray<FString>({"A", "B", "C"}));
	EXPECT_EQ(Guide->GetActiveStepIndex(), 3);
	EXPECT_FALSE(Autoplay->IsPlaying());

	// A stop at the first step plays nothing and reports from inside the call.
	Results.Reset();
	Reacher->Pressed.Reset();
	ASSERT_TRUE(Play("Walk", 0));
	// No frame has run since the call, so the result must already be there.
	ASSERT_EQ(Results.Num(), 1);
	EXPECT_TRUE(Results[0].bSucceeded);
	RunFrames(10);
	EXPECT_TRUE(Reacher->Pressed.IsEmpty());
}

// Starting a new script ends the running one as not played. That end belongs to a step the guide
// has already left, so it must not be reported as a failure.
TEST_F(NorvaLabGuideAutoplayTest, AStepDoneMidScriptMovesOnToTheNextStepsScript)
{
	UNorvaLabGuideChapter* Chapter = MakeChapter("Look");
	// The first press already does the step; the rest of the script is cut short by the next step's.
	AddStep(Chapter, EKeys::A, Script({FNorvaLabInputStep::Press(EKeys::A), FNorvaLabInputStep::Wait(20), FNorvaLabInputStep::Press(EKeys::X)}));
	AddStep(Chapter, EKeys::B, Script({FNorvaLabInputStep::Press(EKeys::B)}));
	Offer({Chapter});

	ASSERT_TRUE(Play("Look"));
	RunToResult();
	// Longer than the 20-frame wait in the first script, so its X would show up if that script
	// were still running.
	RunFrames(60);

	ASSERT_EQ(Results.Num(), 1);
	EXPECT_TRUE(Results[0].bSucceeded) << *Results[0].Message;
	EXPECT_EQ(Reacher->Pressed, TArray<FString>({"A", "B"}));
	EXPECT_TRUE(Guide->IsChapterDone("Look"));
	EXPECT_FALSE(Autoplay->GetInputPlayer()->IsPlaying());
}

TEST_F(NorvaLabGuideAutoplayTest, AStepWaitingForARelaunchNeitherFailsNorFinishes)
{
	UNorvaLabGuideChapter* Chapter = MakeChapter("Restart");
	// An empty key matches no press, so Enter is sent but the condition is not reached.
	UNorvaLabGuideStep* Step = AddStep(Chapter, FKey(), Script({FNorvaLabInputStep::Press(EKeys::Enter)}));
	ConditionOf(Step)->bWaitsForRelaunch = true;
	AddStep(Chapter, EKeys::B, Script({FNorvaLabInputStep::Press(EKeys::B)}));
	Offer({Chapter});

	ASSERT_TRUE(Play("Restart"));
	// 6.25 seconds, far past the point where an ordinary undone step fails. B must not be pressed
	// either, since the guide stays on the first step.
	RunFrames(400);

	EXPECT_TRUE(Results.IsEmpty());
	EXPECT_TRUE(Autoplay->IsPlaying());
	EXPECT_TRUE(Guide->IsWaitingForRelaunch());
	EXPECT_EQ(Reacher->Pressed, TArray<FString>({"Enter"}));
}

TEST_F(NorvaLabGuideAutoplayTest, AStepNotDoneFailsOnlyOnceBothThirtyFramesAndOneSecondHavePassed)
{
	// The empty script is played on frame 1 and ends on frame 2; the wait counts from there.
	const struct
	{
		const char* Why;
		double DeltaSeconds;
		int32 FailFrame;
	} Cases[] = {
		{"at 128 frames a second the second is the longer wait", 1.0 / 128.0, 2 + 128},
		{"at 8 frames a second the 30 frames are", 1.0 / 8.0, 2 + 30},
	};
	UNorvaLabGuideChapter* Chapter = MakeChapter("Idle");
	AddStep(Chapter, EKeys::J, Script({}));
	Offer({Chapter});

	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		Results.Reset();
		Frame = 0;
		ASSERT_TRUE(Play("Idle"));
		// Checks both sides of the limit: nothing on the frame before, the failure on the frame
		// itself. This needs the exact clock sums, as a rounding error could move the result by a
		// frame.
		RunFrames(Case.FailFrame - 1, Case.DeltaSeconds);
		EXPECT_TRUE(Results.IsEmpty());
		RunFrames(1, Case.DeltaSeconds);
		ASSERT_EQ(Results.Num(), 1);
		EXPECT_FALSE(Results[0].bSucceeded);
		EXPECT_EQ(Results[0].Message, "step 1 was not done after its input: focus now on nothing; waits for Jump");
	}
}

// The two cases fail in different ways. Presses that run out do not fail the script, so the step
// fails later, after the wait for it to be done. A click without its widget fails the script
// itself, hence the other opening of the message.
TEST_F(NorvaLabGuideAutoplayTest, AFailureSaysWhichStepWhatRanOutWhereTheFocusIsAndWhatTheStepWaitsFor)
{
	const struct
	{
		const char* Why;
		FNorvaLabInputScript Script;
		const char* Message;
	} Cases[] = {
		{"a press that ran out", Script({FNorvaLabInputStep::PressUntilDone(EKeys::Q, 2)}),
			"step 2 was not done after its input: script step 1 (press Q until the step is done) ran out after 2 presses, focus on nothing; "
			"focus now on nothing; waits for Jump"},
		{"a click whose target never showed", Script({FNorvaLabInputStep::Wait(3), FNorvaLabInputStep::Click("Tour.Missing")}),
			"the input of step 2 could not be played: Tour.Missing never showed; focus now on nothing; waits for Jump"},
	};
	TArray<UNorvaLabGuideChapter*> Chapters;
	for (int32 Index = 0; Index < int32(UE_ARRAY_COUNT(Cases)); ++Index)
	{
		UNorvaLabGuideChapter* Chapter = MakeChapter(FName(FString::Printf(TEXT("Fail%d"), Index)));
		AddStep(Chapter, EKeys::A, Script({FNorvaLabInputStep::Press(EKeys::A)}));
		AddStep(Chapter, EKeys::J, Cases[Index].Script);
		Chapters.Add(Chapter);
	}
	Offer(Chapters);
	// Finds nothing under any name, so the click target stays missing.
	Autoplay->SetFindWidgetHook([](FName) { return TSharedPtr<SWidget>(); });

	for (int32 Index = 0; Index < int32(UE_ARRAY_COUNT(Cases)); ++Index)
	{
		SCOPED_TRACE(Cases[Index].Why);
		Results.Reset();
		ASSERT_TRUE(Play(Chapters[Index]->ChapterId));
		RunToResult();
		ASSERT_EQ(Results.Num(), 1);
		EXPECT_FALSE(Results[0].bSucceeded);
		EXPECT_EQ(Results[0].Message, Cases[Index].Message);
		EXPECT_FALSE(Autoplay->IsPlaying());
		// The guide stays on the failed step; only the play ends.
		EXPECT_EQ(Guide->GetActiveStepIndex(), 1);
	}
}

TEST_F(NorvaLabGuideAutoplayTest, AScriptRefusedWithoutSlateFailsTheStepInsteadOfWaitingForEver)
{
	UNorvaLabGuideChapter* Chapter = MakeChapter("NoSlate");
	AddStep(Chapter, EKeys::A, Script({FNorvaLabInputStep::Press(EKeys::A)}));
	Offer({Chapter});
	// The input player refuses a script without Slate by returning false and does not call its
	// finish callback, so the autoplay has to act on the return value.
	FSlateApplication::Shutdown();

	// The play itself still starts, because the script is not handed over until the next frame.
	ASSERT_TRUE(Play("NoSlate"));
	RunFrames(1);

	ASSERT_EQ(Results.Num(), 1);
	EXPECT_FALSE(Results[0].bSucceeded);
	EXPECT_EQ(Results[0].Message, "the input of step 1 could not be played; focus now on no Slate; waits for Jump");
	EXPECT_FALSE(Autoplay->IsPlaying());
}

TEST_F(NorvaLabGuideAutoplayTest, TheWidgetFinderSetBeforeTheFirstPlayReachesTheInputPlayer)
{
	UNorvaLabGuideChapter* Chapter = MakeChapter("Card");
	AddStep(Chapter, EKeys::A, Script({FNorvaLabInputStep::PressIfShown(EKeys::A, "Tour.Card")}));
	Offer({Chapter});
	// The box is in no window. That is enough for PressIfShown, which only asks whether the finder
	// returns a widget; a click would also need a path in a window.
	const TSharedRef<SWidget> Card = SNew(SBox);
	Autoplay->SetFindWidgetHook([Card](FName Name) { return Name == "Tour.Card" ? TSharedPtr<SWidget>(Card) : TSharedPtr<SWidget>(); });

	ASSERT_TRUE(Play("Card"));
	RunToResult();

	ASSERT_EQ(Results.Num(), 1);
	EXPECT_TRUE(Results[0].bSucceeded) << *Results[0].Message;
	// Had the finder not reached the input player, the press would have been skipped and this list
	// would be empty.
	EXPECT_EQ(Reacher->Pressed, TArray<FString>({"A"}));
}

TEST_F(NorvaLabGuideAutoplayTest, PlaysThatCannotBindReturnFalseAndOnlyARefusedStartIsReported)
{
	UNorvaLabGuideChapter* Walk = MakeChapter("Walk");
	AddStep(Walk, EKeys::A, Script({FNorvaLabInputStep::Press(EKeys::A)}));
	AddStep(Walk, EKeys::B, Script({FNorvaLabInputStep::Press(EKeys::B)}));
	UNorvaLabGuideChapter* Empty = MakeChapter("Empty");
	Offer({Walk, Empty});

	EXPECT_FALSE(Play("Unknown"));
	EXPECT_TRUE(Results.IsEmpty());
	// No chapter is active yet, so there is nothing to join and nothing is reported.
	EXPECT_FALSE(Autoplay->PlayActiveChapter(Player, false, Recording()));
	EXPECT_TRUE(Results.IsEmpty());

	// A chapter without steps is found but refuses to start. This is the one case here that both
	// returns false and calls the callback.
	EXPECT_FALSE(Play("Empty"));
	ASSERT_EQ(Results.Num(), 1);
	EXPECT_FALSE(Results[0].bSucceeded);
	EXPECT_EQ(Results[0].Message, "the chapter did not start");
	EXPECT_FALSE(Autoplay->IsPlaying());

	// The guide runs the chapter for the first player: another player cannot play it on.
	Results.Reset();
	ASSERT_TRUE(Guide->StartChapter("Walk", Player, true));
	FString Error;
	ULocalPlayer* Other = Loop.GetGameInstance()->CreateLocalPlayer(-1, Error, false);
	ASSERT_TRUE(Other);
	EXPECT_FALSE(Autoplay->PlayActiveChapter(Other, false, Recording()));

	// The guide's own player plays on from where the guide is.
	Guide->SkipStep();
	ASSERT_TRUE(Autoplay->PlayActiveChapter(Player, false, Recording()));
	RunToResult();
	ASSERT_EQ(Results.Num(), 1);
	EXPECT_TRUE(Results[0].bSucceeded) << *Results[0].Message;
	// The list was not cleared during this test, so it also proves that none of the refused plays
	// pressed a key.
	EXPECT_EQ(Reacher->Pressed, TArray<FString>({"B"}));
}

TEST_F(NorvaLabGuideAutoplayTest, StoppingOrReplacingAPlayReportsOnlyAScriptCutShortAtTheGuidesStep)
{
	UNorvaLabGuideChapter* Slow = MakeChapter("Slow");
	AddStep(Slow, EKeys::A, Script({FNorvaLabInputStep::Wait(50), FNorvaLabInputStep::Press(EKeys::A)}));
	UNorvaLabGuideChapter* Walk = MakeChapter("Walk");
	AddStep(Walk, EKeys::B, Script({FNorvaLabInputStep::Press(EKeys::B)}));
	Offer({Slow, Walk});

	// Stopped while the step's script plays: told why, once, then dropped.
	ASSERT_TRUE(Play("Slow"));
	// The script starts on the first of these frames and is still inside its 50-frame wait.
	RunFrames(5);
	Autoplay->Stop();
	ASSERT_EQ(Results.Num(), 1);
	EXPECT_FALSE(Results[0].bSucceeded);
	EXPECT_EQ(Results[0].Message, "the input of step 1 could not be played; focus now on nothing; waits for Jump");
	// Runs past the rest of that wait, so a script that survived the stop would press A.
	RunFrames(100);
	EXPECT_EQ(Results.Num(), 1);
	EXPECT_TRUE(Reacher->Pressed.IsEmpty());

	// Stopped before the script started (the play waits for the next frame): nothing is told.
	Results.Reset();
	ASSERT_TRUE(Play("Slow"));
	Autoplay->Stop();
	RunFrames(100);
	EXPECT_TRUE(Results.IsEmpty());
	EXPECT_TRUE(Reacher->Pressed.IsEmpty());

	// A new play ends the earlier one: its script cut short reports to the earlier callback, the new play goes on.
	TArray<FString> Earlier;
	ASSERT_TRUE(Autoplay->PlayChapter("Slow", Player, false,
		FNorvaLabOnAutoplayFinished::CreateLambda([&Earlier](bool, const FString& Message) { Earlier.Add(Message); })));
	RunFrames(5);
	ASSERT_TRUE(Play("Walk"));
	// The earlier callback runs inside the new Play call, before any frame. Unlike a step done in
	// mid-script, the guide was still on the step whose script was cut short, so this is told as a
	// failure.
	ASSERT_EQ(Earlier.Num(), 1);
	EXPECT_EQ(Earlier[0], "the input of step 1 could not be played; focus now on nothing; waits for Jump");
	RunToResult();
	ASSERT_EQ(Results.Num(), 1);
	EXPECT_TRUE(Results[0].bSucceeded) << *Results[0].Message;
	// Still one entry after the new play has finished: the earlier callback is told once and then
	// dropped.
	EXPECT_EQ(Earlier.Num(), 1);
	EXPECT_EQ(Reacher->Pressed, TArray<FString>({"B"}));
}

// Guards against taking the first script's late end for the end of the second step's script, which
// has not been played yet at that moment.
TEST_F(NorvaLabGuideAutoplayTest, AScriptEndingInTheFrameAfterItsStepWasDoneLeavesTheNextStepToPlay)
{
	// A held key of one frame: the step is done on its down, and the script ends as played on the very
	// next frame, the frame the next step's script is due.
	FNorvaLabInputStep Hold;
	Hold.Kind = ENorvaLabInputStepKind::KeyDown;
	Hold.Key = EKeys::A;
	Hold.Frames = 1;
	UNorvaLabGuideChapter* Chapter = MakeChapter("Quick");
	AddStep(Chapter, EKeys::A, Script({Hold}));
	AddStep(Chapter, EKeys::B, Script({FNorvaLabInputStep::Press(EKeys::B)}));
	Offer({Chapter});

	ASSERT_TRUE(Play("Quick"));
	RunToResult();

	ASSERT_EQ(Results.Num(), 1);
	EXPECT_TRUE(Results[0].bSucceeded) << *Results[0].Message;
	EXPECT_EQ(Reacher->Pressed, TArray<FString>({"A", "B"}));
}
