#pragma once
// The platforms the engine knows from its data-driven platform files. The
// stand-in knows the engine's desktop and mobile platforms.

#include "CoreTypes.h"
#include "Containers/Aliases.h"
#include "UObject/NameTypes.h"

struct FDataDrivenPlatformInfoRegistry
{
	/** Platform names in the engine's sorted order. */
	static const TArray<FName>& GetSortedPlatformNames();
};
