/*
 * Paints the mark around a focused widget as a bar, corner brackets or a ring, as the theme's
 * focus style asks. SetupPaint resolves the theme values once and copies them into a lambda, so
 * painting reads nothing from this object and a changed value needs a new SetupPaint.
 */
#include "Widgets/NorvaSettingsCoreUIFocusFrame.h"

#include "Rendering/DrawElements.h"

void UNorvaSettingsCoreUIFocusFrame::SetFocusShown(bool bInShown) { SetAndRefresh(bFocusShown, bInShown); }

void UNorvaSettingsCoreUIFocusFrame::SetRadius(ENorvaSettingsCoreUIRadius InRadius) { SetAndRefresh(Radius, InRadius); }

void UNorvaSettingsCoreUIFocusFrame::SetGap(float InGap) { SetAndRefresh(Gap, FMath::Max(InGap, 0.f), 1e-8f); }

void UNorvaSettingsCoreUIFocusFrame::SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View)
{
	const ENorvaSettingsCoreUIFocusStyle FocusStyle = View.GetFocusStyle();
	if (!bFocusShown || FocusStyle == ENorvaSettingsCoreUIFocusStyle::Fill)
	{
		// An empty callback replaces the earlier one, so a frame that was showing stops being
		// painted. The Fill style draws no frame here.
		InCanvas.SetOnPaint(FNorvaSettingsCoreUIPaintCallback());
		return;
	}
	const FLinearColor Color = View.GetColor(ENorvaSettingsCoreUIColorRole::Focus);
	const float F = View.GetFocusWidth();
	const bool bPill = Radius == ENorvaSettingsCoreUIRadius::Pill;
	// A pill takes no radius from the theme. The ring passes !bPill along to tell it from square
	// corners, which also have radius 0.
	const float R = bPill ? 0.f : View.GetRadius(Radius);
	const float ScaledGap = Gap * View.DensityScale;
	const float Space2 = View.GetSizes().Space2 * View.DensityScale;
	const float Space3 = View.GetSizes().Space3 * View.DensityScale;
	InCanvas.SetOnPaint([FocusStyle, Color, F, bPill, R, ScaledGap, Space2, Space3](const FGeometry& Geometry,
							FSlateWindowElementList& Elements, int32 Layer, const FWidgetStyle& Style, ESlateDrawEffect Effects) {
		using namespace NorvaSettingsCoreUI;
		const FLinearColor& Tint = Style.GetColorAndOpacityTint();
		const double W = Geometry.GetLocalSize().X, H = Geometry.GetLocalSize().Y;
		// Never thinner than one physical pixel.
		const float Px = 1.f / FMath::Max(Geometry.Scale, 0.0001f);
		// At a geometry scale of 0.5 one pixel is 2 local units, so a width of 1 becomes 2.
		const float Wd = FMath::Max(F, Px);
		switch (FocusStyle)
		{
		case ENorvaSettingsCoreUIFocusStyle::Bar:
		{
			// The bar is inset at both ends by Space2, but by no more than a quarter of the
			// height: with an inset of 8, a height of 40 leaves 24, and a height of 20 leaves 10.
			const double K = FMath::Min(H * 0.25, double(Space2));
			DrawRoundedBox(Elements, Layer, Geometry.ToPaintGeometry(FVector2D(0.0, K), FVector2D(Wd, H - 2.0 * K)), Color, Wd / 2.f, true, Tint,
				Effects);
			break;
		}
		case ENorvaSettingsCoreUIFocusStyle::Brackets:
		{
			// Lines are centred on their points, so half the width is added to keep the inner edge
			// exactly one gap away from the widget.
			const double Hh = Wd / 2.0 + ScaledGap;
			// Arms are at least four pixels long, but the cap of a third of the shorter side wins,
			// so arms on one side never meet.
			const double Arm = FMath::Min(FMath::Max(4.0 * Px, double(Space3)), FMath::Min(W, H) / 3.0);
			const TArray<FVector2D> Corners[] = {
				{FVector2D(-Hh, Arm - Hh), FVector2D(-Hh, -Hh), FVector2D(Arm - Hh, -Hh)},
				{FVector2D(W + Hh - Arm, -Hh), FVector2D(W + Hh, -Hh), FVector2D(W + Hh, Arm - Hh)},
				{FVector2D(W + Hh, H + Hh - Arm), FVector2D(W + Hh, H + Hh), FVector2D(W + Hh - Arm, H + Hh)},
				{FVector2D(Arm - Hh, H + Hh), FVector2D(-Hh, H + Hh), FVector2D(-Hh, H + Hh - Arm)},
			};
			for (const TArray<FVector2D>& Corner : Corners)
			{
				FSlateDrawElement::MakeLines(Elements, Layer, Geometry.ToPaintGeometry(), Corner, Effects, Color * Tint, true, Wd * Geometry.Scale);
			}
			break;
		}
		default:
		{
			// A gap of 2 and a width of 2 grow the box by 4 on each side, and a radius of 6
			// becomes 10 to stay concentric. Without a gap the ring sits on the widget's own
			// bounds.
			const double O = ScaledGap > 0.f ? ScaledGap + Wd : 0.0;
			const FPaintGeometry Ring = Geometry.ToPaintGeometry(FVector2D(-O, -O), FVector2D(W + 2.0 * O, H + 2.0 * O));
			const float Corner = R > 0.f ? R + float(O) : 0.f;
			DrawRoundedBox(Elements, Layer, Ring, FLinearColor::Transparent, Corner, !bPill, Tint, Effects, Color, Wd);
			break;
		}
		}
	});
}
