#pragma once
// What the engine's subtitle sources hand the subtitle subsystem: entries
// made from the engine's subtitle data, the record of each line a source
// queued, entries waiting for their start offset, and the keep-alive state
// of playing sound waves.

#include "CoreMinimal.h"
#include "Sound/SubtitleAssetUserData.h"
#include "UObject/WeakObjectPtr.h"

struct FActiveSound;
class USoundBase;

struct FNorvaSettingsSubtitleEntry
{
	FText Text;
	ESubtitleDurationType DurationType = ESubtitleDurationType::UseSoundDuration;
	float Duration = 0.0f;
	float StartOffset = 0.0f;
	float Priority = 0.0f;
	ESubtitleType SubtitleType = ESubtitleType::Subtitle;
	/** The duration the line is queued with, when it has one. */
	float SetDuration = 0.0f;
	bool bHasDuration = false;
	/** max(StartOffset, 0). */
	float Delay = 0.0f;
	/** No duration of its own: the line follows the sound. */
	bool bUseSoundDuration = true;

	/** The duration the line is queued with: max(SetDuration, 0.05) when it has one, else 0 (until stopped). */
	float GetQueueDuration() const;
};

/** One line a source queued. */
struct FNorvaSettingsSubtitleSourceRecord
{
	int32 CueId = 0;
	/** The active sound's play order; 0 for the subtitle hooks. */
	int32 SourceKey = 0;
	/** The object path of a playing sound wave; none otherwise. */
	FName SoundKey;
	FNorvaSettingsSubtitleEntry Entry;
};

/** An entry waiting for its start offset. */
struct FNorvaSettingsPendingSubtitle
{
	FNorvaSettingsSubtitleEntry Entry;
	TWeakObjectPtr<UObject> SourceObject;
	int32 SourceKey = 0;
	double DueTime = 0.0;
};

/** A playing sound wave that reports its playback. */
struct FNorvaSettingsSubtitleKeepAlive
{
	FName SoundKey;
	double StartTime = 0.0;
	double LastReported = 0.0;
};

namespace NorvaSettings
{
/** Same text (the engine's text comparison) and the same timing, priority and type. */
bool IsSameSubtitleEntry(const FNorvaSettingsSubtitleEntry& A, const FNorvaSettingsSubtitleEntry& B);
/** Text comparison of the hooks and the legacy source: ASCII case ignored; empty equals none. */
bool IsSameSubtitleText(const FString& A, const FString& B);

/** An entry from the engine's subtitle data, with a duration when its type is UseDurationProperty. */
FNorvaSettingsSubtitleEntry MakeSubtitleEntry(const FSubtitleAssetData& Data);
/** A dialogue line's entry: the sound's duration, timed by it, offset 0, priority 1, a plain subtitle. */
FNorvaSettingsSubtitleEntry MakeSoundTextEntry(const FText& Text, float SoundDuration);
/**
 * The entries of a sound that starts playing (audio thread): its subtitle
 * user data in order, and a dialogue proxy's own text when the active sound
 * handles subtitles and "au.UseNewSubtitles" is absent or not 0.
 */
TArray<FNorvaSettingsSubtitleEntry> CollectSoundSubtitleEntries(const FActiveSound& ActiveSound, const USoundBase& Sound);
/** Whether "au.UseNewSubtitles" is absent or not 0; safe on the audio thread. */
bool UsesNewSubtitles();

/** Game thread: the world's subtitle subsystem queues entries posted from the audio thread. */
void QueuePostedEntries(const TWeakObjectPtr<UWorld>& World, const TWeakObjectPtr<UObject>& SourceObject, int32 SourceKey,
	const TArray<FNorvaSettingsSubtitleEntry>& Entries);
/** Game thread: the world's subtitle subsystem stops the lines of a sound that ended. */
void StopPostedSound(const TWeakObjectPtr<UWorld>& World, int32 SourceKey);
} // namespace NorvaSettings
