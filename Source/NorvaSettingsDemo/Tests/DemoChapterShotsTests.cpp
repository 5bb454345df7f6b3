// The moment each chapter's screenshot is taken: the chosen step, shown on the
// card with its highlight fully drawn and unchanged for the settle frames; and
// the table of chosen steps against the settings product's chapters.

#include "DemoChapterShots.h"

#include "Chapters/NorvaLabSettingsChapters.h"
#include "Guide/NorvaLabGuideChapter.h"
#include "Guide/NorvaLabGuideStep.h"

#include <gtest/gtest.h>

namespace
{
using NorvaDemo::EChapterShotAt;
using NorvaDemo::FChapterShotView;

// The choices below take Walk at step 1 and Pause at step 0, so Walk at 0 and Pause at 1 are
// frames that must be passed over although their chapter is known.
const FName Walk(TEXT("Walk"));
const FName Pause(TEXT("Pause"));

// A frame that meets every condition for saving; each case spoils one field of it. The key stays
// the same by default, so repeated frames count as a highlight standing still.
FChapterShotView Shown(FName Chapter, int32 Step, const TCHAR* Key = TEXT("A"))
{
	FChapterShotView View;
	View.ChapterId = Chapter;
	View.StepIndex = Step;
	View.bCardShowsStep = true;
	View.bHighlightShown = true;
	View.HighlightKey = Key;
	return View;
}

/** The same frame with the card still on the done moment of the step before. */
FChapterShotView DoneMoment(FName Chapter, int32 Step)
{
	FChapterShotView View = Shown(Chapter, Step);
	// The step index has already moved on to the new step; only the card lags behind.
	View.bCardShowsStep = false;
	return View;
}

/**
 * The decisions for a run of frames, one word each: w(ait), s(ave), S (save, the choice finished),
 * f(inished with the frame saved last), m(issed), followed by the choice's index.
 */
FString Calls(NorvaDemo::FChapterShotMoments& Moments, const TArray<FChapterShotView>& Frames)
{
	FString Result;
	for (const FChapterShotView& Frame : Frames)
	{
		const NorvaDemo::FChapterShotDecision Decision = Moments.Observe(Frame);
		// The order of the tests matters: without a choice the other flags are not looked at, and
		// f is what remains when a choice neither saves nor misses. Choice 0 with bSave and
		// bFinished gives "S0", without bFinished "s0".
		const TCHAR* Word = Decision.Choice == INDEX_NONE ? TEXT("w")
			: Decision.bSave ? (Decision.bFinished ? TEXT("S") : TEXT("s"))
			: Decision.bMissed ? TEXT("m")
							   : TEXT("f");
		Result += Word;
		if (Decision.Choice != INDEX_NONE)
		{
			Result += FString::FromInt(Decision.Choice);
		}
		Result += TEXT(" ");
	}
	return Result.TrimEnd();
}
} // namespace

// Runs every case under both modes. FirstSettled saves once and is finished with that frame;
// LastSettled saves again on each settled frame and finishes only when the step is left, so the
// last save is the one that counts.
TEST(DemoChapterShots, AChosenStepIsSavedOnceItsHighlightStoodStillForTheSettleFramesWithTheCardShowingIt)
{
	// Keeps key A, so only the cleared flag can be what starts the count again.
	FChapterShotView Fading = Shown(Walk, 1);
	Fading.bHighlightShown = false;
	FChapterShotView Nothing = Shown(Walk, 1);
	// The reverse of the fade: the flag still says shown, and the empty key alone has to break the
	// count.
	Nothing.HighlightKey.Reset();
	const FChapterShotView Other = Shown(Walk, 2);
	struct FCase
	{
		const char* What;
		TArray<FChapterShotView> Frames;
		const TCHAR* First;
		const TCHAR* Last;
	};
	// With three settle frames, A A B B B saves on the fifth frame, because the first B counts as
	// one. Settling goes on under the done moment, so the first frame on which the card shows the
	// step is saved at once. In the last case the frame that reports f0 is also the first still
	// frame of Pause, which is why s1 follows after a single w.
	const FCase Cases[] = {
		{"three still frames, then the next step", {Shown(Walk, 1), Shown(Walk, 1), Shown(Walk, 1), Shown(Walk, 1), Other}, TEXT("w w S0 w w"), TEXT("w w s0 s0 f0")},
		{"other steps and no chapter are never saved", {Shown(Walk, 0), Shown(Walk, 0), Shown(Walk, 0), Shown(Pause, 1), Shown(Pause, 1), Shown(Pause, 1), Shown(NAME_None, 1), Shown(NAME_None, 1), Shown(NAME_None, 1)},
			TEXT("w w w w w w w w w"), TEXT("w w w w w w w w w")},
		{"a fade starts the count again", {Shown(Walk, 1), Shown(Walk, 1), Fading, Shown(Walk, 1), Shown(Walk, 1), Shown(Walk, 1), Other}, TEXT("w w w w w S0 w"), TEXT("w w w w w s0 f0")},
		{"a frame without a highlight starts it again", {Shown(Walk, 1), Shown(Walk, 1), Nothing, Shown(Walk, 1), Shown(Walk, 1), Shown(Walk, 1), Other}, TEXT("w w w w w S0 w"), TEXT("w w w w w s0 f0")},
		{"a highlight that moves on starts it again", {Shown(Walk, 1, TEXT("A")), Shown(Walk, 1, TEXT("A")), Shown(Walk, 1, TEXT("B")), Shown(Walk, 1, TEXT("B")), Shown(Walk, 1, TEXT("B")), Other},
			TEXT("w w w w S0 w"), TEXT("w w w w s0 f0")},
		// A quick step shows on the card only once the done moment of the one before is over.
		{"settled under the done moment, saved when the card shows the step", {DoneMoment(Walk, 1), DoneMoment(Walk, 1), DoneMoment(Walk, 1), DoneMoment(Walk, 1), Shown(Walk, 1), Other},
			TEXT("w w w w S0 w"), TEXT("w w w w s0 f0")},
		{"the card never shows it: missed", {DoneMoment(Walk, 1), DoneMoment(Walk, 1), DoneMoment(Walk, 1), Other}, TEXT("w w w m0"), TEXT("w w w m0")},
		{"it ends before it settled: missed, and never seen again", {Shown(Walk, 1), Shown(Walk, 1), Other, Shown(Walk, 1), Shown(Walk, 1), Shown(Walk, 1)}, TEXT("w w m0 w w w"), TEXT("w w m0 w w w")},
		{"the chapter ends with it: finished", {Shown(Walk, 1), Shown(Walk, 1), Shown(Walk, 1), Shown(NAME_None, INDEX_NONE)}, TEXT("w w S0 w"), TEXT("w w s0 f0")},
		{"each chapter at its own step", {Shown(Walk, 1), Shown(Walk, 1), Shown(Walk, 1), Shown(Pause, 0), Shown(Pause, 0), Shown(Pause, 0), Shown(Pause, 1)},
			TEXT("w w S0 w w S1 w"), TEXT("w w s0 f0 w s1 f1")},
	};
	for (const FCase& Case : Cases)
	{
		for (const EChapterShotAt At : {EChapterShotAt::FirstSettled, EChapterShotAt::LastSettled})
		{
			// Made anew for each case and mode, since a finished or missed choice is remembered
			// and would not be reported again. The digits in the expected words are positions in
			// this list: 0 for Walk, 1 for Pause.
			NorvaDemo::FChapterShotMoments Moments({{Walk, 1, At}, {Pause, 0, At}}, 3);
			EXPECT_EQ(Calls(Moments, Case.Frames), At == EChapterShotAt::FirstSettled ? Case.First : Case.Last)
				<< Case.What << (At == EChapterShotAt::FirstSettled ? " (first)" : " (last)");
		}
	}
}

