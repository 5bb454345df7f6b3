#pragma once
// The framework's subtitle subsystem: one per game instance. It holds the
// subtitle lines on screen or fading (the queue), who holds subtitles hidden,
// and tells the subtitle display when either changed. The display calls
// Update every frame. Game thread only.

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Subtitles/NorvaSettingsSubtitleQueue.h"
#include "UObject/WeakObjectPtr.h"

UCLASS()
class UNorvaSettingsSubtitleSubsystem : public UGameInstanceSubsystem
{
	UCLASS_BODY(UNorvaSettingsSubtitleSubsystem, UGameInstanceSubsystem, "NorvaSettings")

public:
	DECLARE_MULTICAST_DELEGATE(FOnSubtitlesChanged);

	/** Not on a dedicated server, and not when the game has a concrete subclass of its own. */
	bool ShouldCreateSubsystem(UObject* Outer) const override;
	/** Reading speed and minimum time from the project settings. */
	void Initialize(FSubsystemCollectionBase& Collection) override;
	/** Forgets the holders; queued lines go with the subsystem. */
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

	/** Once per frame from the display: removes lines whose fade-out is over. */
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

private:
	FNorvaSettingsSubtitleQueue Queue;
	TArray<TWeakObjectPtr<UObject>> HiddenHolders;
};
