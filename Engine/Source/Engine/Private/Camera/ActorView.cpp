// What an actor shows as a view target.

#include "Camera/CameraTypes.h"
#include "GameFramework/Actor.h"

void AActor::CalcCamera(float DeltaTime, FMinimalViewInfo& OutResult)
{
	(void)DeltaTime;
	GetActorEyesViewPoint(OutResult.Location, OutResult.Rotation);
}

void AActor::GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
	OutLocation = FVector::ZeroVector;
	OutRotation = FRotator::ZeroRotator;
}
