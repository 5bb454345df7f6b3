#pragma once
// Runs the guided tour: collects the chapters the products and extensions
// supply, runs one chapter at a time for one local player, begins each step's
// condition and moves on when it is reached or skipped, keeps each player's
// progress in the save slot "NorvaLabGuide", and builds the captions and the
// end-of-chapter summary the menus show.

#include "CoreMinimal.h"
#include "Containers/Ticker.h"
#include "Delegates/Delegate.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "UObject/WeakObjectPtr.h"
#include "Guide/NorvaLabGuideTypes.h"
#include "NorvaLabGuideSubsystem.generated.h"

class ULocalPlayer;
class UNorvaLabGuideChapter;
class UNorvaLabGuideSave;
class UNorvaLabGuideStep;
struct FNorvaLabChapterProgress;
struct FNorvaLabEventRecord;

DECLARE_MULTICAST_DELEGATE(FNorvaLabGuideOnChanged);
DECLARE_MULTICAST_DELEGATE_TwoParams(FNorvaLabGuideOnStep, UNorvaLabGuideChapter*, int32);
DECLARE_MULTICAST_DELEGATE(FNorvaLabGuideOnHintDue);
DECLARE_MULTICAST_DELEGATE_OneParam(FNorvaLabGuideOnChapterFinished, const FNorvaLabChapterSummary&);

UCLASS()
class UNorvaLabGuideSubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	/** The guide of the object's game instance (through its world, the object as a game instance, or a local player's); null when none. */
	static UNorvaLabGuideSubsystem* Get(const UObject* WorldContextObject);

	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;

	// Chapters -------------------------------------------------------------------
	/** The available chapters of the product (None: all of them), in collection order. */
	TArray<UNorvaLabGuideChapter*> GetChapters(FName ProductId = NAME_None);
	/** The unavailable chapters, in collection order. */
	TArray<UNorvaLabGuideChapter*> GetSectionChapters();
	/** Among the available chapters, then the unavailable ones; null when unknown. */
	UNorvaLabGuideChapter* FindChapter(FName ChapterId);
	/** 1-based position among the chapter's siblings; 0 when unknown. */
	int32 GetChapterNumber(FName ChapterId);
	/** The sibling after the chapter; null after the last or when unknown. */
	UNorvaLabGuideChapter* GetNextChapter(FName ChapterId);

	// Running ----------------------------------------------------------------------
	/** Starts the chapter for the player at its first open step (all anew when bRestart or done); false when unknown or without steps. */
	bool StartChapter(FName ChapterId, ULocalPlayer* Player, bool bRestart);
	/** Resumes the saved running step, else starts the first chapter not done, else restarts the first. */
	bool Continue(ULocalPlayer* Player);
	/** Continues a step that waits for the program to be started again; false when nothing waits. */
	bool ResumeAfterRelaunch(ULocalPlayer* Player);
	void SkipStep();
	/** Marks the chapter's open steps skipped and starts the next chapter, or stops. No summary. */
	void SkipChapter();
	/** Leaves the chapter with its running step open again. */
	void StopChapter();
	/** Hands a choice button's id to the running step's condition. */
	void HandleChoice(FName ChoiceId);
	/** The running step's choice buttons; empty without a running step or condition. */
	TArray<FNorvaLabGuideChoice> GetChoices() const;

	// Queries ----------------------------------------------------------------------
	UNorvaLabGuideChapter* GetActiveChapter() const;
	/** Index of the running step; -1 when none runs. */
	int32 GetActiveStepIndex() const { return ActiveStep; }
	/** The running step, or null. */
	UNorvaLabGuideStep* GetActiveStep() const;
	/** The player the guide runs for. */
	ULocalPlayer* GetGuidePlayer() const { return GuidePlayer.Get(); }
	/** The running step's hint may be shown. */
	bool IsHintDue() const { return bHintDue; }
	FNorvaLabConditionContext GetConditionContext() const;
	/** The saved state; ToDo without progress for the chapter or for an index out of range. */
	ENorvaLabStepState GetStepState(FName ChapterId, int32 StepIndex) const;
	/** Saved steps in the state; a chapter without progress counts all its steps as ToDo. */
	int32 CountStepsInState(FName ChapterId, ENorvaLabStepState State);
	bool IsChapterDone(FName ChapterId) const;
	bool IsHidden() const;
	bool IsWaitingForRelaunch() const;
	/** Hides or shows the guide's in-play user interface, saved. */
	void SetHidden(bool bHidden);
	bool CanContinue();
	int32 GetContinueChapterNumber();
	FText GetChapterStatusText(FName ChapterId);
	/** "Chapter {0}: {1} · step {2} of {3}" for where Continue goes; empty when it has nowhere to go. */
	FText GetContinueCaption();
	FText GetProductProgressText(FName ProductId);

	// Events, in the order they are declared -------------------------------------
	FNorvaLabGuideOnChanged OnChanged;
	FNorvaLabGuideOnStep OnStepStarted;
	FNorvaLabGuideOnStep OnStepDone;
	FNorvaLabGuideOnHintDue OnHintDue;
	FNorvaLabGuideOnChapterFinished OnChapterFinished;

