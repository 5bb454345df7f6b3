#pragma once
// Subsystems created for each local player when it joins its game instance
// and deinitialised when it leaves.

#include "Subsystems/Subsystem.h"
#include "LocalPlayerSubsystem.generated.h"

class ULocalPlayer;
class APlayerController;

UCLASS(Abstract)
class ULocalPlayerSubsystem : public USubsystem
{
	GENERATED_BODY()

public:
	/** The owning local player (the subsystem's outer). */
	ULocalPlayer* GetLocalPlayer() const;
	template <class T>
	T* GetLocalPlayer() const
	{
		return Cast<T>(GetLocalPlayer());
	}

	/** The player's controller changed (to null when it went away). */
	virtual void PlayerControllerChanged(APlayerController* NewPlayerController);
};
