#pragma once
// A node of a device's mix graph; every device has a main submix.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "SoundSubmix.generated.h"

UCLASS()
class USoundSubmixBase : public UObject
{
	GENERATED_BODY()
};

UCLASS()
class USoundSubmix : public USoundSubmixBase
{
	GENERATED_BODY()
};
