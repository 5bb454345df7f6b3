#pragma once
// The on-screen side of the guided tour: speaks each step's line and its
// hint when due, holds the short done moment after a step is reached (the
// step card, the strip and the dock keep showing the finished step), and
// opens the chapter end screen on the guide player's stack once the last
// step's done moment has played. It creates no widget of its own.

#include "CoreMinimal.h"
#include "Containers/Ticker.h"
#include "Delegates/Delegate.h"
#include "Guide/NorvaLabGuideTypes.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "UObject/WeakObjectPtr.h"
#include "NorvaLabGuideUISubsystem.generated.h"

class ULocalPlayer;
class UNorvaLabGuideChapter;
class UNorvaLabGuideSubsystem;
class UNorvaSettingsCoreUIStackSubsystem;

DECLARE_MULTICAST_DELEGATE(FNorvaLabOnDoneMomentChanged);

UCLASS()
class UNorvaLabGuideUISubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	/** The subsystem of the game instance reached from the object (a local player, a widget's player, a world); null when none. */
	static UNorvaLabGuideUISubsystem* Get(const UObject* WorldContext);

	bool ShouldCreateSubsystem(UObject* Outer) const override;
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;

	/** Chapter of the step in its done moment. */
	const TWeakObjectPtr<UNorvaLabGuideChapter>& GetDoneChapter() const { return DoneChapter; }
	/** Index of that step; -1 while no done moment runs. */
	int32 GetDoneStepIndex() const { return DoneStepIndex; }
	/** The guide player at the time the step was reached. */
	const TWeakObjectPtr<ULocalPlayer>& GetDonePlayer() const { return DonePlayer; }
	/** A done moment runs and its chapter still holds a step at its index. */
	bool HasValidDoneMoment() const;

	/** Fired when a done moment begins or ends: refresh whatever shows the guide's current step. */
	FNorvaLabOnDoneMomentChanged OnDoneMomentChanged;

	/** How long a reached step stays on screen as done. */
	static constexpr float DoneMomentSeconds = 0.6f;

private:
	void HandleStepStarted(UNorvaLabGuideChapter* Chapter, int32 StepIndex);
	void HandleStepDone(UNorvaLabGuideChapter* Chapter, int32 StepIndex);
	void HandleHintDue();
	void HandleChapterEnded(const FNorvaLabChapterSummary& Summary);

	void EndDoneMoment();
	void ShowChapterEnd();
	void SpeakForGuidePlayer(const FText& Text);
	/** The text with the narration's player prefix for the guide player; unchanged without narration or player. */
	FText WithPlayerPrefix(const FText& Text) const;
	void RemoveChapterEndTicker();
	bool IsClosing() const;

	TWeakObjectPtr<UNorvaLabGuideSubsystem> Guide;
	FDelegateHandle StepStartedHandle;
	FDelegateHandle StepDoneHandle;
	FDelegateHandle HintDueHandle;
	FDelegateHandle ChapterFinishedHandle;
	FTSTicker::FDelegateHandle ChapterEndTicker;

	TWeakObjectPtr<UNorvaLabGuideChapter> DoneChapter;
	int32 DoneStepIndex = -1;
	TWeakObjectPtr<ULocalPlayer> DonePlayer;
	FNorvaLabChapterSummary PendingSummary;
	TWeakObjectPtr<UNorvaSettingsCoreUIStackSubsystem> PendingStack;
	bool bChapterEndPending = false;
};
