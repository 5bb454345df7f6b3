#pragma once
// Effects of a submix's effect chain. The chain runs on the audio render
// thread, one buffer of interleaved float samples at a time.

#include "AudioDeviceHandle.h"
#include "Sound/SoundEffectPreset.h"
#include "SoundEffectSubmix.generated.h"

struct FSoundEffectSubmixInitData
{
	float SampleRate = 0.0f;
	Audio::FDeviceId DeviceID = INDEX_NONE_AUDIO_DEVICE;
	uint32 ParentPresetUniqueId = 0;
};

struct FSoundEffectSubmixInputData
{
	int32 NumFrames = 0;
	int32 NumChannels = 0;
	/** Interleaved samples, NumFrames x NumChannels. */
	const TArray<float>* AudioBuffer = nullptr;
};

struct FSoundEffectSubmixOutputData
{
	int32 NumChannels = 0;
	TArray<float>* AudioBuffer = nullptr;
};

class FSoundEffectSubmix : public FSoundEffectBase
{
public:
	virtual void Init(const FSoundEffectSubmixInitData& InInitData) { (void)InInitData; }
	/** One buffer; the output buffer has the input's size. */
	virtual void OnProcessAudio(const FSoundEffectSubmixInputData& InData, FSoundEffectSubmixOutputData& OutData) = 0;
	/** Runs OnProcessAudio while active; an inactive effect copies its input. */
	void ProcessAudio(const FSoundEffectSubmixInputData& InData, FSoundEffectSubmixOutputData& OutData);
};

using FSoundEffectSubmixPtr = TSharedPtr<FSoundEffectSubmix>;

UCLASS(Abstract)
class USoundEffectSubmixPreset : public USoundEffectPreset
{
	GENERATED_BODY()
};
