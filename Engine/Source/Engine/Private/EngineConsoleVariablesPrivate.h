#pragma once
// The engine's console variables, for the engine's own code.

#include "CoreMinimal.h"
#include "HAL/IConsoleManager.h"

namespace NorvaEngine
{
extern TAutoConsoleVariable<float> CVarMaxFPS;
extern TAutoConsoleVariable<int32> CVarVSync;
extern TAutoConsoleVariable<float> CVarScreenPercentage;
extern TAutoConsoleVariable<int32> CVarHDROutputEnabled;
extern TAutoConsoleVariable<FString> CVarSetRes;
} // namespace NorvaEngine
