#pragma once
// One playing instance of a sound, owned by the audio thread. The game
// thread fills it when the sound is played; the audio thread advances its
// playback and tells the device's audio-engine subsystems when it is added
// and about to be deleted.

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"

class USoundBase;
class UWorld;

struct FActiveSound
{
	uint32 GetPlayOrder() const { return PlayOrder; }
	/** Kept alive by its device while it plays. */
	USoundBase* GetSound() const { return Sound; }
	const TWeakObjectPtr<UWorld>& GetWeakWorld() const { return World; }
	/** The object the sound plays for (an actor or a component); may be none. */
	const TWeakObjectPtr<UObject>& GetOwnerObject() const { return Owner; }
	/** Whether the sound's subtitles are to be shown. */
	bool bHandleSubtitles = true;
	/** Seconds played so far (audio thread). */
	float PlaybackTime = 0.0f;

	uint32 PlayOrder = 0;
	USoundBase* Sound = nullptr;
	TWeakObjectPtr<UWorld> World;
	TWeakObjectPtr<UObject> Owner;
	/** The sound's object path in two parts, read on the game thread when it was played. */
	FName SoundPackageName;
	FName SoundAssetName;
	/** The sound is a wave with subtitle user data, so the playback hook hears of it. */
	bool bReportsPlayback = false;
	/** The sound's length when it was played; 0 or less: until stopped. */
	float Duration = 0.0f;
	float NextPlaybackReport = 0.0f;
	/** Loudness the sound plays at (its component's volume multiplier). */
	float VolumeMultiplier = 1.0f;

	// Rendering of a procedural wave into the main output (audio thread).
	/** Place in the wave's samples of the next output frame. */
	double SourceCursor = 0.0;
	/** Samples taken from the wave and not yet passed by the cursor; the first is sample SourceBase. */
	TArray<int16> SourceSamples;
	int64 SourceBase = 0;
};
