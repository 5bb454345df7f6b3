/*
 * Paints a horizontal bar whose filled part grows from the left with the fraction. SetupPaint
 * copies the themed colours and the clamped fraction into the paint lambda, so a new value shows
 * only after SetupPaint has run again.
 */
#include "Widgets/NorvaSettingsCoreUIProgressBar.h"

void UNorvaSettingsCoreUIProgressBar::SetFraction(float InFraction) { SetAndRefresh(Fraction, FMath::Clamp(InFraction, 0.f, 1.f), 0.0005f); }

void UNorvaSettingsCoreUIProgressBar::SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View)
{
	const float T = Thickness * View.DensityScale;
	// Asks for no width of its own; the parent's layout decides it.
	InCanvas.SetDesiredSize(FVector2D(0.0, T));
	const FLinearColor Track = View.GetColor(TrackRole);
	const FLinearColor Fill = View.GetColor(FillRole);
	const FLinearColor Outline = View.bHighContrast ? View.GetColor(ENorvaSettingsCoreUIColorRole::OutlineStrong) : FLinearColor::Transparent;
	// Clamped again so that a fraction stored without SetFraction can't draw past the track.
	const float Shown = FMath::Clamp(Fraction, 0.f, 1.f);
	InCanvas.SetOnPaint([T, Track, Fill, Outline, Shown](const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer,
							const FWidgetStyle& Style, ESlateDrawEffect Effects) {
		const FLinearColor& Tint = Style.GetColorAndOpacityTint();
		const FVector2D Size = Geometry.GetLocalSize();
		// The bar is centred and never higher than its space: a thickness of 6 in a height of 20
		// starts at 7.
		const double H = FMath::Min(double(T), Size.Y);
		const double Y = (Size.Y - H) / 2.0;
		NorvaSettingsCoreUI::DrawRoundedBox(
			Elements, Layer, Geometry.ToPaintGeometry(FVector2D(0.0, Y), FVector2D(Size.X, H)), Track, 0.f, false, Tint, Effects, Outline, 2.f);
		// At 0 no fill is drawn; 0.25 of a width of 200 fills 50.
		if (Shown > 0.f)
		{
			NorvaSettingsCoreUI::DrawRoundedBox(
				Elements, Layer + 1, Geometry.ToPaintGeometry(FVector2D(0.0, Y), FVector2D(Shown * Size.X, H)), Fill, 0.f, false, Tint, Effects);
		}
	});
}
