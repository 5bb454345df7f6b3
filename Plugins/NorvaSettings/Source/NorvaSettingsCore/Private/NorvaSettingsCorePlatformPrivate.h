#pragma once

#include "CoreTypes.h"

namespace NorvaSettingsCore::Private
{
/**
 * The Steam Deck detection itself, without the console variable and the
 * cache: the SteamDeck environment variable ("1" or "0"), else the engine's
 * handheld check, else the processor's brand text.
 */
bool DetectSteamDeck();
} // namespace NorvaSettingsCore::Private
