#pragma once
// The world's settings actor: time dilation, the map's game mode and who paused the game.

#include "GameFramework/Actor.h"
#include "Templates/SubclassOf.h"
#include "WorldSettings.generated.h"

class AGameModeBase;
class APlayerState;

UCLASS()
class AWorldSettings : public AActor
{
	GENERATED_BODY()

public:
	AWorldSettings();

	/** Speed of the world's time (1 is normal); kept within Min/MaxGlobalTimeDilation. */
	UPROPERTY(EditAnywhere)
	float TimeDilation = 1.f;
	UPROPERTY(EditAnywhere)
	float MinGlobalTimeDilation = 0.0001f;
	UPROPERTY(EditAnywhere)
	float MaxGlobalTimeDilation = 20.f;
	/** The game mode of this map; none: the project's default game mode. */
	UPROPERTY(EditAnywhere)
	TSubclassOf<AGameModeBase> DefaultGameMode;

	/** The dilation in effect, clamped to the allowed range. */
	virtual float GetEffectiveTimeDilation() const;
	/** Sets TimeDilation within the allowed range; returns the value set. */
	float SetTimeDilation(float NewTimeDilation);

	/** The player whose pause holds the world paused; null while it runs (the game mode sets it). */
	APlayerState* GetPauserPlayerState() const { return PauserPlayerState; }
	void SetPauserPlayerState(APlayerState* NewPauser) { PauserPlayerState = NewPauser; }

	/** Begins play for every actor of the world (once); the game mode's StartPlay calls it. */
	virtual void NotifyBeginPlay();

private:
	UPROPERTY(Transient)
	TObjectPtr<APlayerState> PauserPlayerState;
};
