/*
 * Gives an actor an audio component attached to its root, so that a sound played through it takes
 * its position from the actor and moves along with it.
 */
#pragma once
// An actor that carries a sound.

#include "Components/AudioComponent.h"
#include "GameFramework/Actor.h"
#include "GameplaySoundTestTypes.generated.h"

UCLASS()
class ASoundTestActor : public AActor
{
	GENERATED_BODY()

public:
	ASoundTestActor()
	{
		Root = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
		RootComponent = Root;
		Audio = CreateDefaultSubobject<UAudioComponent>(TEXT("Audio"));
		Audio->SetupAttachment(Root);
	}

	UPROPERTY()
	TObjectPtr<USceneComponent> Root;
	UPROPERTY()
	TObjectPtr<UAudioComponent> Audio;
};
