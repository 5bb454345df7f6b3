#pragma once
// -DemoChapterShots=<folder>: while the tour plays itself (-NorvaLabPlayAll),
// one screenshot per chapter at the step the demo's table names for it, once
// the step card (or the strip over a screen) shows that step and its highlight
// has stood fully drawn on the step's target for a few painted frames:
// <folder>/<NN>-<ChapterId>.png, NN being the chapter's number. It only looks
// and saves what was painted: it gives no input and the run never waits for it.

#include "CoreMinimal.h"

namespace NorvaDemo
{
/** Which of a step's settled frames its shot keeps. */
enum class EChapterShotAt : uint8
{
	/** The first: a thing in the level, before the player walks up to it. */
	FirstSettled,
	/** The last before the step ends: a path of widgets, once the highlight reached its last part. */
	LastSettled,
};

/** The step of a chapter whose target shows the chapter best. */
struct FChapterShotChoice
{
	FName ChapterId;
	/** Index into the chapter's steps (the report's step number less one). */
	int32 StepIndex = 0;
	EChapterShotAt At = EChapterShotAt::LastSettled;
};

/** What the first player sees in one painted frame. */
struct FChapterShotView
{
	/** The guide's running chapter and step; None and INDEX_NONE when no chapter runs. */
	FName ChapterId;
	int32 StepIndex = INDEX_NONE;
	/** The step card or the guide strip shows this step, not the done moment of the one before. */
	bool bCardShowsStep = false;
	/** The step's highlight was drawn at full opacity, not fading. */
	bool bHighlightShown = false;
	/** The highlight's identity and place: another target, kind, label or place starts the wait again. */
	FString HighlightKey;
};

/** What to do after a painted frame. */
struct FChapterShotDecision
{
	/** The choice the decision is about; INDEX_NONE when there is nothing to do. */
	int32 Choice = INDEX_NONE;
	/** Save this frame as the choice's shot, over one saved earlier in the same step. */
	bool bSave = false;
	/** The choice is over: its file holds its shot, or, with bMissed, it has none. */
	bool bFinished = false;
	/** Its step ended before its highlight settled with the card showing it. */
	bool bMissed = false;
};

/**
 * Chooses the frames to save for each choice: those in which the card shows its step while the step's
 * highlight has been drawn fully, unchanged, for SettleFrames painted frames in a row; the first of them
 * or each until the step ends, as the choice says. Each choice finishes once.
 */
class FChapterShotMoments
{
public:
	/** At least two settle frames: the frame that ends one choice's step and begins the next one's never saves. */
	FChapterShotMoments(TArray<FChapterShotChoice> InChoices, int32 InSettleFrames);

	/** One painted frame. */
	FChapterShotDecision Observe(const FChapterShotView& View);
	/** The game ends: the choice whose step runs finishes as if the step had ended. */
	FChapterShotDecision EndWatching();

	const TArray<FChapterShotChoice>& GetChoices() const { return Choices; }
	bool IsSettled(int32 Choice) const { return Done.IsValidIndex(Choice) && Done[Choice]; }

private:
	int32 FindChoice(FName ChapterId, int32 StepIndex) const;

	TArray<FChapterShotChoice> Choices;
	TArray<bool> Done;
	int32 SettleFrames = 1;
	/** The choice whose step is running, its settled frames and the highlight they showed. */
	int32 Watched = INDEX_NONE;
	int32 SettledFrames = 0;
	FString SettledKey;
	/** The watched choice has a saved frame. */
	bool bWatchedSaved = false;
};

/** The settings product's nine chapters, each with its telling step. */
const TArray<FChapterShotChoice>& GetChapterShotChoices();

/** The file of a chapter's shot: <Folder>/<NN>-<ChapterId>.png. */
FString MakeChapterShotFile(const FString& Folder, int32 ChapterNumber, FName ChapterId);

/** With -DemoChapterShots=<folder>: makes the folder and starts watching; false with a reason when it cannot. */
bool StartChapterShots(const TCHAR* CommandLine, FString& OutError);
/** Stops watching. */
void StopChapterShots();
} // namespace NorvaDemo
