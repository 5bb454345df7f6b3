#pragma once
// Controllers: what decides for a player (or an AI). Holds the player state.

#include "GameFramework/Actor.h"
#include "Controller.generated.h"

class APlayerState;

UCLASS()
class AController : public AActor
{
	GENERATED_BODY()

public:
	UPROPERTY(Transient, ReplicatedUsing = OnRep_PlayerState)
	TObjectPtr<APlayerState> PlayerState;

	/** On a client: the player state arrived or changed. */
	UFUNCTION()
	void OnRep_PlayerState();
	void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

	template <class T = APlayerState>
	T* GetPlayerState() const
	{
		return Cast<T>(PlayerState.Get());
	}
	/** Spawns the player state of the game mode's class (or APlayerState) when there is none. */
	virtual void InitPlayerState();
	/** Whether this controller decides on this machine. */
	virtual bool IsLocalController() const;
	bool IsPlayerController() const;
	bool IsLocalPlayerController() const;

	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
};
