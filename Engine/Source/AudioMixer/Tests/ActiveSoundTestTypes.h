/*
 * Collects what the audio thread reports about active sounds so that a test can check it
 * afterwards. Creations and deletions pass through one private append, and taking the events
 * empties the list; one mutex covers both, because writer and reader are on different threads.
 */
#pragma once
// An audio-engine subsystem that records what the audio thread tells it.

#include "ActiveSound.h"
#include "AudioEngineSubsystem.h"
#include "HAL/PlatformTLS.h"
#include "Sound/SoundBase.h"
#include <mutex>

#include "ActiveSoundTestTypes.generated.h"

struct FActiveSoundEvent
{
	bool bCreated = false;
	uint32 PlayOrder = 0;
	bool bHadSound = false;
	float PlaybackTime = 0.0f;
	uint32 ThreadId = 0;
};

UCLASS()
class UActiveSoundRecorderForTest : public UAudioEngineSubsystem, public IActiveSoundUpdateInterface
{
	GENERATED_BODY()

public:
	void NotifyActiveSoundCreated(FActiveSound& ActiveSound) override { Record(true, ActiveSound); }
	void NotifyActiveSoundDeleting(const FActiveSound& ActiveSound) override { Record(false, ActiveSound); }

	TArray<FActiveSoundEvent> TakeEvents()
	{
		std::lock_guard Guard(Lock);
		return std::move(Events);
	}

private:
	void Record(bool bCreated, const FActiveSound& ActiveSound)
	{
		std::lock_guard Guard(Lock);
		// Plain values are copied out now, so an entry stays readable after the active sound is
		// gone.
		Events.push_back({bCreated, ActiveSound.GetPlayOrder(), ActiveSound.GetSound() != nullptr, ActiveSound.PlaybackTime, FPlatformTLS::GetCurrentThreadId()});
	}
	std::mutex Lock;
	TArray<FActiveSoundEvent> Events;
};
