#pragma once
// What input objects (modifiers, triggers) need of a local player's settings:
// the player's view, a counter of the setting changes it saw (so cached reads
// know when they are stale), the player's toggle states and what the
// player's mapping contexts read of the settings. The per-player settings
// subsystem provides it for its local player; input objects find it through
// the local player of the player input they run in and that player's
// subsystem. Game thread only.

#include "CoreMinimal.h"

class FNorvaSettingsModifierSettingReader;
class FNorvaSettingsPlayerView;
class FNorvaSettingsToggleStates;
class ULocalPlayer;
class UPlayerInput;

class INorvaSettingsPlayerSettingsSource
{
public:
	virtual ~INorvaSettingsPlayerSettingsSource() = default;

	/** The player's view of the settings; null while it has none. */
	virtual FNorvaSettingsPlayerView* GetPlayerView() const = 0;
	/** Goes up on every setting change reported for this player. */
	virtual int32 GetSettingsChangeCount() const = 0;
	/** The actions this player holds by toggle; null when the player keeps none. */
	virtual FNorvaSettingsToggleStates* GetToggleStates() const { return nullptr; }
	/** What the player's mapping contexts read of the settings (stick modifiers and the rest); null before they are read. */
	virtual const FNorvaSettingsModifierSettingReader* GetModifierSettingReader() const { return nullptr; }
};

namespace NorvaSettingsInput
{
/** What the player's per-player settings subsystem gives; null for a null player or one without that subsystem. */
TSharedPtr<INorvaSettingsPlayerSettingsSource> FindPlayerSettings(const ULocalPlayer* LocalPlayer);
/** The local player a player input works for (through its controller); null when it has none. */
ULocalPlayer* GetLocalPlayerOf(const UPlayerInput* PlayerInput);
} // namespace NorvaSettingsInput
