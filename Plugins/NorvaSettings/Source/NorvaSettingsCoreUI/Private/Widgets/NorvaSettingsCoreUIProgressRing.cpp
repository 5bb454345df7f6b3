/*
 * Paints progress as an arc over a full circular track, with the themed values copied into the
 * paint lambda by SetupPaint.
 */
#include "Widgets/NorvaSettingsCoreUIProgressRing.h"

void UNorvaSettingsCoreUIProgressRing::SetFraction(float InFraction) { SetAndRefresh(Fraction, FMath::Clamp(InFraction, 0.f, 1.f), 0.0005f); }

void UNorvaSettingsCoreUIProgressRing::SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View)
{
	// A size of 0 or less selects the theme's large icon size; either one is scaled by density.
	const float S = (Size > 0.f ? Size : View.GetSizes().IconSizeLarge) * View.DensityScale;
	InCanvas.SetDesiredSize(FVector2D(S, S));
	const float Thick = 3.f * View.DensityScale;
	const FLinearColor Track = View.GetColor(TrackRole);
	const FLinearColor Fill = View.GetColor(FillRole);
	const float Shown = FMath::Clamp(Fraction, 0.f, 1.f);
	InCanvas.SetOnPaint([Thick, Track, Fill, Shown](const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer,
							const FWidgetStyle& Style, ESlateDrawEffect Effects) {
		const FLinearColor& Tint = Style.GetColorAndOpacityTint();
		const FVector2D Local = Geometry.GetLocalSize();
		const FVector2D Centre = Local / 2.0;
		// The stroke is centred on the radius, so half of it is taken off to stay inside the
		// bounds: a box of 24 and a stroke of 3 give 10.5.
		const float Radius = FMath::Max(float(FMath::Min(Local.X, Local.Y)) / 2.f - Thick / 2.f, 0.f);
		NorvaSettingsCoreUI::DrawArc(Elements, Layer, Geometry, Centre, Radius, 0.f, 360.f, Thick, Track * Tint, Effects);
		if (Shown > 0.f)
		{
			// A fraction of 0.25 sweeps 90 degrees, one layer above the track.
			NorvaSettingsCoreUI::DrawArc(Elements, Layer + 1, Geometry, Centre, Radius, 0.f, 360.f * Shown, Thick, Fill * Tint, Effects);
		}
	});
}
