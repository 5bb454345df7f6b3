/*
 * Drives guide conditions by hand and checks when they report, then checks the lines of a chapter
 * summary, the saved progress of chapters and what a step falls back to. BeginAsGuide and
 * EndAsGuide stand in for the guide: they set up or take down the handler and the flags around the
 * condition's own Begin and End. No engine loop runs here, so a polled condition moves on only
 * when a test ticks the core ticker. Reports counts how often the handler ran, and mostly keeps
 * counting over several begins within one test.
 */
#include "Guide/NorvaLabGuideChapter.h"
#include "Guide/NorvaLabGuideSave.h"
#include "Guide/NorvaLabGuideStep.h"
#include "NorvaLabTestTypes.h"

#include "Containers/Ticker.h"
#include "Misc/OutputDevice.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace
{
/** Begins a condition the way the guide does: bound, cleared, begun. */
void BeginAsGuide(UNorvaLabGuideCondition& Condition, TFunction<void()> OnReached)
{
	// The handler and both flags are set before Begin, because a condition may call MarkReached
	// inside Begin. Without bBegun or the handler, that report would be lost.
	Condition.OnReached.BindLambda(MoveTemp(OnReached));
	Condition.bReached = false;
	Condition.bBegun = true;
	Condition.Begin(FNorvaLabConditionContext());
}

/** Ends it the way the guide does. */
void EndAsGuide(UNorvaLabGuideCondition& Condition)
{
	// The handler goes first and End comes last, so a MarkReached made during or after End finds
	// nobody to tell.
	Condition.OnReached.Unbind();
	Condition.bBegun = false;
	Condition.End();
}
} // namespace

TEST(NorvaLabGuideCondition, ReportsAtMostOncePerBeginAndNeverWhenNotBegun)
{
	TStrongObjectPtr<UNorvaLabTestCondition> Condition(NewObject<UNorvaLabTestCondition>());
	int32 Reports = 0;
	// Bound without BeginAsGuide, so bBegun is still false: a handler is there, and only the
	// missing Begin keeps Reports at 0.
	Condition->OnReached.BindLambda([&] { ++Reports; });
	Condition->MarkReached();
	EXPECT_EQ(Reports, 0) << "before Begin";
	EXPECT_FALSE(Condition->bReached);

	// The guide's handler unbinds the delegate and ends the condition while MarkReached runs.
	BeginAsGuide(*Condition, [&] {
		++Reports;
		EndAsGuide(*Condition);
		Condition->MarkReached();
	});
	// The first call runs the handler, which ends the condition and calls MarkReached again from
	// inside. Neither that nested call nor the second one here may count, so three calls make one
	// report.
	Condition->MarkReached();
	Condition->MarkReached();
	EXPECT_EQ(Reports, 1);
	EXPECT_TRUE(Condition->bReached);
	EXPECT_FALSE(Condition->bBegun);

	// Begun again (the step restarts): it may report once more, here at once from Begin.
	Condition->bReachAtBegin = true;
	// MarkReached now runs inside Begin and takes Reports from 1 to 2, so the call on the next
	// line comes too late to add a third.
	BeginAsGuide(*Condition, [&] { ++Reports; });
	Condition->MarkReached();
	EXPECT_EQ(Reports, 2);
	EXPECT_EQ(Condition->Begins, 2);
	EXPECT_EQ(Condition->Ends, 3) << "every Begin ends first, and the handler ended it once";
}

