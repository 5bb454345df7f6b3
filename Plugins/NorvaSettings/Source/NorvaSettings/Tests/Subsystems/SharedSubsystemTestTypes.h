#pragma once
// A game's own shared settings subsystem: being concrete, it takes the
// framework class's place in every game instance of the test program.

#include "Subsystems/NorvaSettingsSharedSubsystem.h"
#include "UObject/Object.h"
#include "SharedSubsystemTestTypes.generated.h"

UCLASS()
class UTestGameSharedSubsystem : public UNorvaSettingsSharedSubsystem
{
	GENERATED_BODY()
};

/** An object that uses settings. */
UCLASS()
class USettingUserTestObject : public UObject
{
	GENERATED_BODY()
};