private:
	void CollectChapters();
	void AddCollected(const TArray<UNorvaLabGuideChapter*>& List, FName ProductId);
	void HandleProductsChanged();
	TArray<UNorvaLabGuideChapter*> GetSiblings(UNorvaLabGuideChapter* Chapter);

	FNorvaLabChapterProgress* FindProgress(FName ChapterId) const;
	bool IsResumable(const UNorvaLabGuideChapter* Chapter) const;
	bool IsTouched(const FNorvaLabChapterProgress& Progress);
	bool IsAnyProgressTouched();
	/** The running chapter, else the chapter the save was running. */
	UNorvaLabGuideChapter* GetContinueCandidate();
	/** The first available chapter without progress or not done. */
	UNorvaLabGuideChapter* FindFirstOpenChapter();
	FText MakeContinueCaption(UNorvaLabGuideChapter* Chapter, int32 StepIndex);

	void LoadSave(int32 UserIndex);
	void WriteSave();
	void AccountTime();
	void BroadcastChanged();

	void EndRunningCondition();
	void RemoveHintTimer();
	void ScheduleHint();
	void BindEvents();
	void UnbindEvents();
	void HandleEventRecorded(const FNorvaLabEventRecord& Record);

	void StartStep(int32 StepIndex, bool bResumed);
	void HandleReached(int32 StepIndex);
	void GoOnFrom(int32 StepIndex);
	void EndChapter();
	/** Adds the running chapter's time and saves it before another chapter or save takes its place. */
	void KeepRunningChapterTime();

	UPROPERTY(Transient)
	TArray<TObjectPtr<UNorvaLabGuideChapter>> Chapters;

	UPROPERTY(Transient)
	TArray<TObjectPtr<UNorvaLabGuideChapter>> SectionChapters;

	UPROPERTY(Transient)
	TObjectPtr<UNorvaLabGuideChapter> ActiveChapter;

	UPROPERTY(Transient)
	TObjectPtr<UNorvaLabGuideSave> Save;

	bool bChaptersCollected = false;
	int32 ActiveStep = -1;
	int32 SaveUserIndex = 0;
	TWeakObjectPtr<ULocalPlayer> GuidePlayer;
	bool bHintDue = false;
	bool bRelaunched = false;
	/** A relaunch wait was started in this run of the program. */
	bool bRelaunchArmed = false;
	/** Start of the time not yet added to the running chapter; 0 when none runs. */
	double ClockStart = 0.0;
	TArray<FText> ChapterEvents;
	TMap<int32, FText> SkipReasons;
	FTSTicker::FDelegateHandle HintHandle;
	FDelegateHandle ProductsChangedHandle;
	FDelegateHandle EventRecordedHandle;
};
