#pragma once
// A sound wave whose audio is handed to it while it exists: 16-bit PCM
// queued by the game and taken out by the audio thread as it plays.

#include "Sound/SoundWave.h"

#include <mutex>
#include <vector>

#include "SoundWaveProcedural.generated.h"

UCLASS()
class USoundWaveProcedural : public USoundWave
{
	GENERATED_BODY()

public:
	/** Appends little-endian signed 16-bit samples (all channels interleaved). Any thread. */
	void QueueAudio(const uint8* AudioData, int32 BufferSize);
	/** Bytes queued and not yet taken. Any thread. */
	int32 GetAvailableAudioByteCount() const;
	/** Takes up to SamplesNeeded samples into PCMData; returns the bytes written. Audio thread. */
	int32 GeneratePCMData(uint8* PCMData, int32 SamplesNeeded);
	/** Drops what is queued. */
	void ResetAudio();

private:
	mutable std::mutex QueueMutex;
	std::vector<uint8> Queued;
	size_t ReadOffset = 0;
};
