#pragma once
// The camera of a player controller. Spawned for local players.

#include "GameFramework/Actor.h"
#include "PlayerCameraManager.generated.h"

class APlayerController;

UCLASS()
class APlayerCameraManager : public AActor
{
	GENERATED_BODY()

public:
	/** The controller whose view this is. */
	UPROPERTY(Transient)
	TObjectPtr<APlayerController> PCOwner;

	APlayerController* GetOwningPlayerController() const { return PCOwner; }
	/** Called by the controller that spawned it. */
	virtual void InitializeFor(APlayerController* PC);
};
