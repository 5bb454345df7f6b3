#pragma once
// The framework writes every console variable at one set-by layer of its own
// (the engine's GameOverride), so that it can later take exactly its own
// value away again and never overrides what was typed into the console or
// given on the command line. Game thread only.

#include "CoreMinimal.h"
#include "HAL/IConsoleManager.h"
#include "Bindings/NorvaSettingsEngineServices.h"
#include "Vendor/NorvaSettingsVendorTypes.h"

namespace NorvaSettings
{
/** The set-by layer of every value the framework writes. */
constexpr EConsoleVariableFlags FrameworkConsoleVariableLayer = ECVF_SetByGameOverride;

/** Null for an empty or unknown name (commands included). */
IConsoleVariable* FindConsoleVariable(const FString& Name);
bool HasConsoleVariable(const FString& Name);
/** The variable exists and the framework's layer is the one in effect. */
bool IsConsoleVariableSetByFramework(const FString& Name);

/** Sets the value text at the framework's layer; false when the variable does not exist. */
bool SetConsoleVariable(const FString& Name, const FString& Value);
/** Removes the framework's layer (a higher layer stays in effect); false when the variable does not exist. */
bool UnsetConsoleVariable(const FString& Name);
/**
 * The polite form: removes the framework's layer only while it is the one in
 * effect, so a value put on top by someone else is never touched. False only
 * when the variable does not exist.
 */
bool ReleaseConsoleVariable(const FString& Name);

/**
 * Applies one latency mode ("Off", "On", "Boost") of a vendor profile:
 * through the engine's latency interfaces, or by writing the record's
 * variable list for the mode ("Boost" without its own list writes the On list).
 */
void ApplyLatencyMode(const FNorvaSettingsVendorLatency& Latency, FName Mode, bool bForce);
} // namespace NorvaSettings
