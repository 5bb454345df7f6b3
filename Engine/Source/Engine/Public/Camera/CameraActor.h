#pragma once
// A placed camera: a view target that is a camera of its own.

#include "GameFramework/Actor.h"

UCLASS()
class ACameraActor : public AActor
{
	UCLASS_BODY(ACameraActor, AActor, "Engine")
};
