#pragma once
// What the key, control and input-usage bindings need of one local player:
// the player's controls, touch controls, vibration preview and modifier
// reader, the controller-prompt override and the gamepad family. The
// per-player settings subsystem provides it for its player; a binding finds
// it through its call context's local player and that player's subsystem,
// and does nothing when the player has none.

#include "CoreMinimal.h"
#include "NorvaSettingsCoreSettings.h"

class FNorvaSettingsControls;
class FNorvaSettingsModifierSettingReader;
class FNorvaSettingsTouchInterface;
class FNorvaSettingsVibrationPreview;
class ULocalPlayer;

class INorvaSettingsPlayerInput
{
public:
	virtual ~INorvaSettingsPlayerInput() = default;

	/** The player this source serves. */
	virtual ULocalPlayer* GetPlayerInputOwner() const = 0;
	/** The player's controls; null while the player has none. */
	virtual FNorvaSettingsControls* GetPlayerControls() const = 0;
	/** The player's touch controls; null while the player has none. */
	virtual FNorvaSettingsTouchInterface* GetPlayerTouchInterface() const { return nullptr; }
	/** The player's vibration preview; null while the player has none. */
	virtual FNorvaSettingsVibrationPreview* GetPlayerVibrationPreview() const { return nullptr; }
	/** What the player's mapping contexts read of the settings; null while the player has none. */
	virtual FNorvaSettingsModifierSettingReader* GetPlayerModifierReader() const { return nullptr; }

	/**
	 * Sets the gamepad-family override of the player's input-device subsystem
	 * from a Controller Prompts id ("Xbox", "PlayStation", "Nintendo",
	 * "Generic"); "Auto", and any id that names no family, clears it.
	 */
	virtual void ApplyControllerPrompts(const FString& PromptsId);
	/** The player's gamepad family; Generic without an input-device subsystem. */
	virtual ENorvaSettingsCoreGamepadFamily GetGamepadFamily() const;
};

namespace NorvaSettings
{
/** What the player's per-player settings subsystem gives; null for a null player or one without that subsystem. Game thread only. */
INorvaSettingsPlayerInput* FindPlayerInput(const ULocalPlayer* LocalPlayer);
} // namespace NorvaSettings
