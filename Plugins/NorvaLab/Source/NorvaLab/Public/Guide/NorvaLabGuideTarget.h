#pragma once
// What a guide step points at: a widget on screen or a box in the level.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Guide/NorvaLabGuideTypes.h"
#include "NorvaLabGuideTarget.generated.h"

UCLASS(Abstract, EditInlineNew, DefaultToInstanced, BlueprintType)
class UNorvaLabGuideTarget : public UObject
{
	GENERATED_BODY()

public:
	/** Fills the placement and returns true when the target was found now. */
	virtual bool Resolve(const FNorvaLabConditionContext& Context, FNorvaLabTargetPlacement& OutPlacement) const;
};
