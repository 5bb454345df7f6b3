#pragma once
// The player argument of the norva.settings. console commands.

#include "CoreMinimal.h"

namespace NorvaSettingsConsole
{
enum class EPlayerArgument : uint8
{
	/** No player= argument: the first player. */
	None,
	Index,
	/** An argument that is no player index; OutBadArgument holds it. */
	Bad,
};

/**
 * Takes the "player=" arguments (letter case ignored) out of Args, from the
 * last to the first; the one nearest the front names the player: an
 * optional sign and digits with at most one point, read as the integer its
 * sign and leading digits give. The walk stops at the first that is Bad: an
 * empty text, other characters, or digits past the int32 range.
 */
EPlayerArgument TakePlayerArgument(TArray<FString>& Args, int32& OutIndex, FString& OutBadArgument);
} // namespace NorvaSettingsConsole
