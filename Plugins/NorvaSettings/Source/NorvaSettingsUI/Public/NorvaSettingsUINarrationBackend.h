#pragma once
// The settings screens' narration back end: what the narration settings of
// the settings module learn about a game instance's menu narration, read from
// its narration subsystem. The module installs it at start and an empty one
// at stop. Game thread only.

#include "CoreMinimal.h"
#include "Bindings/NorvaSettingsNarrationBackend.h"

class UGameInstance;

namespace NorvaSettingsUI
{
/**
 * The voices the game instance's narration offers, the voice that speaks
 * (for a Windows voice, the installed voice a line of the current culture
 * would be spoken with), whether a screen reader runs and the input method of
 * the player who has the settings screen open (else of the first local
 * player; none is left untouched). False when the game instance has no
 * narration subsystem.
 */
bool QueryNarration(UGameInstance* GameInstance, FNorvaSettingsNarrationStatus& OutStatus);
} // namespace NorvaSettingsUI
