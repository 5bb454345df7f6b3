#pragma once
// A node of a device's mix graph; every device has a main submix.

#include "CoreMinimal.h"
#include "UObject/Object.h"

UCLASS()
class USoundSubmixBase : public UObject
{
	UCLASS_BODY(USoundSubmixBase, UObject, "Engine")
};

UCLASS()
class USoundSubmix : public USoundSubmixBase
{
	UCLASS_BODY(USoundSubmix, USoundSubmixBase, "Engine")
};
