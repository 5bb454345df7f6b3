#pragma once
// A player's state in the game: name and id, owned by its controller.

#include "GameFramework/Actor.h"

class AController;
class APlayerController;

class APlayerState : public AActor
{
	UCLASS_BODY(APlayerState, AActor, "Engine")

public:
	const FString& GetPlayerName() const { return PlayerNamePrivate; }
	virtual void SetPlayerName(const FString& S) { PlayerNamePrivate = S; }
	int32 GetPlayerId() const { return PlayerId; }
	void SetPlayerId(int32 NewId) { PlayerId = NewId; }

	/** The controller this state belongs to (its owner). */
	AController* GetOwningController() const;
	APlayerController* GetPlayerController() const;

private:
	FString PlayerNamePrivate;
	int32 PlayerId = INDEX_NONE;
};
