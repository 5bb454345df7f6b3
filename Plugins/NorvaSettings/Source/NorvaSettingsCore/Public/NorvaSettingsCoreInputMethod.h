#pragma once
// How a local player is giving input right now.

#include "CoreMinimal.h"
#include "UObject/Object.h"

UENUM(BlueprintType)
enum class ENorvaSettingsCoreInputMethod : uint8
{
	KeyboardMouse = 0,
	Gamepad = 1,
	Touch = 2,
};
DECLARE_UENUM(ENorvaSettingsCoreInputMethod)
