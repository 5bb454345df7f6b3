/*
 * Keeps the link between a player and its controller exclusive on both sides: switching clears the
 * old back pointers before the new pair is joined.
 */
#include "Engine/Player.h"

#include "GameFramework/PlayerController.h"

APlayerController* UPlayer::GetPlayerController(const UWorld* const InWorld) const
{
	APlayerController* PC = PlayerController.Get();
	if (!IsValid(PC))
	{
		return nullptr;
	}
	// A null world accepts the controller whatever world it is in.
	return (!InWorld || PC->GetWorld() == InWorld) ? PC : nullptr;
}

void UPlayer::SwitchController(APlayerController* PC)
{
	if (PlayerController && PlayerController.Get() != PC && PlayerController->Player.Get() == this)
	{
		PlayerController->Player = nullptr;
	}
	if (PC)
	{
		if (PC->Player && PC->Player.Get() != this && PC->Player->PlayerController.Get() == PC)
		{
			PC->Player->PlayerController = nullptr;
		}
		PC->Player = this;
	}
	PlayerController = PC;
}
