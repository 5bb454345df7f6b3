#pragma once
// The input tester overlay's guide condition: an input-action condition that
// counts its action only while the tester shows in play.

#include "CoreMinimal.h"
#include "Guide/NorvaLabGameConditions.h"
#include "NorvaLabInputTester.generated.h"

UCLASS()
class UNorvaLabTesterActionCondition : public UNorvaLabInputActionCondition
{
	GENERATED_BODY()
};
