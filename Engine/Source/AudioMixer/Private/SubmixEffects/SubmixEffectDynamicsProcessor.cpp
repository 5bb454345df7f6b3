#include "SubmixEffects/SubmixEffectDynamicsProcessor.h"

#include "Sound/SoundSubmix.h"

void FSubmixEffectDynamicsProcessor::OnProcessAudio(const FSoundEffectSubmixInputData& InData, FSoundEffectSubmixOutputData& OutData)
{
	// Dynamics are not modelled: the signal passes unchanged.
	if (InData.AudioBuffer && OutData.AudioBuffer)
	{
		*OutData.AudioBuffer = *InData.AudioBuffer;
	}
}
