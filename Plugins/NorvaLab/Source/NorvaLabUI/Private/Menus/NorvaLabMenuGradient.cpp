/*
 * Paints the theme's backdrop colour as a solid band from the left edge, then fades it out to the
 * right. Colours and distances are fixed when SetupPaint runs, while the widget's size and tint
 * are read at each paint.
 */
#include "Menus/NorvaLabMenuGradient.h"

void UNorvaLabMenuGradient::SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View)
{
	const FLinearColor Backdrop = View.GetColor(ENorvaSettingsCoreUIColorRole::Backdrop);
	const FLinearColor Solid = Backdrop.CopyWithNewOpacity(Backdrop.A * Opacity);
	const FLinearColor Clear = Backdrop.CopyWithNewOpacity(0.f);
	const float D = View.DensityScale;
	const double SolidEnd = double(SolidWidth * D);
	// Kept from falling below SolidEnd, so the fade's width cannot be negative.
	const double FadeStop = FMath::Max(double(FadeEnd * D), SolidEnd);
	InCanvas.SetOnPaint([Solid, Clear, SolidEnd, FadeStop](const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer,
							const FWidgetStyle& Style, ESlateDrawEffect Effects) {
		const FLinearColor& Tint = Style.GetColorAndOpacityTint();
		const FLinearColor First = Solid * Tint;
		const FLinearColor Second = Clear * Tint;
		const FVector2D Size = Geometry.GetLocalSize();
		const double Band = FMath::Min(SolidEnd, Size.X);
		NorvaSettingsCoreUI::DrawGradientBox(Elements, Layer, Geometry, FVector2D::ZeroVector, FVector2D(Band, Size.Y), First, First, true, Effects);
		// Skipped when there is no fade or no room for it. With SolidEnd 400, FadeStop 700 and a
		// width of 600, the fade covers 400 to 600 and is fully clear at the edge.
		if (Band < FadeStop && Size.X > SolidEnd)
		{
			NorvaSettingsCoreUI::DrawGradientBox(Elements, Layer, Geometry, FVector2D(SolidEnd, 0.0),
				FVector2D(FMath::Min(FadeStop, Size.X) - SolidEnd, Size.Y), First, Second, true, Effects);
		}
	});
}
