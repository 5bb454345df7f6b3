/*
 * Turns theme values into Slate box brushes, falling back to a brush that draws nothing when
 * neither fill nor outline would be visible.
 */
#include "Widgets/NorvaSettingsCoreUIBrushes.h"

namespace NorvaSettingsCoreUI
{
FSlateBrush MakeNoBrush() { return FSlateNoResource(); }

FSlateBrush MakeThemeBoxBrush(const FNorvaSettingsCoreUIThemeView& View, ENorvaSettingsCoreUIRadius Radius, const FLinearColor& Fill,
	const FLinearColor& Outline, float OutlineWidth)
{
	const float Width = FMath::Max(OutlineWidth, 0.f);
	const bool bOutlineShows = Outline.A > 0.f && Width > 0.f;
	if (Fill.A <= 0.f && !bOutlineShows)
	{
		return MakeNoBrush();
	}
	FSlateRoundedBoxBrush Brush(Fill, FMath::Max(View.GetRadius(Radius), 0.f), Outline, Width);
	// A pill takes its rounding from half the box height, whatever height layout gives it.
	if (Radius == ENorvaSettingsCoreUIRadius::Pill)
	{
		Brush.OutlineSettings.RoundingType = ESlateBrushRoundingType::HalfHeightRadius;
	}
	return Brush;
}
} // namespace NorvaSettingsCoreUI
