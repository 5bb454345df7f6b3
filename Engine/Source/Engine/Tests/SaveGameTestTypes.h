#pragma once
// A save game with values of several kinds, for the save-game tests.

#include "GameFramework/SaveGame.h"
#include "SaveGameTestTypes.generated.h"

UCLASS()
class UTestProgressSaveGame : public USaveGame
{
	GENERATED_BODY()

public:
	UPROPERTY(SaveGame)
	FString PlayerName;
	UPROPERTY(SaveGame)
	int32 Chapter = 0;
	UPROPERTY(SaveGame)
	TArray<FName> Visited;
	/** Not a save-game value: never written. */
	UPROPERTY()
	float Volume = 1.0f;
};
