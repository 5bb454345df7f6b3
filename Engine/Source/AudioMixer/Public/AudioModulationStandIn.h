#pragma once
// A stand-in for the optional audio modulation plug-in, which code reaches
// only by reflection: the classes "/Script/AudioModulation.SoundControlBus"
// and "/Script/AudioModulation.AudioModulationStatics" with the library's
// static functions SetGlobalBusMixValue and ClearGlobalBusMixValue. Nothing
// of it exists until Install is called with a variant other than Absent.
// Classes cannot be taken out of a running program, so once installed they
// stay registered; Absent then takes the library's functions away, and
// ChangedSignature puts functions with other parameters in their place
// (SetGlobalBusMixValue without FadeTime, ClearGlobalBusMixValue with a
// parameter "Fade" instead of "FadeTime"). Game thread only.

#include "CoreMinimal.h"
#include "UObject/Object.h"

enum class EAudioModulationStandIn : uint8
{
	Absent,
	Matching,
	ChangedSignature,
};

/** A control bus of the stand-in; only Install registers its class. */
UCLASS(BlueprintType)
class USoundControlBus : public UObject
{
	UCLASS_BODY(USoundControlBus, UObject, "AudioModulation")
};

/** The stand-in's function library; only Install registers its class. */
UCLASS()
class UAudioModulationStatics : public UObject
{
	UCLASS_BODY(UAudioModulationStatics, UObject, "AudioModulation")

public:
	UFUNCTION(BlueprintCallable, Category = "Audio|Modulation", meta = (WorldContext = "WorldContextObject"))
	static void SetGlobalBusMixValue(UObject* WorldContextObject, USoundControlBus* Bus, float Value, float FadeTime);
	UFUNCTION(BlueprintCallable, Category = "Audio|Modulation", meta = (WorldContext = "WorldContextObject"))
	static void ClearGlobalBusMixValue(UObject* WorldContextObject, USoundControlBus* Bus, float FadeTime);
};

struct FAudioModulationStandIn
{
	/** One call of the library, as it arrived. */
	struct FCall
	{
		FString Function;
		TWeakObjectPtr<UObject> WorldContextObject;
		TWeakObjectPtr<USoundControlBus> Bus;
		float Value = 0.0f;
		float FadeTime = 0.0f;
	};

	static void Install(EAudioModulationStandIn Variant);
	static EAudioModulationStandIn GetInstalled();
	/** Calls of any variant since the last ClearCalls. */
	static TArray<FCall>& GetCalls();
	static void ClearCalls() { GetCalls().clear(); }
	/** The bus's global mix value, when one is set. */
	static TOptional<float> GetGlobalBusMixValue(const USoundControlBus* Bus);
};
