#pragma once
// The rules of the game, on the server (and in standalone games): which
// controller and state classes players get, and the login of each player.

#include "GameFramework/Actor.h"
#include "Templates/SubclassOf.h"
#include "Delegates/Delegate.h"
#include "GameModeBase.generated.h"

class UPlayer;
class AController;
class APlayerController;
class APlayerState;

UCLASS()
class AGameModeBase : public AActor
{
	GENERATED_BODY()

public:
	AGameModeBase();

	UPROPERTY(EditAnywhere)
	TSubclassOf<APlayerController> PlayerControllerClass;
	UPROPERTY(EditAnywhere)
	TSubclassOf<APlayerState> PlayerStateClass;

	/** Before any actor of the world initialises; subclasses call Super first. */
	virtual void InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage);
	/** The world begins play: the world's actors begin theirs here (call Super). */
	virtual void StartPlay();
	/** Whether the world's actors have begun play. */
	bool HasMatchStarted() const { return bMatchStarted; }

	/**
	 * A player joins: spawns its controller (of PlayerControllerClass) with a
	 * player state. Returns null, with ErrorMessage set, to refuse it.
	 */
	virtual APlayerController* Login(UPlayer* NewPlayer, ENetRole InRemoteRole, const FString& Portal, const FString& Options, FString& ErrorMessage);
	/** After the player was bound to its new controller. */
	virtual void PostLogin(APlayerController* NewPlayer);
	/** A controller leaves (its actor is being destroyed). */
	virtual void Logout(AController* Exiting);
	virtual APlayerController* SpawnPlayerController(ENetRole InRemoteRole, const FString& Options);

	/** Player controllers in the world. */
	int32 GetNumPlayers() const;

private:
	bool bMatchStarted = false;
};

/** Events of every game mode. */
class FGameModeEvents
{
public:
	DECLARE_MULTICAST_DELEGATE_TwoParams(FGameModePostLoginEvent, AGameModeBase*, APlayerController*);
	/** A player logged in (after the game mode's PostLogin). */
	inline static FGameModePostLoginEvent GameModePostLoginEvent;
};
