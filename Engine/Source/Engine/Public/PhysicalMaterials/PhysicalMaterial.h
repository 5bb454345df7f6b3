#pragma once
// What a surface is made of, for whoever asks a hit about it (footsteps).

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "PhysicalMaterial.generated.h"

UCLASS()
class UPhysicalMaterial : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere)
	float Friction = 0.7f;
	UPROPERTY(EditAnywhere)
	float Restitution = 0.3f;
};
