#pragma once
// Brushes in the theme's shapes, shared by the themed widgets and the screens.

#include "CoreMinimal.h"
#include "Styling/SlateBrush.h"
#include "Theme/NorvaSettingsCoreUIThemeView.h"

namespace NorvaSettingsCoreUI
{
/** A brush that draws nothing: no resource, zero image size. */
FSlateBrush MakeNoBrush();

/**
 * A rounded box with the fill and the outline (width clamped to at least 0),
 * its corners the view's radius for the role (Pill: half the box's height).
 * Draws nothing when the fill is transparent and the outline is transparent
 * or has no width.
 */
FSlateBrush MakeThemeBoxBrush(const FNorvaSettingsCoreUIThemeView& View, ENorvaSettingsCoreUIRadius Radius, const FLinearColor& Fill,
	const FLinearColor& Outline, float OutlineWidth);
} // namespace NorvaSettingsCoreUI
