#pragma once
// The six built-in themes, which exist only in code: Ember (the default),
// Paper, Tactical, Neon, Glass and HighContrast. Applying one resets every
// field of a theme to Ember, then writes the preset's palette and the few
// fields in which it differs, so it also discards a theme's sounds, fonts
// and overrides.

#include "CoreMinimal.h"

class UNorvaSettingsCoreUITheme;

namespace NorvaSettingsCoreUI
{
/** The six ids in their fixed order: "Ember", "Paper", "Tactical", "Neon", "Glass", "HighContrast". */
const TArray<FName>& GetBuiltInPresetIds();

/** Exactly the six ids, case ignored as names compare. */
bool IsBuiltInPresetId(FName PresetId);

/** The localised name of a built-in id ("High Contrast"); any other name as its own text. */
FText GetPresetDisplayName(FName PresetId);

/**
 * Fills the theme with the preset and records it in SourcePreset. False,
 * with the theme untouched, for a null theme or an id that is no preset.
 */
bool ApplyPreset(UNorvaSettingsCoreUITheme* Theme, FName PresetId);
} // namespace NorvaSettingsCoreUI
