#pragma once
// A showcase product: a plug-in's contribution to the showcase. The base
// contributes nothing; a product overrides what it brings.

#include "CoreMinimal.h"
#include "Templates/SubclassOf.h"
#include "UObject/Object.h"
#include "NorvaLabProduct.generated.h"

class UNorvaLabCardSource;

UCLASS(Abstract, BlueprintType)
class UNorvaLabProduct : public UObject
{
	GENERATED_BODY()

public:
	/** The card source the event subsystem makes for this product; null for none. */
	virtual TSubclassOf<UNorvaLabCardSource> GetCardSourceClass() const;
};
