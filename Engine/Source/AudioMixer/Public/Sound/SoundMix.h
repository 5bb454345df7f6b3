#pragma once
// A set of sound-class adjustments that is pushed onto an audio device.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "SoundMix.generated.h"

UCLASS()
class USoundMix : public UObject
{
	GENERATED_BODY()
};
