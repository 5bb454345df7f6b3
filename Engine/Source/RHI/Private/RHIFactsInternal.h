#pragma once
// Resets of the separate seams, for FRHIFacts::ResetToDefaults.

#include "CoreMinimal.h"
#include "Math/IntRect.h"
#include "RHI.h"

namespace NorvaRHI
{
/** The default display: 1920x1080 at the desktop's origin. */
inline constexpr FIntRect DefaultDisplayRect(0, 0, 1920, 1080);
inline constexpr const char* DefaultAdapterName = "Norva Virtual Display Adapter";
inline constexpr const char* DefaultMonitorName = "Generic Monitor";
inline constexpr const char* DefaultMonitorId = "\\\\.\\DISPLAY1";

/** What the default display offers in exclusive full screen. */
TArray<FScreenResolutionRHI> DefaultFullscreenModes();

void ResetDisplayMetrics();
void ResetGraphicsAdapters();
} // namespace NorvaRHI
