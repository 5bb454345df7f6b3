#pragma once
// The showcase world's rules: every player gets the showcase's character and
// controller (or the controller class the game settings name), and players
// who join after the first start beside the player start, not on top of it.

#include "CoreMinimal.h"
#include "GameFramework/GameModeBase.h"
#include "NorvaLabGameMode.generated.h"

UCLASS(Config = Game)
class ANorvaLabGameMode : public AGameModeBase
{
	GENERATED_BODY()

public:
	ANorvaLabGameMode();

	void InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage) override;
	APawn* SpawnDefaultPawnFor(AController* NewPlayer, AActor* StartSpot) override;

	/** Where a player of that index starts near the start spot: the first free, level spot along its right vector, else the spot itself. */
	FTransform ComputeJoinTransform(AController* Player, const AActor* StartSpot);

	/** Sideways offsets (along the start's right vector) of the 2nd, 3rd and 4th player. */
	UPROPERTY(EditDefaultsOnly)
	TArray<float> JoinOffsets;

	/** Step between tried positions; players beyond the list are offset by JoinStep × 2 × index. */
	UPROPERTY(EditDefaultsOnly)
	float JoinStep = 100.f;

	/** The largest sideways distance tried. */
	UPROPERTY(EditDefaultsOnly)
	float JoinMaxOffset = 600.f;

	/** How far above and below the start's floor a candidate's floor may lie. */
	UPROPERTY(EditDefaultsOnly)
	float JoinMaxRise = 50.f;

private:
	int32 GetPlayerIndex(const AController* Player) const;
};
