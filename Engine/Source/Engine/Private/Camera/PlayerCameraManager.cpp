#include "Camera/PlayerCameraManager.h"

#include "GameFramework/PlayerController.h"

void APlayerCameraManager::InitializeFor(APlayerController* PC)
{
	PCOwner = PC;
	SetOwner(PC);
}
