#pragma once
// Subsystems created when a game instance initialises and deinitialised at its shutdown.

#include "Subsystems/Subsystem.h"

class UGameInstance;

class UGameInstanceSubsystem : public USubsystem
{
	UCLASS_BODY(UGameInstanceSubsystem, USubsystem, "Engine")

public:
	/** The owning game instance (the subsystem's outer). */
	UGameInstance* GetGameInstance() const;
	template <class T>
	T* GetGameInstance() const
	{
		return Cast<T>(GetGameInstance());
	}
};
