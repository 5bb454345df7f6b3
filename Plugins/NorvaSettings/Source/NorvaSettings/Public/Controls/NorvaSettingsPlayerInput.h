#pragma once
// What the key, control and input-usage bindings need of one local player:
// the player's controls, touch controls, vibration preview and modifier
// reader, the controller-prompt override and the gamepad family. The
// per-player settings subsystem provides it and registers itself for its
// player while it lives; a binding finds it from its call context's local
// player and does nothing when no one is registered.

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
/** Makes the source the one of its player (replacing an earlier one of that player). Game thread only. */
void RegisterPlayerInput(INorvaSettingsPlayerInput& PlayerInput);
/** Must be called before the source goes away. */
void UnregisterPlayerInput(INorvaSettingsPlayerInput& PlayerInput);
/** The source registered for the player; null for a null player or when none is. */
INorvaSettingsPlayerInput* FindPlayerInput(const ULocalPlayer* LocalPlayer);
} // namespace NorvaSettings
