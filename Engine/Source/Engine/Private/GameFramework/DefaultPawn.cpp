/*
 * Gives the pawn a capsule as collision root; with half height equal to radius it is a sphere of
 * radius 35.
 */
#include "GameFramework/DefaultPawn.h"

#include "Components/CapsuleComponent.h"

ADefaultPawn::ADefaultPawn()
{
	CollisionComponent = CreateDefaultSubobject<UCapsuleComponent>(TEXT("CollisionComponent"));
	CollisionComponent->InitCapsuleSize(35.f, 35.f);
	RootComponent = CollisionComponent;
	// It sees from its centre.
	BaseEyeHeight = 0.f;
}
