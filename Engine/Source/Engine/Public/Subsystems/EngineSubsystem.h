#pragma once
// Subsystems that live as long as the engine object (GEngine->GetEngineSubsystem<T>()).

#include "Subsystems/Subsystem.h"
#include "EngineSubsystem.generated.h"

UCLASS(Abstract)
class UEngineSubsystem : public USubsystem
{
	GENERATED_BODY()
};
