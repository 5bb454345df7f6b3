#pragma once
// What the settings product's note builders get for one record: the player's
// settings subsystem, its local player and the storage in use.

#include "CoreMinimal.h"

class ULocalPlayer;
class UNorvaLabSettingsCardSource;
class UNorvaSettingsStorage;
class UNorvaSettingsSubsystem;

struct FNorvaLabSettingsNoteContext
{
	UNorvaSettingsSubsystem* SettingsSubsystem = nullptr;
	/** The subsystem's local player; null when its outer is not one. */
	ULocalPlayer* LocalPlayer = nullptr;
	/** The storage of the game instance's shared settings subsystem; null without one. */
	UNorvaSettingsStorage* Storage = nullptr;
	/** The card source that builds the notes, for its per-player histories. */
	const UNorvaLabSettingsCardSource* Tracks = nullptr;
};
