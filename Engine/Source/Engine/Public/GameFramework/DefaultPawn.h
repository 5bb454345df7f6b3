#pragma once
// The engine's default pawn: a small collision ball (a capsule as round as
// it is high here) that looks from its centre. It has no movement here:
// nothing in this layer flies it around.

#include "GameFramework/Pawn.h"
#include "DefaultPawn.generated.h"

class UCapsuleComponent;

UCLASS()
class ADefaultPawn : public APawn
{
	GENERATED_BODY()

public:
	ADefaultPawn();

	UCapsuleComponent* GetCollisionComponent() const { return CollisionComponent; }

private:
	UPROPERTY(VisibleAnywhere)
	TObjectPtr<UCapsuleComponent> CollisionComponent;
};
