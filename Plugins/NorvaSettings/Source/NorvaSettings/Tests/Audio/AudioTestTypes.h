#pragma once
// Presets whose effect cannot be made, as when the effect's class is missing
// from the build: while bMakesNothing is set, CreateNewEffect gives nothing.

#include "Audio/NorvaSettingsMatrixEffect.h"
#include "SubmixEffects/SubmixEffectDynamicsProcessor.h"
#include "AudioTestTypes.generated.h"

UCLASS()
class UTestUnmadeMatrixPreset : public UNorvaSettingsMatrixEffectPreset
{
	GENERATED_BODY()

public:
	bool bMakesNothing = true;
	FSoundEffectBase* CreateNewEffect() const override { return bMakesNothing ? nullptr : Super::CreateNewEffect(); }
};

UCLASS()
class UTestUnmadeDynamicsPreset : public USubmixEffectDynamicsProcessorPreset
{
	GENERATED_BODY()

public:
	bool bMakesNothing = true;
	FSoundEffectBase* CreateNewEffect() const override { return bMakesNothing ? nullptr : Super::CreateNewEffect(); }
};
