#pragma once
// Module-wide lists of the settings runtime (deferred viewport work, session
// start values), for the module's stop and for tests.

#include "CoreMinimal.h"

namespace NorvaSettings
{
/** Unsubscribes the deferred viewport work and drops its callables without running them. */
void ShutdownDeferredViewportWork();
/** The deferred viewport work listens for a game viewport. */
bool IsDeferredViewportWorkWaiting();
/** Empties the values recorded as first applied in this process. */
void ClearSessionStartValues();
int32 CountSessionStartValues();
} // namespace NorvaSettings
