#pragma once
// The audio modulation stand-in's library with changed parameters.

#include "AudioModulationStandIn.h"

/**
 * The library with other parameters, as a later plug-in version might
 * declare it. Its functions are put under the library's names on request.
 */
UCLASS()
class UAudioModulationStaticsChangedStandIn : public UObject
{
	UCLASS_BODY(UAudioModulationStaticsChangedStandIn, UObject, "NorvaEngineStandIns")

public:
	UFUNCTION(BlueprintCallable)
	static void SetGlobalBusMixValue(UObject* WorldContextObject, USoundControlBus* Bus, float Value);
	UFUNCTION(BlueprintCallable)
	static void ClearGlobalBusMixValue(UObject* WorldContextObject, USoundControlBus* Bus, float Fade);
};