TEST(NorvaLabPolledCondition, ReachedAtBeginOrOnALaterTickAndNeverAfterEnd)
{
	TStrongObjectPtr<UNorvaLabTestPolledCondition> Condition(NewObject<UNorvaLabTestPolledCondition>());
	int32 Reports = 0;

	// Begin asks once and gets a yes. Asked staying at 1 over the tick shows that no poll was
	// started.
	Condition->bHolds = true;
	BeginAsGuide(*Condition, [&] { ++Reports; });
	EXPECT_EQ(Reports, 1) << "already true at Begin";
	FTSTicker::GetCoreTicker().Tick(0.1f);
	EXPECT_EQ(Condition->Asked, 1) << "no ticker was left behind";
	EndAsGuide(*Condition);

	Condition->bHolds = false;
	Condition->Asked = 0;
	BeginAsGuide(*Condition, [&] {
		++Reports;
		EndAsGuide(*Condition);
	});
	// The answer is still no, so these ticks may ask but must leave Reports at the 1 it had from
	// the first part.
	FTSTicker::GetCoreTicker().Tick(0.1f);
	FTSTicker::GetCoreTicker().Tick(0.1f);
	EXPECT_EQ(Reports, 1);
	Condition->bHolds = true;
	FTSTicker::GetCoreTicker().Tick(0.1f);
	EXPECT_EQ(Reports, 2) << "reached on the tick it became true";
	// Taken after the tick that ended the condition from within its own poll. A poll still
	// registered would raise Asked on the next tick.
	const int32 AskedWhenReached = Condition->Asked;
	FTSTicker::GetCoreTicker().Tick(0.1f);
	EXPECT_EQ(Condition->Asked, AskedWhenReached) << "the poll stops once reached";

	// Ended before it holds: nothing more, even once it holds.
	Condition->bHolds = false;
	BeginAsGuide(*Condition, [&] { ++Reports; });
	// Begin got a no, so a poll is waiting at this point, and End has to remove it.
	EndAsGuide(*Condition);
	Condition->bHolds = true;
	FTSTicker::GetCoreTicker().Tick(0.1f);
	EXPECT_EQ(Reports, 2);
}

TEST(NorvaLabPolledCondition, WithoutAnAnswerLogsThePureVirtualAndIsNeverReached)
{
	TStrongObjectPtr<UNorvaLabUnansweredPolledCondition> Condition(NewObject<UNorvaLabUnansweredPolledCondition>());
	// Has to exist before Begin, since the first of the two messages is logged there.
	FScopedOutputDeviceCapture Log;
	int32 Reports = 0;
	BeginAsGuide(*Condition, [&] { ++Reports; });
	FTSTicker::GetCoreTicker().Tick(0.1f);
	EndAsGuide(*Condition);
	EXPECT_EQ(Reports, 0);
	EXPECT_EQ(Log.Count("Pure virtual not implemented (UNorvaLabPolledCondition::IsReachedNow)"), 2) << "at Begin and on the tick";
}

TEST(NorvaLabChapterSummary, MakeLinesListsOnlyWhatItHas)
{
	const FText Dash = INVTEXT("Dash");
	const FText Fov = INVTEXT("Field of view");
	const struct
	{
		TArray<FText> Events;
		TArray<FText> Changes;
		TArray<FText> Skipped;
		// One line for each list that isn't empty, in the order events, changes, skipped. The
		// first case has three empty lists and so expects no lines at all.
		TArray<FString> Expected;
	} Cases[] = {
		{{}, {}, {}, {}},
		{{}, {}, {INVTEXT("Look around (no gamepad)")}, {"Skipped: Look around (no gamepad)."}},
		{{Dash, Fov}, {INVTEXT("Field of view to 100")}, {},
			{"Events: Dash, Field of view.", "Changed: Field of view to 100."}},
		{{Dash}, {Fov}, {INVTEXT("Jump"), INVTEXT("Crouch")}, {"Events: Dash.", "Changed: Field of view.", "Skipped: Jump, Crouch."}},
	};
	for (const auto& Case : Cases)
	{
		FNorvaLabChapterSummary Summary;
		Summary.Events = Case.Events;
		Summary.Changes = Case.Changes;
		Summary.Skipped = Case.Skipped;
		TArray<FString> Lines;
		// Compared as strings, because FText has no operator== for the array comparison to use.
		for (const FText& Line : Summary.MakeLines())
		{
			Lines.Add(Line.ToString());
		}
		EXPECT_EQ(Lines, Case.Expected);
	}
}

