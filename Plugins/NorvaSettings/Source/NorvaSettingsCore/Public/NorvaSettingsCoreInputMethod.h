#pragma once
// How a local player is giving input right now.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "NorvaSettingsCoreInputMethod.generated.h"

UENUM(BlueprintType)
enum class ENorvaSettingsCoreInputMethod : uint8
{
	KeyboardMouse = 0,
	Gamepad = 1,
	Touch = 2,
};
