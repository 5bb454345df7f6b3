#pragma once
// A submix effect that mixes every buffer of a device's main submix through
// an N x N gain matrix: a mono downmix (every speaker but the low-frequency
// one plays the average of the others), a stereo fold-down (a multichannel
// mix onto the front pair), or the signal unchanged. The preset's mode is
// set on the game thread under the preset's lock and pushed to its live
// instances; each instance reads its own atomic mode at the start of every
// buffer on the audio render thread. A matrix change is ramped over one
// buffer for up to 8 channels.

#include "CoreMinimal.h"
#include "Sound/SoundEffectSubmix.h"

#include <atomic>
#include <mutex>
#include "NorvaSettingsMatrixEffect.generated.h"

UENUM(BlueprintType)
enum class ENorvaSettingsMatrixMode : uint8
{
	PassThrough = 0,
	MonoDownmix = 1,
	StereoFoldDown = 2,
};

class FNorvaSettingsMatrixEffect : public FSoundEffectSubmix
{
public:
	explicit FNorvaSettingsMatrixEffect(ENorvaSettingsMatrixMode InMode = ENorvaSettingsMatrixMode::PassThrough) : Mode(uint8(InMode)) {}
	~FNorvaSettingsMatrixEffect() override = default;

	void OnProcessAudio(const FSoundEffectSubmixInputData& InData, FSoundEffectSubmixOutputData& OutData) override;

	/** The mode from the next buffer on; safe from any thread. */
	void SetMode(ENorvaSettingsMatrixMode InMode) { Mode.store(uint8(InMode)); }
	ENorvaSettingsMatrixMode GetMode() const { return ENorvaSettingsMatrixMode(Mode.load()); }

	/** The gain matrix for a mode and channel count, input-major (input i to output o at i x N + o). */
	static TArray<float> BuildMatrix(ENorvaSettingsMatrixMode InMode, int32 NumChannels);

private:
	std::atomic<uint8> Mode;
	// Audio render thread only.
	ENorvaSettingsMatrixMode AppliedMode = ENorvaSettingsMatrixMode::PassThrough;
	int32 AppliedChannels = 0;
	TArray<float> PreviousGains;
	TArray<float> Gains;
};

UCLASS()
class UNorvaSettingsMatrixEffectPreset : public USoundEffectSubmixPreset
{
	GENERATED_BODY()

public:
	/** Stores the mode and, when it changed, pushes it to every live instance. Game thread. */
	void SetMode(ENorvaSettingsMatrixMode InMode);
	ENorvaSettingsMatrixMode GetMode() const;

	FText GetAssetActionName() const override;
	UClass* GetSupportedClass() const override;
	USoundEffectPreset* CreateNewPreset(UObject* InParent, FName Name, EObjectFlags Flags) const override;
	FSoundEffectBase* CreateNewEffect() const override;
	void Init() override {}

private:
	mutable std::mutex ModeMutex;
	ENorvaSettingsMatrixMode Mode = ENorvaSettingsMatrixMode::PassThrough;
};
