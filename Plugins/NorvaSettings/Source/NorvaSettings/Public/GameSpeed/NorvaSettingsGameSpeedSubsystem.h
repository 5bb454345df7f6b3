#pragma once
// The accessibility game speed: the player's chosen speed (0.01 to 1)
// becomes the time dilation of the game instance's world, only in a
// standalone world and only while the dilation is still normal or still the
// one this subsystem set. As soon as the game dilates time itself, the
// subsystem stands aside. Game thread only.

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "UObject/WeakObjectPtr.h"
#include "NorvaSettingsGameSpeedSubsystem.generated.h"

class UGameInstance;
class UNetDriver;
class UWorld;

UCLASS()
class UNorvaSettingsGameSpeedSubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	/** The game instance's game-speed subsystem; null for no game instance. */
	static UNorvaSettingsGameSpeedSubsystem* Get(const UGameInstance* GameInstance);

	/** The speed in effect in the current world: this subsystem's dilation there, else 1. */
	UFUNCTION(BlueprintPure)
	float GetGameSpeed() const;
	/** The game instance has a world that runs standalone. */
	UFUNCTION(BlueprintPure)
	bool IsGameSpeedAvailable() const;

	/** Stores the speed (at most 1, at least 0.01) and applies it to the current world. */
	void SetGameSpeed(float Speed);
	/** The speed the player chose. */
	float GetChosenGameSpeed() const { return GameSpeed; }

	bool ShouldCreateSubsystem(UObject* Outer) const override;
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;

private:
	void ApplyToWorld(UWorld* World);
	void OnWorldInitializedActors(UWorld* World);
	void OnNetDriverCreated(UWorld* World, UNetDriver* NetDriver);
	bool IsOwnWorld(const UWorld* World) const;

	float GameSpeed = 1.0f;
	TWeakObjectPtr<UWorld> AppliedWorld;
	float AppliedSpeed = 1.0f;
	FDelegateHandle WorldActorsHandle;
	FDelegateHandle NetDriverHandle;
};
