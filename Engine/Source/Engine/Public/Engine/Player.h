#pragma once
// A player of the game: local (ULocalPlayer) or, on a server, remote.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Player.generated.h"

class APlayerController;

UCLASS()
class UPlayer : public UObject
{
	GENERATED_BODY()

public:
	/** The controller that plays for this player. */
	UPROPERTY(Transient)
	TObjectPtr<APlayerController> PlayerController;

	/** The player's controller when it lives in InWorld (any world when InWorld is null). */
	APlayerController* GetPlayerController(const UWorld* const InWorld) const;
	/** Moves the player to another controller (or none); the old one lets go of the player. */
	virtual void SwitchController(APlayerController* PC);
};
