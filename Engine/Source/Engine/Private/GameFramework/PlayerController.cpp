#include "GameFramework/PlayerController.h"

#include "Camera/PlayerCameraManager.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerInput.h"
#include "Misc/ConfigCacheIni.h"

APlayerController::APlayerController()
{
	PrimaryActorTick.bCanEverTick = true;
	// Menus run while the game is paused.
	PrimaryActorTick.bTickEvenWhenPaused = true;
}

ULocalPlayer* APlayerController::GetLocalPlayer() const { return Cast<ULocalPlayer>(Player.Get()); }

bool APlayerController::IsLocalController() const
{
	return GetNetMode() == NM_Standalone || GetLocalPlayer() != nullptr;
}

void APlayerController::SetPlayer(UPlayer* InPlayer)
{
	if (!InPlayer || IsActorBeingDestroyed())
	{
		return;
	}
	InPlayer->SwitchController(this);
	if (GetLocalPlayer())
	{
		InitInputSystem();
		SpawnPlayerCameraManager();
	}
	ReceivedPlayer();
}

void APlayerController::ReceivedPlayer() {}

void APlayerController::InitInputSystem()
{
	if (PlayerInput)
	{
		return;
	}
	UClass* InputClass = OverridePlayerInputClass.Get();
	if (!InputClass)
	{
		// The project's input class, as the Input config names it (an input plug-in's, usually).
		FString ClassPath;
		if (GConfig && GConfig->GetString("/Script/Engine.InputSettings", "DefaultPlayerInputClass", ClassPath, GInputIni))
		{
			InputClass = FSoftClassPath(ClassPath).TryLoadClass<UPlayerInput>();
		}
	}
	if (!InputClass)
	{
		InputClass = UPlayerInput::StaticClass();
	}
	PlayerInput = NewObject<UPlayerInput>(this, InputClass);
}

void APlayerController::SpawnPlayerCameraManager()
{
	UWorld* World = GetWorld();
	if (PlayerCameraManager || !World)
	{
		return;
	}
	UClass* CameraClass = PlayerCameraManagerClass.Get() ? PlayerCameraManagerClass.Get() : APlayerCameraManager::StaticClass();
	FActorSpawnParameters Params;
	Params.Owner = this;
	PlayerCameraManager = World->SpawnActor<APlayerCameraManager>(CameraClass, Params);
	if (PlayerCameraManager)
	{
		PlayerCameraManager->InitializeFor(this);
	}
}

void APlayerController::Destroyed()
{
	if (PlayerCameraManager)
	{
		PlayerCameraManager->Destroy();
		PlayerCameraManager = nullptr;
	}
	if (UWorld* World = GetWorld())
	{
		if (AGameModeBase* GameMode = World->GetAuthGameMode())
		{
			GameMode->Logout(this);
		}
	}
	// The player is told that its controller went away.
	if (Player && Player->PlayerController.Get() == this)
	{
		Player->SwitchController(nullptr);
	}
	Super::Destroyed();
}

bool APlayerController::InputKey(const FInputKeyParams& Params)
{
	return PlayerInput && PlayerInput->InputKey(Params);
}

void APlayerController::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	PlayerTick(DeltaSeconds);
}

void APlayerController::PlayerTick(float DeltaTime)
{
	UWorld* World = GetWorld();
	ProcessPlayerInput(DeltaTime, World && World->IsPaused());
}

void APlayerController::ProcessPlayerInput(const float DeltaTime, const bool bGamePaused)
{
	if (PlayerInput)
	{
		PlayerInput->ProcessInputStack(DeltaTime, bGamePaused);
	}
}
