/*
 * Queues PCM bytes from one side and hands them out in order to the other, under one mutex.
 * ReadOffset marks how far reading has come; the bytes are dropped once all are read.
 */
#include "Sound/SoundWaveProcedural.h"

#include <algorithm>
#include <cstring>

void USoundWaveProcedural::QueueAudio(const uint8* AudioData, int32 BufferSize)
{
	if (!AudioData || BufferSize <= 0)
	{
		return;
	}
	std::lock_guard Guard(QueueMutex);
	Queued.insert(Queued.end(), AudioData, AudioData + BufferSize);
}

int32 USoundWaveProcedural::GetAvailableAudioByteCount() const
{
	std::lock_guard Guard(QueueMutex);
	return int32(Queued.size() - ReadOffset);
}

int32 USoundWaveProcedural::GeneratePCMData(uint8* PCMData, int32 SamplesNeeded)
{
	if (!PCMData || SamplesNeeded <= 0)
	{
		return 0;
	}
	std::lock_guard Guard(QueueMutex);
	// Two bytes per sample, whole samples only: asking for 4 with 7 bytes left gives 6, and the
	// odd one waits for its partner.
	const size_t Bytes = std::min(size_t(SamplesNeeded) * 2, (Queued.size() - ReadOffset) & ~size_t(1));
	std::memcpy(PCMData, Queued.data() + ReadOffset, Bytes);
	ReadOffset += Bytes;
	if (ReadOffset == Queued.size())
	{
		Queued.clear();
		ReadOffset = 0;
	}
	return int32(Bytes);
}

void USoundWaveProcedural::ResetAudio()
{
	std::lock_guard Guard(QueueMutex);
	Queued.clear();
	ReadOffset = 0;
}
