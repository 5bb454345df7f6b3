/*
 * Keeps the list of player states, where AddPlayerState admits neither null nor duplicates, and
 * reads the time from the local world, or 0 without one.
 */
#include "GameFramework/GameStateBase.h"

#include "Engine/World.h"
#include "GameFramework/PlayerState.h"

void AGameStateBase::AddPlayerState(APlayerState* PlayerState)
{
	if (PlayerState && !PlayerArray.Contains(PlayerState))
	{
		PlayerArray.push_back(PlayerState);
	}
}

void AGameStateBase::RemovePlayerState(APlayerState* PlayerState)
{
	PlayerArray.RemoveSingle(PlayerState);
}

double AGameStateBase::GetServerWorldTimeSeconds() const
{
	const UWorld* World = GetWorld();
	return World ? World->GetTimeSeconds() : 0.0;
}
