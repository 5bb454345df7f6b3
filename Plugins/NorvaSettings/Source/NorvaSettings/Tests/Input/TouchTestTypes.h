#pragma once
// A player controller that counts how often a touch interface is activated
// on it, and the game mode that gives every player one.

#include "CoreMinimal.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "TouchTestTypes.generated.h"

UCLASS()
class ATouchCountingController : public APlayerController
{
	GENERATED_BODY()

public:
	int32 Activations = 0;

	void ActivateTouchInterface(UTouchInterface* NewTouchInterface) override
	{
		++Activations;
		Super::ActivateTouchInterface(NewTouchInterface);
	}
};

UCLASS()
class ATouchCountingGameMode : public AGameModeBase
{
	GENERATED_BODY()

public:
	ATouchCountingGameMode() { PlayerControllerClass = ATouchCountingController::StaticClass(); }
};
