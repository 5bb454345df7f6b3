#pragma once
// What the showcase game's tests share: the game settings changed for a test
// and put back, and a small level (a floor, a player start, a tagged menu
// camera) for the join table, which needs one start and room for a slope or
// a pillar beside it.

#include "Game/NorvaLabGameSettings.h"
#include "Game/NorvaLabPlayerController.h"

#include "Camera/CameraActor.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "GameFramework/PlayerStart.h"
#include "InputAction.h"
#include "InputMappingContext.h"

/** The settings object as a test changes it, put back afterwards. */
struct FScopedGameSettings
{
	FScopedGameSettings() : Saved(*UNorvaLabGameSettings::Get()) {}
	~FScopedGameSettings()
	{
		UNorvaLabGameSettings& Settings = **this;
		Settings.MoveAction = Saved.MoveAction;
		Settings.PauseAction = Saved.PauseAction;
		Settings.DefaultContext = Saved.DefaultContext;
		Settings.PlayerControllerClass = Saved.PlayerControllerClass;
		Settings.bStartInMenu = Saved.bStartInMenu;
		Settings.MenuCameraTag = Saved.MenuCameraTag;
		Settings.EnterPlaySeconds = Saved.EnterPlaySeconds;
	}
	FScopedGameSettings(const FScopedGameSettings&) = delete;
	FScopedGameSettings& operator=(const FScopedGameSettings&) = delete;
	UNorvaLabGameSettings& operator*() const { return *GetMutableDefault<UNorvaLabGameSettings>(); }
	UNorvaLabGameSettings* operator->() const { return GetMutableDefault<UNorvaLabGameSettings>(); }

private:
	struct FCopy
	{
		explicit FCopy(const UNorvaLabGameSettings& S)
			: MoveAction(S.MoveAction), PauseAction(S.PauseAction), DefaultContext(S.DefaultContext), PlayerControllerClass(S.PlayerControllerClass),
			  bStartInMenu(S.bStartInMenu), MenuCameraTag(S.MenuCameraTag), EnterPlaySeconds(S.EnterPlaySeconds)
		{
		}
		TSoftObjectPtr<UInputAction> MoveAction;
		TSoftObjectPtr<UInputAction> PauseAction;
		TSoftObjectPtr<UInputMappingContext> DefaultContext;
		TSoftClassPtr<ANorvaLabPlayerController> PlayerControllerClass;
		bool bStartInMenu;
		FName MenuCameraTag;
		float EnterPlaySeconds;
	} Saved;
};

namespace NorvaLabGameTest
{
inline AStaticMeshActor* SpawnBox(UWorld* World, const FVector& Center, const FVector& HalfExtent, const FRotator& Rotation = FRotator::ZeroRotator)
{
	UStaticMesh* Mesh = NewObject<UStaticMesh>(World);
	Mesh->SetBoxExtent(HalfExtent);
	AStaticMeshActor* Box = World->SpawnActor<AStaticMeshActor>(Center, Rotation);
	Box->GetStaticMeshComponent()->SetStaticMesh(Mesh);
	return Box;
}

/** The start's floor is at height 0; the start faces +X, so its right is +Y. */
inline const FVector StartLocation(0.0, 0.0, 90.0);
inline const FVector MenuCameraLocation(-600.0, 0.0, 300.0);

struct FLevel
{
	APlayerStart* Start = nullptr;
	ACameraActor* MenuCamera = nullptr;
};

inline FLevel SpawnLevel(UWorld* World, bool bMenuCamera)
{
	FLevel Level;
	SpawnBox(World, FVector(0.0, 0.0, -50.0), FVector(2000.0, 2000.0, 50.0));
	Level.Start = World->SpawnActor<APlayerStart>(StartLocation, FRotator::ZeroRotator);
	if (bMenuCamera)
	{
		Level.MenuCamera = World->SpawnActor<ACameraActor>(MenuCameraLocation, FRotator(-20.0, 0.0, 0.0));
		Level.MenuCamera->Tags.Add("NorvaLabMenuCamera");
	}
	return Level;
}
} // namespace NorvaLabGameTest
