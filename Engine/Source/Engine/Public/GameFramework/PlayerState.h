#pragma once
// A player's state in the game: name and id, owned by its controller.

#include "GameFramework/Actor.h"
#include "PlayerState.generated.h"

class AController;
class APlayerController;

UCLASS()
class APlayerState : public AActor
{
	GENERATED_BODY()

public:
	APlayerState();

	const FString& GetPlayerName() const { return PlayerNamePrivate; }
	virtual void SetPlayerName(const FString& S) { PlayerNamePrivate = S; }
	int32 GetPlayerId() const { return PlayerId; }
	void SetPlayerId(int32 NewId) { PlayerId = NewId; }

	/** The controller this state belongs to (its owner). */
	AController* GetOwningController() const;
	APlayerController* GetPlayerController() const;

	void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
	/** Joins the game state's player list. */
	void PostInitializeComponents() override;
	/** Leaves the game state's player list. */
	void Destroyed() override;

private:
	UPROPERTY()
	FString PlayerNamePrivate;
	UPROPERTY()
	int32 PlayerId = INDEX_NONE;
};
