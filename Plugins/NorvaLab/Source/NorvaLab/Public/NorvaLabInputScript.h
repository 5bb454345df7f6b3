#pragma once
// The input a guide step's autoplay sends. Its steps and the player that
// sends them belong to the input player; the guide only stores scripts.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "NorvaLabInputScript.generated.h"

USTRUCT(BlueprintType)
struct FNorvaLabInputScript
{
	GENERATED_BODY()
};
