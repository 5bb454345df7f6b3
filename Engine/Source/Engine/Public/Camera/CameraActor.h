#pragma once
// A placed camera: a view target that is a camera of its own.

#include "GameFramework/Actor.h"
#include "CameraActor.generated.h"

UCLASS()
class ACameraActor : public AActor
{
	GENERATED_BODY()
};
