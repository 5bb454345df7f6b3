#pragma once
// The engine's static helpers that games call: save games, and projection
// between the world and a player's part of the screen. A save game is
// written as its class path and one "Property=Value" line per SaveGame
// property in the engine's text form.

#include "CoreMinimal.h"
#include "GameFramework/SaveGame.h"
#include "Templates/SubclassOf.h"
#include "UObject/SoftObjectPtr.h"

class APlayerController;
class AActor;
class USoundAttenuation;
class USoundBase;
class USoundConcurrency;
class UWorld;

#include "GameplayStatics.generated.h"

UCLASS()
class UGameplayStatics : public UObject
{
	GENERATED_BODY()

public:
	/**
	 * Where a world point shows on the screen, in viewport pixels (or
	 * relative to the player's own part of a split screen), through the
	 * player's last camera view. False, with the position untouched, for a
	 * point at or behind the camera plane; false with a zero position for a
	 * controller without a local player, viewport or camera.
	 */
	static bool ProjectWorldToScreen(APlayerController const* Player, const FVector& WorldPosition, FVector2D& ScreenPosition,
		bool bPlayerViewportRelative = false);
	/**
	 * The ray under a viewport pixel: its start on the camera's near plane
	 * and its direction (a unit vector). False, with both zero, when the
	 * player has no view.
	 */
	static bool DeprojectScreenToWorld(APlayerController const* Player, const FVector2D& ScreenPosition, FVector& WorldPosition,
		FVector& WorldDirection);

	/**
	 * Travels the context object's world to the level (a short name or a
	 * package path) with the options ("Key=Value?Key"), at the start of the
	 * next frame. An unknown level fails then: the engine's travel failure
	 * event fires and the world stays.
	 */
	static void OpenLevel(const UObject* WorldContextObject, FName LevelName, bool bAbsolute = true, FString Options = FString(""));
	/** The same for a soft reference to the level's world ("/Game/Maps/Name.Name"). */
	static void OpenLevelBySoftObjectPtr(const UObject* WorldContextObject, const TSoftObjectPtr<UWorld>& Level, bool bAbsolute = true,
		FString Options = FString(""));

	/** Plays the sound at full volume wherever the listener is (no attenuation), on the world's audio device. */
	static void PlaySound2D(const UObject* WorldContextObject, USoundBase* Sound, float VolumeMultiplier = 1.f, float PitchMultiplier = 1.f,
		float StartTime = 0.f, USoundConcurrency* ConcurrencySettings = nullptr, const AActor* OwningActor = nullptr, bool bIsUISound = true);
	/**
	 * Plays the sound at a place: its volume falls off with the listener's
	 * distance as the attenuation given (else the sound's own) says; a sound
	 * without attenuation is heard at full volume.
	 */
	static void PlaySoundAtLocation(const UObject* WorldContextObject, USoundBase* Sound, FVector Location, FRotator Rotation,
		float VolumeMultiplier = 1.f, float PitchMultiplier = 1.f, float StartTime = 0.f, USoundAttenuation* AttenuationSettings = nullptr,
		USoundConcurrency* ConcurrencySettings = nullptr, const AActor* OwningActor = nullptr);
	static void PlaySoundAtLocation(const UObject* WorldContextObject, USoundBase* Sound, FVector Location, float VolumeMultiplier = 1.f,
		float PitchMultiplier = 1.f, float StartTime = 0.f, USoundAttenuation* AttenuationSettings = nullptr,
		USoundConcurrency* ConcurrencySettings = nullptr);

	/** Takes a local player out of the game: its pawn is destroyed first when asked, then the game instance removes the player. */
	UFUNCTION(BlueprintCallable)
	static void RemovePlayer(APlayerController* Player, bool bDestroyPawn);

	UFUNCTION(BlueprintCallable)
	static USaveGame* CreateSaveGameObject(TSubclassOf<USaveGame> SaveGameClass);
	/** False for a null object or when the platform could not write it. */
	UFUNCTION(BlueprintCallable)
	static bool SaveGameToSlot(USaveGame* SaveGameObject, const FString& SlotName, const int32 UserIndex);
	UFUNCTION(BlueprintCallable)
	static bool DoesSaveGameExist(const FString& SlotName, const int32 UserIndex);
	/** A new object of the saved class with the saved values; null when there is none, or (logged) when the file is damaged or no save game. */
	UFUNCTION(BlueprintCallable)
	static USaveGame* LoadGameFromSlot(const FString& SlotName, const int32 UserIndex);
	UFUNCTION(BlueprintCallable)
	static bool DeleteGameInSlot(const FString& SlotName, const int32 UserIndex);
};
