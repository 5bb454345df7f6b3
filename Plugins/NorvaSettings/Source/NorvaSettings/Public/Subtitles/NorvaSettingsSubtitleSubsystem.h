#pragma once
// The framework's subtitle subsystem: one per game instance. It holds the
// subtitle lines on screen or fading (the queue), who holds subtitles hidden,
// and tells the subtitle display when either changed. The display calls
// Update every frame. Game thread only.

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Containers/Ticker.h"
#include "Subtitles/NorvaSettingsSubtitleQueue.h"
#include "Subtitles/NorvaSettingsSubtitleSources.h"
#include "Subtitles/SubtitlesAndClosedCaptionsDelegates.h"
#include "UObject/WeakObjectPtr.h"
#include "NorvaSettingsSubtitleSubsystem.generated.h"

UCLASS()
class UNorvaSettingsSubtitleSubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	DECLARE_MULTICAST_DELEGATE(FOnSubtitlesChanged);

	/** Not on a dedicated server, and not when the game has a concrete subclass of its own. */
	bool ShouldCreateSubsystem(UObject* Outer) const override;
	/** Reading speed and minimum time from the project settings; the engine sources with the framework display. */
	void Initialize(FSubsystemCollectionBase& Collection) override;
	/** Unbinds the engine sources and forgets the holders; queued lines go with the subsystem. */
	void Deinitialize() override;

	/** The project settings choose the framework's own subtitle display rather than the engine's. */
	UFUNCTION(BlueprintCallable)
	static bool UsesNorvaDisplay();

	/** Queues a line; Duration 0 or less keeps it until stopped. 0 (nothing queued) for an empty text. */
	UFUNCTION(BlueprintCallable)
	int32 QueueSubtitle(const FNorvaSettingsSubtitleCue& Cue, float Duration);

	/** Ends the line, which still stays for its reading time; false when no line has the id. */
	UFUNCTION(BlueprintCallable)
	bool StopSubtitle(int32 CueId);

	UFUNCTION(BlueprintCallable)
	void StopAllSubtitles();

	/** Subtitles stay hidden while any holder is alive and held; held weakly. */
	UFUNCTION(BlueprintCallable)
	void HoldSubtitlesHidden(UObject* Holder);

	UFUNCTION(BlueprintCallable)
	void ReleaseSubtitlesHidden(UObject* Holder);

	UFUNCTION(BlueprintCallable)
	bool AreSubtitlesHeldHidden() const;

	/** Once per frame from the display: queues due pending entries and removes lines whose fade-out is over. */
	void Update();

	/** The subsystem's time: the platform's high-resolution seconds. */
	static double GetNow();

	/** The lines in queue order (oldest first). */
	const TArray<FNorvaSettingsQueuedSubtitle>& GetLines() const { return Queue.GetLines(); }

	/**
	 * Re-times a queued line from now (Duration > 0, not before its reading
	 * time) or keeps it until stopped (0 or less); fires OnSubtitlesChanged.
	 * For sources that learn a line's length only after queueing it.
	 */
	bool RetimeSubtitle(int32 CueId, float Duration);

	/** Fired whenever the lines or the hidden state changed. */
	FOnSubtitlesChanged OnSubtitlesChanged;

	// The engine's subtitle sources ---------------------------------------------------
	/** At Initialize with the framework's display: the legacy subtitle manager and the five subtitle hooks. */
	void BindEngineSubtitleSources();
	/** At Deinitialize: removes only what is still bound to this subsystem. */
	void UnbindEngineSubtitleSources();
	/** A source's entry: ignored, re-timed, kept pending for its start offset or queued. */
	void QueueSourceEntry(const FNorvaSettingsSubtitleEntry& Entry, UObject* SourceObject, int32 SourceKey);
	/** Queues the entry with the speaker of the source's actor; returns the cue id. */
	int32 QueueFromSource(const FNorvaSettingsSubtitleEntry& Entry, UObject* SourceObject, int32 SourceKey, FName SoundKey, float Duration);
	/** Queues the pending entries that are due and forgets stale keep-alive keys; whether anything was queued. */
	bool ReleaseDuePending(double Now);
	/** A playing wave reported itself: its entries whose window holds the playback time show, untimed ones kept alive. */
	void KeepAliveSoundEntries(FName SoundKey, const TArray<FSubtitleAssetData>& Entries);
	/** A sound ended: lines that follow its length are stopped, its records and pending entries dropped. */
	void StopCuesOfSource(int32 SourceKey);
	void OnLegacySubtitleText(const FText& Text);

	// The hook handlers: off the game thread each posts itself to the game thread, except is-active.
	void HandleQueueHook(const FQueueSubtitleParameters& Parameters, ESubtitleTiming Timing);
	void HandleSoundPlaybackHook(FName PackageName, FName AssetName, float PlaybackTime);
	/** From any thread: off the game thread it answers from the snapshot of showing texts. */
	bool HandleIsActiveHook(const FSubtitleAssetData& Subtitle);
	void HandleStopHook(const FSubtitleAssetData& Subtitle);
	void HandleStopAllHook();

	const TArray<FNorvaSettingsSubtitleSourceRecord>& GetSourceRecords() const { return SourceRecords; }
	const TArray<FNorvaSettingsPendingSubtitle>& GetPendingEntries() const { return PendingEntries; }
	bool AreEngineHooksBound() const { return bEngineHooksBound; }

private:
	FNorvaSettingsSubtitleQueue Queue;
	TArray<TWeakObjectPtr<UObject>> HiddenHolders;

	// Engine sources (game thread, except the snapshot).
	void PruneSourceRecords();
	void PruneQueueAndRecords(double Now);
	void UpdatePendingTicker();
	bool TickPending(float DeltaTime);
	void ClearSourceState();
	bool IsTextShowing(const FString& Text) const;
	/** Keeps the snapshot the is-active hook reads off the game thread in step with the records. */
	void RefreshShowingTexts();
	TArray<FNorvaSettingsSubtitleSourceRecord> SourceRecords;
	TArray<FNorvaSettingsPendingSubtitle> PendingEntries;
	TArray<FNorvaSettingsSubtitleKeepAlive> KeepAliveKeys;
	FTSTicker::FDelegateHandle PendingTicker;
	FDelegateHandle LegacyListener;
	bool bLegacyListenerAdded = false;
	FString LastLegacyText;
	int32 LegacyCueId = 0;
	bool bEngineHooksBound = false;
	mutable std::mutex ShowingTextsLock;
	TArray<FString> ShowingTexts;
};
