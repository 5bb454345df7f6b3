#pragma once
// Data assets: objects that hold a game's data and live in the asset store
// under their path. A primary data asset is one the game looks up by its id.

#include "CoreMinimal.h"
#include "UObject/Object.h"

class UDataAsset : public UObject
{
	UCLASS_BODY(UDataAsset, UObject, "Engine")
};

class UPrimaryDataAsset : public UDataAsset
{
	UCLASS_BODY(UPrimaryDataAsset, UDataAsset, "Engine")
};
