/*
 * Gives a property the word EditAnywere, which no table row matches.
 */
#pragma once
#include "UObject/Object.h"
#include "MisspeltMarkerWord.generated.h"

UCLASS()
class UMisspeltMarkerWord : public UObject
{
	GENERATED_BODY()
	UPROPERTY(EditAnywere)
	int32 Value = 0;
};