TEST(NorvaLabGuideSave, ProgressIsAddedOnceAndResetWhenTheChapterChangedLength)
{
	TStrongObjectPtr<UNorvaLabGuideSave> Save(NewObject<UNorvaLabGuideSave>());
	EXPECT_EQ(Save->ActiveStep, -1);
	EXPECT_FALSE(Save->FindProgress("Intro"));

	// The reference points into Save->Chapters, so the writes below show up in Chapters[0]. Adding
	// another chapter can move the array, so neither Added nor Reset may be used once Lights has
	// been added.
	FNorvaLabChapterProgress& Added = Save->FindOrAddProgress("Intro", 3);
	EXPECT_EQ(Added.Steps, (TArray<ENorvaLabStepState>{ENorvaLabStepState::ToDo, ENorvaLabStepState::ToDo, ENorvaLabStepState::ToDo}));
	Added.Steps[0] = ENorvaLabStepState::Done;
	Added.bDone = true;
	Added.Seconds = 42.f;
	Save->FindOrAddProgress("Intro", 3);
	ASSERT_EQ(Save->Chapters.Num(), 1);
	EXPECT_EQ(Save->Chapters[0].Steps[0], ENorvaLabStepState::Done) << "same length: kept";

	const FNorvaLabChapterProgress& Reset = Save->FindOrAddProgress("Intro", 2);
	EXPECT_EQ(Reset.Steps, (TArray<ENorvaLabStepState>{ENorvaLabStepState::ToDo, ENorvaLabStepState::ToDo}));
	EXPECT_FALSE(Reset.bDone);
	EXPECT_EQ(Reset.Seconds, 42.f);
	Save->FindOrAddProgress("Lights", 1);
	EXPECT_EQ(Save->Chapters.Num(), 2);
	EXPECT_EQ(Save->Chapters[1].ChapterId, FName("Lights")) << "in the order first touched";
}

TEST(NorvaLabGuideStep, LineCardAndScriptFallBackToTheStepsOwn)
{
	TStrongObjectPtr<UNorvaLabGuideStep> Step(NewObject<UNorvaLabGuideStep>());
	Step->Line = INVTEXT("Walk to the lamp");
	Step->CardOwner = "Lamp";
	Step->CardMember = "OnSwitched";
	Step->KeyboardScript = FNorvaLabInputScript();
	Step->KeyboardVariantScripts.Add(FNorvaLabInputScript());
	EXPECT_EQ(Step->GetLine().ToString(), "Walk to the lamp") << "no condition";
	FName Owner;
	FName Member;
	EXPECT_TRUE(Step->GetCard(Owner, Member));
	EXPECT_EQ(Member, FName("OnSwitched"));
	// Both keyboard scripts are default-made and alike, so only the address tells which one was
	// chosen.
	EXPECT_EQ(&Step->GetScript(false), &Step->KeyboardScript);

	UNorvaLabTestCondition* Condition = NewObject<UNorvaLabTestCondition>(Step.Get());
	Step->Condition = Condition;
	EXPECT_EQ(Step->GetLine().ToString(), "Walk to the lamp") << "the condition's line is empty";
	Condition->Line = INVTEXT("Press E at the lamp");
	EXPECT_EQ(Step->GetLine().ToString(), "Press E at the lamp");

	// Variant 0 is the base script and variant n is element n - 1: variant 1 takes element 0,
	// while variant 2 would need element 1, which isn't there.
	Condition->Variant = 1;
	EXPECT_EQ(&Step->GetScript(false), &Step->KeyboardVariantScripts[0]);
	EXPECT_EQ(&Step->GetScript(true), &Step->GamepadScript) << "no gamepad variant";
	Condition->Variant = 2;
	EXPECT_EQ(&Step->GetScript(false), &Step->KeyboardScript) << "only one variant: the base script";

	// CardOwner is still "Lamp", but an owner without a member makes no card.
	Step->CardMember = NAME_None;
	EXPECT_FALSE(Step->GetCard(Owner, Member));

	TStrongObjectPtr<UNorvaLabGuideChapter> Chapter(NewObject<UNorvaLabGuideChapter>());
	Chapter->Title = INVTEXT("Lights");
	EXPECT_EQ(Chapter->GetStepHeader(2, 5).ToString(), "Chapter 2 · Lights");
}
