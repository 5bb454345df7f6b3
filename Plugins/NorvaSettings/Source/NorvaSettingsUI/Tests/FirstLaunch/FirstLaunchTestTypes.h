#pragma once
// Counts the calls of a dynamic event without parameters.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "FirstLaunchTestTypes.generated.h"

UCLASS()
class UFirstLaunchTestCounter : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION()
	void Count() { ++Calls; }

	int32 Calls = 0;
};
