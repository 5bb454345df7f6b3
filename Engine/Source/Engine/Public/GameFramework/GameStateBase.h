#pragma once
// What every player may know of the game: its players (PlayerArray, in the
// order their player states were made). The game mode spawns it as it is
// made; player states add themselves as they start and leave as they go.

#include "GameFramework/Actor.h"
#include "GameStateBase.generated.h"

class AGameModeBase;
class APlayerState;

UCLASS()
class AGameStateBase : public AActor
{
	GENERATED_BODY()

public:
	/** Every player's state. */
	UPROPERTY(Transient)
	TArray<TObjectPtr<APlayerState>> PlayerArray;
	/** The game mode that made it (on the server). */
	UPROPERTY(Transient)
	TObjectPtr<AGameModeBase> AuthorityGameMode;

	/** Once per player state. */
	virtual void AddPlayerState(APlayerState* PlayerState);
	virtual void RemovePlayerState(APlayerState* PlayerState);
	/** The world's time in seconds. */
	double GetServerWorldTimeSeconds() const;
};
