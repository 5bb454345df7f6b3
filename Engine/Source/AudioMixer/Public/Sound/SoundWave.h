#pragma once
// A sound asset of recorded audio.

#include "Sound/SoundBase.h"
#include "SoundWave.generated.h"

/** What a sound is, for the engine's per-group rules. */
enum ESoundGroup : uint8
{
	SOUNDGROUP_Default,
	SOUNDGROUP_Effects,
	SOUNDGROUP_UI,
	SOUNDGROUP_Music,
	SOUNDGROUP_Voice,
};

UCLASS()
class USoundWave : public USoundBase
{
	GENERATED_BODY()

public:
	~USoundWave() override;

	void SetSampleRate(int32 InSampleRate) { SampleRate = InSampleRate > 0 ? InSampleRate : 0; }
	int32 GetSampleRateForCurrentPlatform() const { return SampleRate; }

	int32 NumChannels = 1;
	bool bLooping = false;
	ESoundGroup SoundGroup = SOUNDGROUP_Default;

	/**
	 * The wave's own samples, little-endian signed 16-bit, all channels interleaved: every play starts
	 * at the first. The wave owns the block (FMemory::Malloc) and frees it with FMemory::Free.
	 */
	uint8* RawPCMData = nullptr;
	int32 RawPCMDataSize = 0;

private:
	int32 SampleRate = 0;
};
