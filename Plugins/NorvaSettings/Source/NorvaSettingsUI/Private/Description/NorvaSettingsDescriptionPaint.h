#pragma once
// What the description panel's widgets share.

#include "CoreMinimal.h"
#include "Components/VerticalBoxSlot.h"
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

/** A top padding (other sides 0) for a widget that sits in a vertical box; nothing in any other slot. */
inline void PadAboveInVerticalBox(UWidget* Widget, float Top)
{
	if (UVerticalBoxSlot* Slot = Widget ? Cast<UVerticalBoxSlot>(Widget->Slot) : nullptr)
	{
		Slot->SetPadding(FMargin(0.f, Top, 0.f, 0.f));
	}
}
} // namespace NorvaSettingsUI
