#pragma once
// Subsystems that live as long as the engine object (GEngine->GetEngineSubsystem<T>()).

#include "Subsystems/Subsystem.h"

class UEngineSubsystem : public USubsystem
{
	UCLASS_BODY(UEngineSubsystem, USubsystem, "Engine")
};
