/*
 * Paints a straight line in a theme colour, centred across the space it is given and filling its
 * length.
 */
#include "Widgets/NorvaSettingsCoreUIDivider.h"

void UNorvaSettingsCoreUIDivider::SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View)
{
	// Not scaled: a hairline stays a hairline at any density.
	const float T = View.bHighContrast ? 2.f : View.GetShape().HairlineWidth;
	const bool bVertical = Orientation == Orient_Vertical;
	// The length is requested as 0, so the parent's layout has to stretch the line.
	InCanvas.SetDesiredSize(bVertical ? FVector2D(T, 0.0) : FVector2D(0.0, T));
	const FLinearColor Color = View.GetColor(ColorRole);
	InCanvas.SetOnPaint([T, bVertical, Color](const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer,
							const FWidgetStyle& Style, ESlateDrawEffect Effects) {
		const FVector2D Size = Geometry.GetLocalSize();
		// Centres the line across its thickness: T = 2 in a width of 20 starts at 9.
		const FVector2D At = bVertical ? FVector2D((Size.X - T) / 2.0, 0.0) : FVector2D(0.0, (Size.Y - T) / 2.0);
		const FVector2D Line = bVertical ? FVector2D(T, Size.Y) : FVector2D(Size.X, T);
		NorvaSettingsCoreUI::DrawRoundedBox(Elements, Layer, Geometry.ToPaintGeometry(At, Line), Color, 0.f, true, Style.GetColorAndOpacityTint(), Effects);
	});
}
