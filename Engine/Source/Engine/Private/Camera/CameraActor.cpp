/*
 * Makes the camera component the root, so actor and camera share one transform.
 */
#include "Camera/CameraActor.h"

#include "Components/CameraComponent.h"

ACameraActor::ACameraActor()
{
	CameraComponent = CreateDefaultSubobject<UCameraComponent>(TEXT("CameraComponent"));
	RootComponent = CameraComponent;
}