// No frame of another step follows here to close the choice, so EndWatching has to settle it:
// finished if a frame was saved, missed if the step was seen but never saved.
TEST(DemoChapterShots, AStepThatEndsTheGameFinishesWithItsLastSavedFrame)
{
	NorvaDemo::FChapterShotMoments Saved({{Walk, 1, EChapterShotAt::LastSettled}}, 3);
	// The small s leaves the choice open, which is what gives EndWatching something to finish.
	EXPECT_EQ(Calls(Saved, {Shown(Walk, 1), Shown(Walk, 1), Shown(Walk, 1)}), TEXT("w w s0"));
	const NorvaDemo::FChapterShotDecision Ended = Saved.EndWatching();
	EXPECT_EQ(Ended.Choice, 0);
	EXPECT_TRUE(Ended.bFinished && !Ended.bMissed && !Ended.bSave);
	EXPECT_EQ(Saved.EndWatching().Choice, INDEX_NONE) << "finished once";

	// One frame out of the three needed: the step was watched but had not settled.
	NorvaDemo::FChapterShotMoments Unsettled({{Walk, 1, EChapterShotAt::LastSettled}}, 3);
	EXPECT_EQ(Calls(Unsettled, {Shown(Walk, 1)}), TEXT("w"));
	EXPECT_TRUE(Unsettled.EndWatching().bMissed);
	EXPECT_EQ(NorvaDemo::FChapterShotMoments({{Walk, 1}}, 3).EndWatching().Choice, INDEX_NONE) << "nothing watched, nothing to finish";
}

TEST(DemoChapterShots, EachChapterOfTheSettingsProductHasOneChosenStepThatPointsAtSomething)
{
	TArray<UNorvaLabGuideChapter*> Chapters;
	NorvaLabSettings::BuildChapters(nullptr, Chapters);
	ASSERT_EQ(Chapters.Num(), 9);
	const TArray<NorvaDemo::FChapterShotChoice>& Choices = NorvaDemo::GetChapterShotChoices();
	// Equal counts, together with the lookup of each chapter below, leave no room for a choice
	// that belongs to no chapter, as long as the chapter ids differ.
	EXPECT_EQ(Choices.Num(), Chapters.Num());
	for (int32 Index = 0; Index < Chapters.Num(); ++Index)
	{
		const UNorvaLabGuideChapter* Chapter = Chapters[Index];
		// Found by id, so the table need not follow the order of the chapters.
		const NorvaDemo::FChapterShotChoice* Choice = Choices.FindByPredicate([Chapter](const NorvaDemo::FChapterShotChoice& Each) { return Each.ChapterId == Chapter->ChapterId; });
		ASSERT_NE(Choice, nullptr) << Chapter->ChapterId.ToString();
		// Has to stop the test here, because the next line indexes Steps with this value.
		ASSERT_TRUE(Chapter->Steps.IsValidIndex(Choice->StepIndex)) << Chapter->ChapterId.ToString();
		// A step without a target would give the highlight nothing to point at. The message counts
		// steps from one, the table from zero.
		EXPECT_NE(Chapter->Steps[Choice->StepIndex]->Target, nullptr) << Chapter->ChapterId.ToString() << " step " << Choice->StepIndex + 1;
		// The file is named by the chapter's number as the report counts it.
		EXPECT_EQ(NorvaDemo::MakeChapterShotFile(TEXT("/tmp/shots"), Index + 1, Chapter->ChapterId),
			FString::Printf(TEXT("/tmp/shots/%02d-%s.png"), Index + 1, *Chapter->ChapterId.ToString()));
	}
}
