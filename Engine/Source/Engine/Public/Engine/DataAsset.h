#pragma once
// Data assets: objects that hold a game's data and live in the asset store
// under their path. A primary data asset is one the game looks up by its id.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "DataAsset.generated.h"

UCLASS(Abstract)
class UDataAsset : public UObject
{
	GENERATED_BODY()
};

UCLASS(Abstract)
class UPrimaryDataAsset : public UDataAsset
{
	GENERATED_BODY()
};
