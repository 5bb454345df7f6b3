#pragma once
// Whether the framework's settings screens are open. The settings module does
// not depend on the user-interface module, so it asks the game instance's
// subsystems by reflection.

#include "CoreMinimal.h"

class UGameInstance;

namespace NorvaSettings
{
/**
 * True when some game-instance subsystem of the game instance has a
 * reflected member function "AreNorvaScreensOpen" taking nothing and
 * returning bool, and it answers true. A subsystem whose function is
 * missing, static or of another signature is skipped silently; null gives
 * false.
 */
bool AreNorvaScreensOpen(const UGameInstance* GameInstance);
} // namespace NorvaSettings
