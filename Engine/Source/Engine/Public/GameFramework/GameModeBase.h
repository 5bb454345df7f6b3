#pragma once
// The rules of the game, on the server (and in standalone games): which
// controller and state classes players get, the login of each player, and
// pausing: each pause comes with a callback that says whether it may end.

#include "GameFramework/Actor.h"
#include "Templates/SubclassOf.h"
#include "Delegates/Delegate.h"
#include "Engine/EngineBaseTypes.h"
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

	/** Whether players may pause a networked game (a standalone game always may). */
	UPROPERTY(EditAnywhere)
	bool bPauseable = true;

	/**
	 * Pauses for a player: the pause stays until ClearPause finds every pause's
	 * callback willing (an unbound callback always is). The first player to
	 * pause owns the world's pause. False when pausing is not allowed.
	 */
	virtual bool SetPause(APlayerController* PC, FCanUnpause CanUnpauseDelegate = FCanUnpause());
	/**
	 * Ends each pause whose callback agrees; when none is left the world runs
	 * again. True when that cleared the world's pause.
	 */
	virtual bool ClearPause();
	/** Standalone games, or bPauseable. */
	virtual bool AllowPausing(APlayerController* PC = nullptr);
	/** Some pause is still held. */
	virtual bool IsPaused() const { return !Pausers.empty(); }

protected:
	TArray<FCanUnpause> Pausers;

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
