#include "SubmixEffects/SubmixEffectDynamicsProcessor.h"

#include "Sound/SoundSubmix.h"

UENUM_REG(ESubmixEffectDynamicsProcessorType, "AudioMixer", Compressor, Limiter, Expander, Gate, UpwardsCompressor)
UENUM_REG(ESubmixEffectDynamicsPeakMode, "AudioMixer", MeanSquared, RootMeanSquared, Peak)
UENUM_REG(ESubmixEffectDynamicsChannelLinkMode, "AudioMixer", Disabled, Average, Peak)
UENUM_REG(ESubmixEffectDynamicsKeySource, "AudioMixer", Default, AudioBus, Submix)

IMPLEMENT_STRUCT(FDynamicsBandSettings)
{
	UPROPERTY_REG(CutoffFrequency, CPF_Edit | CPF_BlueprintVisible);
	UPROPERTY_REG(GainDb, CPF_Edit | CPF_BlueprintVisible);
	UPROPERTY_REG(bEnabled, CPF_Edit | CPF_BlueprintVisible);
}

IMPLEMENT_STRUCT(FSubmixEffectDynamicsProcessorSettings)
{
	UPROPERTY_REG(DynamicsProcessorType, CPF_Edit | CPF_BlueprintVisible);
	UPROPERTY_REG(PeakMode, CPF_Edit | CPF_BlueprintVisible);
	UPROPERTY_REG(LinkMode, CPF_Edit | CPF_BlueprintVisible);
	UPROPERTY_REG(InputGainDb, CPF_Edit | CPF_BlueprintVisible);
	UPROPERTY_REG(ThresholdDb, CPF_Edit | CPF_BlueprintVisible);
	UPROPERTY_REG(Ratio, CPF_Edit | CPF_BlueprintVisible);
	UPROPERTY_REG(KneeBandwidthDb, CPF_Edit | CPF_BlueprintVisible);
	UPROPERTY_REG(LookAheadMsec, CPF_Edit | CPF_BlueprintVisible);
	UPROPERTY_REG(AttackTimeMsec, CPF_Edit | CPF_BlueprintVisible);
	UPROPERTY_REG(ReleaseTimeMsec, CPF_Edit | CPF_BlueprintVisible);
	UPROPERTY_REG(KeySource, CPF_Edit | CPF_BlueprintVisible);
	UPROPERTY_REG(ExternalSubmix, CPF_Edit | CPF_BlueprintVisible);
	UPROPERTY_REG(bChannelLinked, CPF_Edit | CPF_BlueprintVisible);
	UPROPERTY_REG(bAnalogMode, CPF_Edit | CPF_BlueprintVisible);
	UPROPERTY_REG(bBypass, CPF_Edit | CPF_BlueprintVisible);
	UPROPERTY_REG(bKeyAudition, CPF_Edit | CPF_BlueprintVisible);
	UPROPERTY_REG(KeyGainDb, CPF_Edit | CPF_BlueprintVisible);
	UPROPERTY_REG(OutputGainDb, CPF_Edit | CPF_BlueprintVisible);
	UPROPERTY_REG(KeyHighshelf, CPF_Edit | CPF_BlueprintVisible);
	UPROPERTY_REG(KeyLowshelf, CPF_Edit | CPF_BlueprintVisible);
}

IMPLEMENT_CLASS(USubmixEffectDynamicsProcessorPreset)
{
	UPROPERTY_REG(Settings, CPF_Edit | CPF_BlueprintVisible);
	UFUNCTION_REG(SetSettings, FUNC_BlueprintCallable, "InSettings");
}

void FSubmixEffectDynamicsProcessor::OnProcessAudio(const FSoundEffectSubmixInputData& InData, FSoundEffectSubmixOutputData& OutData)
{
	// Dynamics are not modelled: the signal passes unchanged.
	if (InData.AudioBuffer && OutData.AudioBuffer)
	{
		*OutData.AudioBuffer = *InData.AudioBuffer;
	}
}
