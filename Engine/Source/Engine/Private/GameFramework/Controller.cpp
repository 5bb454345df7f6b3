#include "GameFramework/Controller.h"

#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"

void AController::InitPlayerState()
{
	UWorld* World = GetWorld();
	if (PlayerState || !World)
	{
		return;
	}
	UClass* StateClass = APlayerState::StaticClass();
	if (AGameModeBase* GameMode = World->GetAuthGameMode(); GameMode && GameMode->PlayerStateClass.Get())
	{
		StateClass = GameMode->PlayerStateClass.Get();
	}
	FActorSpawnParameters Params;
	Params.Owner = this;
	PlayerState = World->SpawnActor<APlayerState>(StateClass, Params);
}

bool AController::IsLocalController() const
{
	return GetNetMode() != NM_Client;
}

bool AController::IsPlayerController() const { return IsA<APlayerController>(); }

bool AController::IsLocalPlayerController() const { return IsPlayerController() && IsLocalController(); }

void AController::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	Super::EndPlay(EndPlayReason);
	if (PlayerState && EndPlayReason == EEndPlayReason::Destroyed)
	{
		PlayerState->Destroy();
		PlayerState = nullptr;
	}
}
