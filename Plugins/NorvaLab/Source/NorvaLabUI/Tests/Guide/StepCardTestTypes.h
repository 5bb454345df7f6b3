#pragma once
// A condition whose status and choices a step card test sets, and a target
// that reports a hint of its own.

#include "CoreMinimal.h"
#include "Guide/NorvaLabGuideTarget.h"
#include "Menus/MenuTestTypes.h"
#include "StepCardTestTypes.generated.h"

UCLASS()
class UStepCardTestCondition : public UMenuTestCondition
{
	GENERATED_BODY()

public:
	ENorvaLabConditionStatus GetStatus(FText& OutDetail) const override
	{
		OutDetail = Detail;
		return Status;
	}

	ENorvaLabConditionStatus Status = ENorvaLabConditionStatus::None;
	FText Detail;
};

UCLASS()
class UStepCardTestTarget : public UNorvaLabGuideTarget
{
	GENERATED_BODY()

public:
	bool Resolve(const FNorvaLabConditionContext&, FNorvaLabTargetPlacement& OutPlacement) const override
	{
		OutPlacement.Hint = Hint;
		return false;
	}

	FText Hint;
};
