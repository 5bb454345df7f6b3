#pragma once
// The two versions of the audio modulation plug-in's function library. The
// plug-in stand-ins move one of them to /Script/AudioModulation under the
// library's name while they are mounted.

#include "AudioStandIns.h"
#include "AudioModulationLibraries.generated.h"

UCLASS()
class UAudioModulationStatics : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Audio|Modulation", meta = (WorldContext = "WorldContextObject"))
	static void SetGlobalBusMixValue(UObject* WorldContextObject, USoundControlBus* Bus, float Value, float FadeTime);
	UFUNCTION(BlueprintCallable, Category = "Audio|Modulation", meta = (WorldContext = "WorldContextObject"))
	static void ClearGlobalBusMixValue(UObject* WorldContextObject, USoundControlBus* Bus, float FadeTime);
};

/** The library as another plug-in version declares it. */
UCLASS()
class UAudioModulationStaticsChanged : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable)
	static void SetGlobalBusMixValue(UObject* WorldContextObject, USoundControlBus* Bus, float Value);
	UFUNCTION(BlueprintCallable)
	static void ClearGlobalBusMixValue(UObject* WorldContextObject, USoundControlBus* Bus, float Fade);
};
