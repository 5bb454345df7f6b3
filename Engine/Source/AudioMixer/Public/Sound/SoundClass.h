#pragma once
// A group of sounds whose volume and pitch a sound mix can override.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "SoundClass.generated.h"

UCLASS()
class USoundClass : public UObject
{
	GENERATED_BODY()

public:
	/** Classes below this one: a mix override that applies to children reaches them too. */
	UPROPERTY(EditAnywhere)
	TArray<TObjectPtr<USoundClass>> ChildClasses;
};
