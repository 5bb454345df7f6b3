#pragma once
// Where players join a level: the game mode chooses among the level's player
// starts (one a player's capsule fits at, else one the player can be moved
// next to). A start has a capsule of a standing player's size that
// collides with nothing.

#include "GameFramework/Actor.h"
#include "PlayerStart.generated.h"

class UCapsuleComponent;

UCLASS()
class APlayerStart : public AActor
{
	GENERATED_BODY()

public:
	APlayerStart();

	/** A name a game can find the start by (FindPlayerStart's incoming name). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FName PlayerStartTag;

	UCapsuleComponent* GetCapsuleComponent() const { return CapsuleComponent; }

private:
	UPROPERTY(VisibleAnywhere)
	TObjectPtr<UCapsuleComponent> CapsuleComponent;
};
