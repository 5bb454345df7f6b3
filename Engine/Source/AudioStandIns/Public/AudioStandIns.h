#pragma once
// Stand-ins of the optional audio modulation plug-in, which code reaches
// only by reflection. Each is a plug-in of the plug-in manager, off until
// the project enables it or a test mounts it (FScopedPluginMount):
//
//   AudioModulation         /Script/AudioModulation.SoundControlBus and
//                           /Script/AudioModulation.AudioModulationStatics with the static
//                           SetGlobalBusMixValue(WorldContextObject, Bus, Value, FadeTime) and
//                           ClearGlobalBusMixValue(WorldContextObject, Bus, FadeTime)
//   AudioModulationChanged  the same classes from a plug-in version with other parameters:
//                           SetGlobalBusMixValue without FadeTime, ClearGlobalBusMixValue
//                           with "Fade" instead of "FadeTime"
//
// Mount one at a time: both put their classes under the same paths. While
// unmounted the classes live in the stand-ins' own package, where nothing
// looks for them. A program that wants them links the module as a whole
// archive. Game thread only.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "AudioStandIns.generated.h"

/** A control bus of the stand-ins. */
UCLASS(BlueprintType)
class USoundControlBus : public UObject
{
	GENERATED_BODY()
};

namespace NorvaAudioStandIns
{
/** One call of a mounted library, as it arrived. */
struct FBusMixCall
{
	FString Function;
	TWeakObjectPtr<UObject> WorldContextObject;
	TWeakObjectPtr<USoundControlBus> Bus;
	float Value = 0.0f;
	float FadeTime = 0.0f;
};

/** Calls of either library since the last ClearCalls. */
TArray<FBusMixCall>& GetCalls();
void ClearCalls();
/** The bus's global mix value, when one is set. */
TOptional<float> GetGlobalBusMixValue(const USoundControlBus* Bus);
} // namespace NorvaAudioStandIns
