#pragma once
// Plays a guide chapter by itself: each step the guide starts gets its input
// script played one frame later through an input player, and the autoplay
// checks that the guide moved on. It tells its owner once whether the chapter
// (or the part asked for) went through, with a one-line explanation for a log
// when it did not. The guide knows nothing of it: it only sees the input.

#include "CoreMinimal.h"
#include "Containers/Ticker.h"
#include "Delegates/Delegate.h"
#include "NorvaLabInputScript.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"
#include "NorvaLabGuideAutoplay.generated.h"

class SWidget;
class ULocalPlayer;
class UNorvaLabGuideChapter;
class UNorvaLabGuideSubsystem;
class UNorvaLabInputPlayer;
struct FNorvaLabChapterSummary;

DECLARE_DELEGATE_TwoParams(FNorvaLabOnAutoplayFinished, bool /*bSucceeded*/, const FString& /*Message*/);

// The play calls are virtual so that an owner can be tested with an autoplay of its own.
UCLASS(Transient)
class UNorvaLabGuideAutoplay : public UObject
{
	GENERATED_BODY()

public:
	/**
	 * Plays the chapter from its first step, restarting it; StopBeforeStep is the first step not to
	 * play (-1: to the end). False when there is no guide or chapter (InOnFinished is dropped uncalled),
	 * or when the guide refuses to start it (InOnFinished hears false and "the chapter did not start").
	 */
	virtual bool PlayChapter(FName InChapterId, ULocalPlayer* InPlayer, bool bInGamepad, FNorvaLabOnAutoplayFinished InOnFinished,
		int32 InStopBeforeStep = -1);
	/** Plays on from the step the guide is at; false (InOnFinished uncalled) when the guide runs no chapter for this player. */
	virtual bool PlayActiveChapter(ULocalPlayer* InPlayer, bool bInGamepad, FNorvaLabOnAutoplayFinished InOnFinished);
	/** Ends the play without completing it; OnFinished is dropped (a script still playing for the guide's step reports first). */
	virtual void Stop();

	/** Hands the widget finder to the input player now and on every later play. */
	void SetFindWidgetHook(TFunction<TSharedPtr<SWidget>(FName)> Hook);
	/** Hands the widget namer (focus descriptions) to the input player now and on every later play. */
	void SetNameWidgetHook(TFunction<FString(const TSharedRef<SWidget>&)> Hook);

	bool IsPlaying() const { return bPlaying; }
	FName GetChapterId() const { return ChapterId; }
	int32 GetStopBeforeStep() const { return StopBeforeStep; }
	UNorvaLabInputPlayer* GetInputPlayer() const { return InputPlayer; }

	void BeginDestroy() override;

private:
	bool Bind(FName InChapterId, ULocalPlayer* InPlayer, bool bInGamepad, FNorvaLabOnAutoplayFinished InOnFinished);
	void Unbind();
	void CancelPending();
	void Finish(bool bSucceeded, const FString& Message);

	void HandleStepStarted(UNorvaLabGuideChapter* Chapter, int32 StepIndex);
	void HandleChapterFinished(const FNorvaLabChapterSummary& Summary);
	void PlayStepScript(int32 StepIndex, const FNorvaLabInputScript& Script);
	void HandleScriptFinished(bool bPlayed, int32 StepIndex, bool bRefused);
	bool WaitForGuide(int32 StepIndex);

	/** The guide still runs this play's chapter at that step. */
	bool IsGuideAt(int32 StepIndex) const;
	/** Ran-out notes, the focus and what the guide's step still waits for, joined by "; ". */
	FString MakeFailureReport(bool bWithNotes) const;

	UPROPERTY(Transient)
	TObjectPtr<UNorvaLabInputPlayer> InputPlayer;

	TWeakObjectPtr<UNorvaLabGuideSubsystem> Guide;
	TWeakObjectPtr<ULocalPlayer> Player;
	TFunction<TSharedPtr<SWidget>(FName)> FindWidget;
	TFunction<FString(const TSharedRef<SWidget>&)> NameWidget;
	FNorvaLabOnAutoplayFinished OnFinished;
	FName ChapterId;
	int32 StopBeforeStep = -1;
	bool bGamepad = false;
	bool bPlaying = false;
	FDelegateHandle StepStartedHandle;
	FDelegateHandle ChapterFinishedHandle;
	/** Plays the next script, or waits for the guide after one. */
	FTSTicker::FDelegateHandle PendingHandle;
	int32 FramesLeft = 0;
	double Deadline = 0.0;
};
