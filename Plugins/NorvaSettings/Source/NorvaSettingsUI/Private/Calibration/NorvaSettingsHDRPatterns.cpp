/*
 * Draws two HDR calibration pictures that ignore the pointer: a checkerboard of a base colour and
 * a settable peak colour, and a mock page with a heading and text lines. Each SetupPaint gives the
 * canvas a desired size, a layer count and a paint callback. The callbacks hold copies of the
 * colours, so a changed colour shows only after SetupPaint has run again. The checkerboard also
 * needs SetPeakColor first, since without its texture it paints nothing.
 */
#include "Calibration/NorvaSettingsHDRPatterns.h"

#include "Bindings/NorvaSettingsCalibration.h"
#include "Calibration/NorvaSettingsCalibrationField.h"
#include "Engine/Texture2D.h"
#include "Rendering/DrawElements.h"

UNorvaSettingsPeakPattern::UNorvaSettingsPeakPattern() { SetVisibility(ESlateVisibility::HitTestInvisible); }

void UNorvaSettingsPeakPattern::SetPeakColor(const FLinearColor& Color)
{
	// The texture is tested too, so the first call builds one even if the colour equals the
	// initial PeakColor.
	if (GreyTexture && PeakColor == Color)
	{
		return;
	}
	PeakColor = Color;
	GreyTexture = NorvaSettingsUI::MakeSolidTexture(Color);
}

void UNorvaSettingsPeakPattern::SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& /*View*/)
{
	InCanvas.SetDesiredSize(FVector2D(Columns * CellSize, Rows * CellSize));
	InCanvas.SetLayerCount(2);
	if (!GreyTexture)
	{
		// Clears any callback set earlier, which would otherwise go on painting.
		InCanvas.SetOnPaint(nullptr);
		return;
	}
	const FLinearColor Base = BaseColor;
	// Copied into the callback, so &Grey below points to the callback's own brush and not to a
	// local of this function.
	const FSlateBrush Grey = NorvaSettingsUI::MakeTextureBrush(GreyTexture);
	InCanvas.SetOnPaint([Base, Grey](const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, const FWidgetStyle& Style,
							ESlateDrawEffect Effects) {
		NorvaSettingsCoreUI::DrawRoundedBox(
			Elements, Layer, Geometry.ToPaintGeometry(), Base, 0.f, true, Style.GetColorAndOpacityTint(), Effects);
		// Cells come from the size actually given, so the board fills it even when that differs
		// from the desired size.
		const FVector2D Cell(Geometry.GetLocalSize().X / Columns, Geometry.GetLocalSize().Y / Rows);
		for (int32 Row = 0; Row < Rows; ++Row)
		{
			for (int32 Column = 0; Column < Columns; ++Column)
			{
				// The top-left square is white; the grey ones alternate with it.
				if ((Row + Column) % 2 == 1)
				{
					FSlateDrawElement::MakeBox(Elements, Layer + 1,
						Geometry.ToPaintGeometry(FVector2D(Column * Cell.X, Row * Cell.Y), Cell), &Grey, Effects);
				}
			}
		}
	});
}

UNorvaSettingsPaperWhitePattern::UNorvaSettingsPaperWhitePattern() { SetVisibility(ESlateVisibility::HitTestInvisible); }

void UNorvaSettingsPaperWhitePattern::SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = View.DensityScale;
	InCanvas.SetDesiredSize(FVector2D(D * Scale * 480.0, D * Scale * 320.0));
	InCanvas.SetLayerCount(2);
	const FLinearColor Page = NorvaSettings::CalibrationLevelToColor(255, Gamma);
	const FLinearColor Heading = NorvaSettings::CalibrationLevelToColor(38, Gamma);
	const FLinearColor Lines = NorvaSettings::CalibrationLevelToColor(89, Gamma);
	const float PageRadius = View.GetRadius(ENorvaSettingsCoreUIRadius::Large) * Scale;
	InCanvas.SetOnPaint([Page, Heading, Lines, PageRadius](const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer,
							const FWidgetStyle& Style, ESlateDrawEffect Effects) {
		const FLinearColor& Tint = Style.GetColorAndOpacityTint();
		NorvaSettingsCoreUI::DrawRoundedBox(Elements, Layer, Geometry.ToPaintGeometry(), Page, PageRadius, true, Tint, Effects);
		// One design unit in local space. A width of 720 gives U = 1.5, so the heading bar sits at
		// (60, 54) and measures 300 by 24. The height is not used, which keeps the bars in
		// proportion.
		const double U = Geometry.GetLocalSize().X / 480.0;
		struct FBar
		{
			double X, Y, W, H;
			const FLinearColor* Color;
		};
		const FBar Bars[] = {{40, 36, 200, 16, &Heading}, {40, 76, 400, 12, &Lines}, {40, 108, 392, 12, &Lines}, {40, 140, 400, 12, &Lines},
			{40, 172, 376, 12, &Lines}, {40, 204, 260, 12, &Lines}};
		for (const FBar& Bar : Bars)
		{
			NorvaSettingsCoreUI::DrawRoundedBox(Elements, Layer + 1,
				Geometry.ToPaintGeometry(FVector2D(Bar.X * U, Bar.Y * U), FVector2D(Bar.W * U, Bar.H * U)), *Bar.Color, float(2.0 * U), true,
				Tint, Effects);
		}
	});
}
