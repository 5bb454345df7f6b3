#include "Camera/PlayerCameraManager.h"

#include "GameFramework/PlayerController.h"

IMPLEMENT_CLASS(APlayerCameraManager)
{
	UPROPERTY_REG(PCOwner, CPF_Transient);
}

void APlayerCameraManager::InitializeFor(APlayerController* PC)
{
	PCOwner = PC;
	SetOwner(PC);
}
