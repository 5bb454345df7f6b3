/*
 * Paints pin shapes, small icons and dashed rules straight into Slate's draw list. Each SetupPaint
 * takes colours and a density-scaled desired size from the theme view up front, then hands the
 * canvas a callback holding copies of those values, so painting does not reach back into the
 * widget. A changed shape or theme therefore shows only after SetupPaint runs again. The callbacks
 * work in local units from the geometry they are given, and both stroke through the shared Lines
 * helper.
 */
#include "Panel/NorvaLabPinIcon.h"

#include "NorvaLabHighlightDrawing.h"
#include "Panel/NorvaLabDashLine.h"
#include "Rendering/DrawElements.h"
#include "Styling/WidgetStyle.h"

namespace
{
using ERole = ENorvaSettingsCoreUIColorRole;

void Lines(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, TArray<FVector2D> Points, const FLinearColor& Colour,
	float Thickness, ESlateDrawEffect Effects)
{
	// Line widths are window pixels: local thickness times the geometry's scale.
	FSlateDrawElement::MakeLines(Elements, Layer, Geometry.ToPaintGeometry(), MoveTemp(Points), Effects, Colour, true, Thickness * Geometry.Scale);
}
} // namespace

namespace NorvaLabUI
{
FLinearColor GetPinFamilyColor(ENorvaLabPinFamily Family, const FNorvaSettingsCoreUIThemeView& View)
{
	if (Family == ENorvaLabPinFamily::Exec || Family == ENorvaLabPinFamily::Delegate)
	{
		// High contrast gives up the difference between the two families: both are white.
		// Otherwise they follow the theme's text colours instead of a fixed hue.
		return View.bHighContrast ? FLinearColor::White : View.GetColor(Family == ENorvaLabPinFamily::Exec ? ERole::Text : ERole::TextMuted);
	}
	struct FHues
	{
		uint32 HighContrast, Dark, Light;
	};
	const auto HuesOf = [](ENorvaLabPinFamily Of) -> FHues {
		switch (Of)
		{
		case ENorvaLabPinFamily::Boolean: return {0xFF8A8F, 0xE5484D, 0xC42B33};
		case ENorvaLabPinFamily::Integer: return {0x7DF0DD, 0x3EC5B0, 0x0F8A7A};
		case ENorvaLabPinFamily::Float: return {0xA6F07E, 0x8BD45E, 0x3E8E1F};
		case ENorvaLabPinFamily::String: return {0xF3A6FB, 0xE879F9, 0xA62EB8};
		case ENorvaLabPinFamily::Text: return {0xFFC2E3, 0xF9A8D4, 0xB83280};
		case ENorvaLabPinFamily::Name: return {0xD1C4FF, 0xB9A3FF, 0x6B4FD8};
		case ENorvaLabPinFamily::Struct: return {0x9CC4FF, 0x5B9BF0, 0x2563C9};
		// Any family without a case of its own gets this blue, so a new enum value still paints.
		default: return {0x8AD8FF, 0x4FC3F7, 0x0B78A8};
		}
	};
	const FHues Hues = HuesOf(Family);
	// A light theme is recognised by its surface luminance, not by a flag. High contrast is tested
	// first below and wins over both.
	const bool bLight = View.GetColor(ERole::Surface).GetLuminance() > 0.5f;
	const uint32 Hex = View.bHighContrast ? Hues.HighContrast : bLight ? Hues.Light : Hues.Dark;
	// The casts keep the low byte of each shift: 0xE5484D splits into 0xE5, 0x48 and 0x4D.
	// Building from FColor also converts sRGB to linear.
	FLinearColor Colour(FColor(uint8(Hex >> 16), uint8(Hex >> 8), uint8(Hex), 255));
	Colour.A = 1.f;
	return Colour;
}
} // namespace NorvaLabUI

