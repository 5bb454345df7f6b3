/*
 * Marks a property with EditAnywere, a word the table lacks.
 */
#pragma once
#include "UObject/Object.h"
#include "MisspeltSpecifier.generated.h"

UCLASS()
class UMisspeltSpecifier : public UObject
{
	GENERATED_BODY()
	UPROPERTY(EditAnywere)
	int32 Value = 0;
};
