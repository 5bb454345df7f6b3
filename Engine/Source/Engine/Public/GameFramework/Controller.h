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
	UPROPERTY(Transient)
	TObjectPtr<APlayerState> PlayerState;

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
