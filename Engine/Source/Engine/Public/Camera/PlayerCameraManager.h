#pragma once
// The camera of a player controller. Spawned for local players.

#include "GameFramework/Actor.h"

class APlayerController;

class APlayerCameraManager : public AActor
{
	UCLASS_BODY(APlayerCameraManager, AActor, "Engine")

public:
	/** The controller whose view this is. */
	UPROPERTY(Transient)
	TObjectPtr<APlayerController> PCOwner;

	APlayerController* GetOwningPlayerController() const { return PCOwner; }
	/** Called by the controller that spawned it. */
	virtual void InitializeFor(APlayerController* PC);
};
