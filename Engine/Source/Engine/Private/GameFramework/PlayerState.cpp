/*
 * Holds a player's replicated name and id, and keeps the state listed with the world's game state:
 * added once its components are initialized, removed when the actor is destroyed. The controller
 * is not stored here but read from the actor's owner.
 */
#include "GameFramework/PlayerState.h"

#include "Engine/World.h"
#include "GameFramework/GameStateBase.h"

#include "GameFramework/PlayerController.h"
#include "Net/UnrealNetwork.h"

// Every machine hears of every player.
APlayerState::APlayerState() { SetReplicates(true); }

void APlayerState::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	DOREPLIFETIME(APlayerState, PlayerNamePrivate);
	DOREPLIFETIME(APlayerState, PlayerId);
}

AController* APlayerState::GetOwningController() const { return Cast<AController>(GetOwner()); }

// Null also when the owner is a controller that is not a player controller.
APlayerController* APlayerState::GetPlayerController() const { return Cast<APlayerController>(GetOwner()); }

void APlayerState::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	if (UWorld* World = GetWorld())
	{
		if (AGameStateBase* GameState = World->GetGameState())
		{
			GameState->AddPlayerState(this);
		}
	}
}

void APlayerState::Destroyed()
{
	if (UWorld* World = GetWorld())
	{
		if (AGameStateBase* GameState = World->GetGameState())
		{
			GameState->RemovePlayerState(this);
		}
	}
	Super::Destroyed();
}
