#pragma once
// The default keys that screens share for stepping between categories, Apply
// and Reset (a gamepad key, then a keyboard key), and the rule that keeps an
// unchanged default set's keyboard keys at their physical places on the
// player's keyboard layout, so Q and E stay beside each other on AZERTY.

#include "CoreMinimal.h"
#include "InputCoreTypes.h"

namespace NorvaSettingsCoreUI
{
/** Gamepad_LeftShoulder, Q. */
TArray<FKey> DefaultPreviousTabKeys();
/** Gamepad_RightShoulder, E. */
TArray<FKey> DefaultNextTabKeys();
/** Gamepad_FaceButton_Left, F. */
TArray<FKey> DefaultApplyKeys();
/** Gamepad_FaceButton_Top, R. */
TArray<FKey> DefaultResetKeys();

/**
 * The keys to show and compare against on the current keyboard layout: a
 * set equal to one of the defaults (same keys, same order) has its keyboard
 * keys moved to the keys at the same physical places; any other set, and
 * every set while no layout is known, comes back unchanged.
 */
TArray<FKey> ResolveKeySet(const TArray<FKey>& Keys);
/** ResolveKeySet for the given layout id (empty: no known layout). */
TArray<FKey> ResolveKeySet(const TArray<FKey>& Keys, const FString& LayoutId);
} // namespace NorvaSettingsCoreUI
