/*
 * Frees the raw PCM buffer when the sound wave is destroyed.
 */
#include "Sound/SoundWave.h"

#include "HAL/UnrealMemory.h"

USoundWave::~USoundWave()
{
	FMemory::Free(RawPCMData);
	RawPCMData = nullptr;
	RawPCMDataSize = 0;
}
