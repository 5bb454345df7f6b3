#pragma once
// Small services of the engine-feature bindings that the settings runtime
// calls: boolean normalisation of value texts, the set-if-changed form of the
// console-variable layer, the engine's latency interfaces and the reading of
// scalability levels.

#include "CoreMinimal.h"
#include "Vendor/NorvaSettingsVendorTypes.h"

namespace Scalability
{
struct FQualityLevels;
}

namespace NorvaSettings
{
/**
 * Trims; "true", "on", "yes" (any case) become "1", "false", "off", "no"
 * become "0"; any other text comes back trimmed.
 */
FString NormalizeBoolText(const FString& Text);

/**
 * False when the variable does not exist. True without writing when the
 * framework's layer is in effect and the value already equals Value
 * (AreValuesEqual); otherwise SetConsoleVariable.
 */
bool SetConsoleVariableIfChanged(const FString& Name, const FString& Value);

/**
 * Mode 0 off, 1 on, 2 on with boost: every registered "MaxTickRateHandler"
 * is disabled with flags 0, or enabled with flags 1 or 3; then every
 * registered "LatencyMarker" is enabled.
 */
void SetEngineLatencyMode(int32 Mode);

/**
 * "Low" 0, "Medium" 1, "High" 2, "Epic" 3, "Cinematic" 4 (ignoring case);
 * otherwise "Level" (any case) followed by a decimal number of 0 or more.
 * OutLevel is left alone on failure.
 */
bool ParseQualityLevel(const FString& OptionId, int32& OutLevel);

/** The level of one group (0 view distance ... 10 landscape); 0 for any other number. */
int32 GetScalabilityGroupValue(const Scalability::FQualityLevels& Levels, int32 Group);
} // namespace NorvaSettings
