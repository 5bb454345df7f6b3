/*
 * Fills each new theme object with the Ember preset and passes on the list of layout options.
 */
#include "Theme/NorvaSettingsCoreUITheme.h"

#include "Screens/NorvaSettingsCoreUILayouts.h"
#include "Theme/NorvaSettingsCoreUIThemePresets.h"

UNorvaSettingsCoreUITheme::UNorvaSettingsCoreUITheme() { NorvaSettingsCoreUI::ApplyPreset(this, FName("Ember")); }

TArray<FName> UNorvaSettingsCoreUITheme::GetLayoutOptions() { return NorvaSettingsCoreUI::GetLayoutOptions(); }
