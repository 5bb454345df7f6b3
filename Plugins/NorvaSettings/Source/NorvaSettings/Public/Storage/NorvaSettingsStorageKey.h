#pragma once
// Names one section of the settings storage: the shared values, one local
// player's, one profile's or the profile list, each with its ".Unconfirmed"
// and ".Meta" companions. A plain value, copied freely; the default key
// names the shared section.

#include "CoreMinimal.h"

struct FNorvaSettingsStorageKey
{
	/** The section of one local player. */
	bool bPerPlayer = false;
	/** Which local player, when bPerPlayer is set. */
	int32 PlayerIndex = 0;
	/** The ".Unconfirmed" companion: values to go back to while a confirmation is open. */
	bool bUnconfirmed = false;
	/** The ".Meta" companion. */
	bool bMeta = false;
	/** The Id of a profile for a profile's section; None otherwise. */
	FName ProfileName;
	/** The list of profiles (every other field is then ignored). */
	bool bProfileList = false;

	/** "Profiles", "Profile.<Id>", "Player.<N>" or "Shared", then ".Unconfirmed" and ".Meta" as flagged. */
	FString GetKeyText() const;
	/** "NorvaSettings." followed by the key text. */
	FString GetSectionName() const;
	/** A copy with bUnconfirmed set. */
	FNorvaSettingsStorageKey ToUnconfirmed() const;
	/** A copy with bUnconfirmed cleared and bMeta set. */
	FNorvaSettingsStorageKey ToMeta() const;
};
