/*
 * Builds an actor whose root is a static mesh component with its mobility set to Static.
 */
#include "Engine/StaticMeshActor.h"

#include "Components/StaticMeshComponent.h"

AStaticMeshActor::AStaticMeshActor()
{
	StaticMeshComponent = CreateDefaultSubobject<UStaticMeshComponent>(FName("StaticMeshComponent0"));
	StaticMeshComponent->SetMobility(EComponentMobility::Static);
	RootComponent = StaticMeshComponent;
}
