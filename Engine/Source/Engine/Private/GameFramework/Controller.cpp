#include "GameFramework/Controller.h"

#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"
#include "Net/UnrealNetwork.h"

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

void AController::OnRep_PlayerState() {}

void AController::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	DOREPLIFETIME(AController, PlayerState);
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
	// A client's copy leaves the player state to the server's replication.
	if (PlayerState && EndPlayReason == EEndPlayReason::Destroyed && HasAuthority())
	{
		PlayerState->Destroy();
		PlayerState = nullptr;
	}
}