void UNorvaLabPinIcon::SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = View.DensityScale;
	InCanvas.SetDesiredSize(FVector2D(Size * D, Size * D));
	FLinearColor Colour;
	switch (Shape)
	{
	case ENorvaLabCardShape::Exec: Colour = NorvaLabUI::GetPinFamilyColor(ENorvaLabPinFamily::Exec, View); break;
	case ENorvaLabCardShape::Delegate: Colour = NorvaLabUI::GetPinFamilyColor(ENorvaLabPinFamily::Delegate, View); break;
	case ENorvaLabCardShape::EventIcon:
	case ENorvaLabCardShape::FunctionIcon: Colour = View.GetColor(ERole::Text); break;
	case ENorvaLabCardShape::IdleRing: Colour = View.GetColor(ERole::OutlineStrong); break;
	case ENorvaLabCardShape::ActiveDot: Colour = View.GetColor(ERole::Accent); break;
	// Shapes not listed above, Pin among them, are coloured by Family.
	default: Colour = NorvaLabUI::GetPinFamilyColor(Family, View); break;
	}
	// The stroke grows with density but does not get thinner than 1.5: density 2 gives 3, density
	// 0.5 still gives 1.5.
	const float T = FMath::Max(1.5f * D, 1.5f);
	const ENorvaLabCardShape Drawn = Shape;
	InCanvas.SetOnPaint([Drawn, Colour, T](const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, const FWidgetStyle& Style,
							ESlateDrawEffect Effects) {
		const FLinearColor Tint = Style.GetColorAndOpacityTint();
		// Lines has no tint parameter, so the tint is multiplied in here. The rounded boxes take
		// Colour and Tint as separate arguments.
		const FLinearColor C = Colour * Tint;
		const FVector2D Area = Geometry.GetLocalSize();
		// The largest square of the area, centred.
		const double M = FMath::Min(Area.X, Area.Y);
		// An area of 30 by 20 gives M = 20 and an origin of (5, 0).
		const FVector2D O((Area.X - M) / 2.0, (Area.Y - M) / 2.0);
		// P takes fractions of the square, while Abs below takes local units from its corner.
		const auto P = [&O, M](double X, double Y) { return O + FVector2D(X * M, Y * M); };
		const auto Abs = [&O](double X, double Y) { return O + FVector2D(X, Y); };
		switch (Drawn)
		{
		case ENorvaLabCardShape::Pin:
		case ENorvaLabCardShape::ActiveDot:
			NorvaSettingsCoreUI::DrawRoundedBox(Elements, Layer, Geometry.ToPaintGeometry(O, FVector2D(M, M)), Colour, 0.f, false, Tint, Effects);
			break;
		case ENorvaLabCardShape::IdleRing:
			NorvaSettingsCoreUI::DrawRoundedBox(Elements, Layer, Geometry.ToPaintGeometry(O, FVector2D(M, M)), FLinearColor::Transparent, 0.f, false,
				Tint, Effects, Colour, T);
			break;
		case ENorvaLabCardShape::Exec:
		{
			NorvaLabUI::PaintBox(Elements, Layer, Geometry, P(0.0, 0.1), FVector2D(0.55 * M, 0.8 * M), C);
			// The arrow head, filled with one-unit lines from its top to its bottom.
			const double Top = O.Y + 0.1 * M, Bottom = O.Y + 0.9 * M, Middle = O.Y + 0.5 * M, Half = 0.4 * M;
			const double Left = O.X + 0.55 * M;
			// With M = 20 and O.Y = 0 this draws 16 lines, at Y = 2.5 to 17.5, about 0.56 wide at
			// the ends and 8.4 beside the middle. An empty square has Top equal to Bottom, so the
			// loop does not run and Half = 0 is not divided by.
			for (double Y = Top + 0.5; Y < Bottom; Y += 1.0)
			{
				const double Right = Left + 0.45 * M * (1.0 - FMath::Abs(Y - Middle) / Half);
				Lines(Elements, Layer, Geometry, {FVector2D(Left, Y), FVector2D(Right, Y)}, C, 1.f, Effects);
			}
			break;
		}
		case ENorvaLabCardShape::Delegate:
			// The first point is repeated to close the outline. The inset of 1 keeps a 1.5 wide
			// stroke, 0.75 to each side, within the square.
			Lines(Elements, Layer, Geometry, {Abs(1.0, 1.0), Abs(M - 1.0, 1.0), Abs(M - 1.0, M - 1.0), Abs(1.0, M - 1.0), Abs(1.0, 1.0)}, C, T, Effects);
			break;
		case ENorvaLabCardShape::EventIcon:
			Lines(Elements, Layer, Geometry, {Abs(M / 2.0, 1.0), Abs(M - 1.0, M / 2.0), Abs(M / 2.0, M - 1.0), Abs(1.0, M / 2.0), Abs(M / 2.0, 1.0)}, C,
				T, Effects);
			break;
		case ENorvaLabCardShape::FunctionIcon:
			Lines(Elements, Layer, Geometry, {P(0.75, 0.15), P(0.55, 0.08), P(0.42, 0.2), P(0.36, 0.92)}, C, T, Effects);
			Lines(Elements, Layer, Geometry, {P(0.2, 0.42), P(0.66, 0.42)}, C, T, Effects);
			break;
		}
	});
}

void UNorvaLabDashLine::SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = View.DensityScale;
	InCanvas.SetDesiredSize(FVector2D(Length * D, 1.5f * D));
	const FLinearColor Colour = View.GetColor(ERole::TextMuted);
	InCanvas.SetOnPaint([Colour, D](const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, const FWidgetStyle& Style,
							ESlateDrawEffect Effects) {
		const FVector2D Area = Geometry.GetLocalSize();
		// A density of zero would make the dash loop's step zero, and it would not end.
		if (Area.X <= 0.0 || D <= 0.f)
		{
			return;
		}
		const FLinearColor C = Colour * Style.GetColorAndOpacityTint();
		const double Y = Area.Y / 2.0;
		// Dashes and gaps are 4 units each at density 1. A width of 18 gives 0 to 4, 8 to 12 and a
		// last dash cut to 16 to 18.
		for (double X = 0.0; X < Area.X; X += 8.0 * D)
		{
			Lines(Elements, Layer, Geometry, {FVector2D(X, Y), FVector2D(FMath::Min(X + 4.0 * D, Area.X), Y)}, C, 1.5f * D, Effects);
		}
	});
}
