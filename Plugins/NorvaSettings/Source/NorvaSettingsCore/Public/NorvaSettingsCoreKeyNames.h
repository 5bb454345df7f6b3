#pragma once
// Names of keys for the screen ("LB", "Left Click", the character a key
// types) and for speech ("left bumper"). Gamepad buttons are named after the
// player's gamepad family; keyboard keys after the character they type on the
// current keyboard layout.

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "Internationalization/Text.h"
#include "NorvaSettingsCoreSettings.h"

class ULocalPlayer;

/** A game's or UI layer's own display name of a key; empty text leaves the built-in name in force. */
using FNorvaSettingsCoreKeyDisplayNameProvider = TFunction<FText(const FKey& Key, ENorvaSettingsCoreGamepadFamily Family)>;

namespace NorvaSettingsCore
{
/** The installed provider's name of a valid key when it gives one, else the built-in display name. */
FText GetKeyDisplayName(const FKey& Key, ENorvaSettingsCoreGamepadFamily Family);

/** As GetKeyDisplayName, with the gamepad family the player's input-device subsystem reports (Generic without one). */
FText GetKeyDisplayNameForPlayer(const FKey& Key, const ULocalPlayer* LocalPlayer);

/** The built-in display name; the provider is not asked. */
FText GetDefaultKeyDisplayName(const FKey& Key, ENorvaSettingsCoreGamepadFamily Family);

/** The name menu narration reads aloud; the provider is not asked. */
FText GetSpokenKeyName(const FKey& Key, ENorvaSettingsCoreGamepadFamily Family);

/** "Ctrl", "Shift", "Alt" or "Cmd" for either key of the pair; empty text for any other key. */
FText GetModifierKeyName(const FKey& Key);

/** Installs the process-wide provider in place of the previous one; an empty function removes it. */
void SetKeyDisplayNameProvider(FNorvaSettingsCoreKeyDisplayNameProvider Provider);
} // namespace NorvaSettingsCore
