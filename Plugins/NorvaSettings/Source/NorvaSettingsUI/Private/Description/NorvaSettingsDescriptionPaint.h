#pragma once
// What the description panel's drawn widgets share.

#include "CoreMinimal.h"
#include "Theme/NorvaSettingsCoreUIThemeColors.h"
#include "Theme/NorvaSettingsCoreUIThemeView.h"

namespace NorvaSettingsUI
{
/**
 * The sunken colour as it looks on a surface (both over opaque black): the
 * empty marks and the bar's track stay opaque when the theme's sunken colour
 * is translucent.
 */
inline FLinearColor GetSunkenOnSurfaceColor(const FNorvaSettingsCoreUIThemeView& View)
{
	return NorvaSettingsCoreUI::BlendColorOver(View.GetColor(ENorvaSettingsCoreUIColorRole::SurfaceSunken),
		NorvaSettingsCoreUI::BlendColorOver(View.GetColor(ENorvaSettingsCoreUIColorRole::Surface), FLinearColor::Black));
}
} // namespace NorvaSettingsUI
