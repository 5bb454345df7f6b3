#include "GameFramework/PlayerState.h"

#include "GameFramework/PlayerController.h"

IMPLEMENT_CLASS(APlayerState)
{
	UPROPERTY_REG(PlayerNamePrivate, CPF_None);
	UPROPERTY_REG(PlayerId, CPF_None);
}

AController* APlayerState::GetOwningController() const { return Cast<AController>(GetOwner()); }

APlayerController* APlayerState::GetPlayerController() const { return Cast<APlayerController>(GetOwner()); }
