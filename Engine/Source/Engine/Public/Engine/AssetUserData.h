#pragma once
// Extra data an asset carries for one feature; the asset holds it as an
// instanced sub-object and a feature finds it by class.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "AssetUserData.generated.h"

UCLASS(Abstract, EditInlineNew, DefaultToInstanced)
class UAssetUserData : public UObject
{
	GENERATED_BODY()
};
