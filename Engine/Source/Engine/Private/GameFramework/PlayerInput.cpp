#include "GameFramework/PlayerInput.h"

#include "GameFramework/PlayerController.h"

IMPLEMENT_CLASS(UPlayerInput)
{
}

APlayerController* UPlayerInput::GetOuterAPlayerController() const { return Cast<APlayerController>(GetOuter()); }
