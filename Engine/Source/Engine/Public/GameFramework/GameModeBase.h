#pragma once
// The rules of the game, on the server (and in standalone games): which
// controller, state and pawn classes players get, the login of each player,
// where players start (a player start, chosen as they log in) and their
// pawns, and pausing: each pause comes with a callback that says whether it
// may end. The game mode spawns the game state as it is made.

#include "GameFramework/Actor.h"
#include "Templates/SubclassOf.h"
#include "Delegates/Delegate.h"
#include "Engine/EngineBaseTypes.h"
#include "GameModeBase.generated.h"

class UPlayer;
class AController;
class APlayerController;
class APlayerState;
class APawn;
class AGameStateBase;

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
	/** The pawn each player gets at its start; none: players get no pawn. */
	UPROPERTY(EditAnywhere)
	TSubclassOf<APawn> DefaultPawnClass;
	UPROPERTY(EditAnywhere)
	TSubclassOf<AGameStateBase> GameStateClass;
	/** The game state this game mode spawned. */
	UPROPERTY(Transient)
	TObjectPtr<AGameStateBase> GameState;

	/** Spawns the game state (of GameStateClass) for the world. */
	void PostInitializeComponents() override;

	// Starting players ----------------------------------------------------------------
	/** After PostLogin: the player gets its pawn (RestartPlayer) when it may. */
	virtual void HandleStartingNewPlayer(APlayerController* NewPlayer);
	/** Whether the player may get a pawn now. */
	virtual bool PlayerCanRestart(APlayerController* Player);
	/** Finds a start (FindPlayerStart), spawns the default pawn there and possesses it. */
	virtual void RestartPlayer(AController* NewPlayer);
	virtual void RestartPlayerAtPlayerStart(AController* NewPlayer, AActor* StartSpot);
	virtual void RestartPlayerAtTransform(AController* NewPlayer, const FTransform& SpawnTransform);
	/**
	 * The start named IncomingName (a player start's tag) when given; else the
	 * controller's own start spot when it should spawn there; else
	 * ChoosePlayerStart; else the world settings (the level's origin).
	 */
	virtual AActor* FindPlayerStart(AController* Player, const FString& IncomingName = FString());
	/** A random player start the default pawn fits at, else a random one it can be moved next to; null when there is none. */
	virtual AActor* ChoosePlayerStart(AController* Player);
	/** A controller that has a start spot spawns there. */
	virtual bool ShouldSpawnAtStartSpot(AController* Player);
	/** The default pawn at the start's location, turned to its yaw. */
	virtual APawn* SpawnDefaultPawnFor(AController* NewPlayer, AActor* StartSpot);
	/** The controller's default pawn class spawned at the transform; null (logged) when it cannot be. */
	virtual APawn* SpawnDefaultPawnAtTransform(AController* NewPlayer, const FTransform& SpawnTransform);
	virtual UClass* GetDefaultPawnClassForController(AController* InController);
	/** The controller possesses its new pawn and looks the start's way. */
	virtual void FinishRestartPlayer(AController* NewPlayer, const FRotator& StartRotation);
	virtual void FailedToRestartPlayer(AController* NewPlayer);
	/** The start was used by this player. */
	virtual void InitStartSpot(AActor* StartSpot, AController* NewPlayer);
	virtual void SetPlayerDefaults(APawn* PlayerPawn);
	/** Finds the player's start as it joins and places the controller there; false when none was found. */
	virtual bool UpdatePlayerStartSpot(AController* Player, const FString& Portal, FString& OutErrorMessage);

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
	/** After the player was bound to its new controller: the post-login event, then HandleStartingNewPlayer. */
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
