#pragma once
// The engine's subtitle hooks: five single-bound delegates through which the
// engine hands subtitles to whichever system shows them. A subtitle system
// that registers the "SubtitlesAndClosedCaptions" modular feature owns them.
// The sound-wave playback hook is called from the audio thread and guarded
// by its own lock (bind, unbind and call it under SoundWavePlaybackLock).

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Features/IModularFeature.h"
#include "Sound/SubtitleAssetUserData.h"

#include <mutex>

/** Who ends a queued subtitle: its own duration (internal) or a later stop call (external). */
enum class ESubtitleTiming : uint8
{
	InternallyTimed = 0,
	ExternallyTimed = 1,
};

struct FQueueSubtitleParameters
{
	FSubtitleAssetData Subtitle;
	/** Replaces the data's Duration when set. */
	TOptional<float> Duration;
	/** Replaces the data's StartOffset when set. */
	TOptional<float> StartOffset;
};

struct FSubtitlesAndClosedCaptionsDelegates
{
	DECLARE_DELEGATE_TwoParams(FQueueSubtitle, const FQueueSubtitleParameters&, ESubtitleTiming);
	/** The package and asset name of the playing wave, and its playback time in seconds. */
	DECLARE_DELEGATE_ThreeParams(FOnSoundWavePlayback, FName, FName, float);
	DECLARE_DELEGATE_RetVal_OneParam(bool, FIsSubtitleActive, const FSubtitleAssetData&);
	DECLARE_DELEGATE_OneParam(FStopSubtitle, const FSubtitleAssetData&);
	DECLARE_DELEGATE(FStopAllSubtitles);

	inline static FQueueSubtitle QueueSubtitle;
	/** Called by the audio mixer about every 0.1 s while a wave with subtitles plays. */
	inline static FOnSoundWavePlayback OnSoundWavePlayback;
	inline static std::mutex SoundWavePlaybackLock;
	inline static FIsSubtitleActive IsSubtitleActive;
	inline static FStopSubtitle StopSubtitle;
	inline static FStopAllSubtitles StopAllSubtitles;
};

/** A subtitle system registered under this name owns the hooks. */
class ISubtitlesAndClosedCaptionsModularFeature : public IModularFeature
{
public:
	static FName GetModularFeatureName() { return FName("SubtitlesAndClosedCaptions"); }
};
