#include "GameFramework/PlayerState.h"

#include "GameFramework/PlayerController.h"

AController* APlayerState::GetOwningController() const { return Cast<AController>(GetOwner()); }

APlayerController* APlayerState::GetPlayerController() const { return Cast<APlayerController>(GetOwner()); }
