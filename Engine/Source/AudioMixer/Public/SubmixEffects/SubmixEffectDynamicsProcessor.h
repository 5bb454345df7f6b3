/*
 * Holds the settings of a dynamics processor on a preset object and makes the submix effect
 * instances that go with it. SetSettings stores values on the preset only, and CreateNewEffect
 * passes none of them on, so an instance carries no copy and a settings change alters nothing in
 * its output. An instance takes part in the preset's list only after it is put in a shared pointer
 * and registered.
 */
#pragma once
// The engine's dynamics processor (compressor, limiter, expander, gate) for
// a submix. Here it keeps its settings as values; its effect passes audio
// through unchanged.

#include "Sound/SoundEffectSubmix.h"
#include "SubmixEffectDynamicsProcessor.generated.h"

class USoundSubmix;

// Values count up from 0, so new entries belong at the end: one inserted before Gate would move
// Gate from 3 to 4 for anything that holds the number.
UENUM(BlueprintType)
enum class ESubmixEffectDynamicsProcessorType : uint8
{
	Compressor = 0,
	Limiter,
	Expander,
	Gate,
	UpwardsCompressor,
};

UENUM(BlueprintType)
enum class ESubmixEffectDynamicsPeakMode : uint8
{
	MeanSquared = 0,
	RootMeanSquared,
	Peak,
};

UENUM(BlueprintType)
enum class ESubmixEffectDynamicsChannelLinkMode : uint8
{
	Disabled = 0,
	Average,
	Peak,
};

UENUM(BlueprintType)
enum class ESubmixEffectDynamicsKeySource : uint8
{
	Default = 0,
	AudioBus,
	Submix,
};

USTRUCT(BlueprintType)
struct FDynamicsBandSettings
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float CutoffFrequency = 20.0f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float GainDb = 0.0f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bEnabled = false;
};

USTRUCT(BlueprintType)
struct FSubmixEffectDynamicsProcessorSettings
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	ESubmixEffectDynamicsProcessorType DynamicsProcessorType = ESubmixEffectDynamicsProcessorType::Compressor;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	ESubmixEffectDynamicsPeakMode PeakMode = ESubmixEffectDynamicsPeakMode::RootMeanSquared;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	ESubmixEffectDynamicsChannelLinkMode LinkMode = ESubmixEffectDynamicsChannelLinkMode::Average;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float InputGainDb = 0.0f;
	// As an amplitude ratio, -6 dB is 10^(-6/20), about 0.5.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float ThresholdDb = -6.0f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float Ratio = 1.5f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float KneeBandwidthDb = 10.0f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float LookAheadMsec = 3.0f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float AttackTimeMsec = 10.0f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float ReleaseTimeMsec = 100.0f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	ESubmixEffectDynamicsKeySource KeySource = ESubmixEffectDynamicsKeySource::Default;
	/** The key submix when KeySource is Submix (an audio bus key is not modelled). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	TObjectPtr<USoundSubmix> ExternalSubmix;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bChannelLinked = true;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bAnalogMode = true;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bBypass = false;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bKeyAudition = false;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float KeyGainDb = 0.0f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float OutputGainDb = 0.0f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FDynamicsBandSettings KeyHighshelf;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FDynamicsBandSettings KeyLowshelf;
};

class FSubmixEffectDynamicsProcessor : public FSoundEffectSubmix
{
public:
	// Reached through ProcessAudio only while the instance is active, and instances start inactive
	// until SetEnabled(true).
	void OnProcessAudio(const FSoundEffectSubmixInputData& InData, FSoundEffectSubmixOutputData& OutData) override;
};

UCLASS(BlueprintType)
class USubmixEffectDynamicsProcessorPreset : public USoundEffectSubmixPreset
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FSubmixEffectDynamicsProcessorSettings Settings;

	// Replaces the whole struct, so start from a copy of Settings to change one value: a fresh
	// struct with only Ratio set also puts ThresholdDb back to -6 and clears ExternalSubmix.
	UFUNCTION(BlueprintCallable)
	void SetSettings(const FSubmixEffectDynamicsProcessorSettings& InSettings) { Settings = InSettings; }

	// The caller owns the raw pointer. Until RegisterWithPreset is called on the instance,
	// IterateEffects does not visit it.
	FSoundEffectBase* CreateNewEffect() const override { return new FSubmixEffectDynamicsProcessor(); }
};
