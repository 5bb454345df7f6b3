/*
 * Draws a backdrop as a background blur with a painted canvas on top of it. The setters store a
 * mode, side or extent and refresh only when something changed. SetupPaint then turns that state
 * and the theme into colours, sets up the blur, and hands the canvas a callback holding copies of
 * all it needs. The callback paints either a side panel with a fade or a full-area fill, and may
 * add a dark vignette.
 */
#include "Widgets/NorvaSettingsCoreUIBackdrop.h"

#include "Theme/NorvaSettingsCoreUITheme.h"
#include "Widgets/Layout/SBackgroundBlur.h"
#include "Widgets/NorvaSettingsCoreUIBrushes.h"
#include "Widgets/NorvaSettingsCoreUIWidgetHelpers.h"
#include "Widgets/SOverlay.h"

TSharedRef<SWidget> UNorvaSettingsCoreUIBackdrop::RebuildWidget()
{
	const TSharedRef<SWidget> CanvasWidget = Super::RebuildWidget();
	// Starts collapsed at zero strength; SetupPaint decides whether it shows.
	Blur = SNew(SBackgroundBlur).bApplyAlphaToBlur(true).BlurStrength(0.f).Visibility(EVisibility::Collapsed);
	// Overlay slots draw in the order they are added, so the canvas colours lie over the blur.
	return SNew(SOverlay) + SOverlay::Slot()[Blur.ToSharedRef()] + SOverlay::Slot()[CanvasWidget];
}

void UNorvaSettingsCoreUIBackdrop::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	Blur.Reset();
}

void UNorvaSettingsCoreUIBackdrop::SetMode(ENorvaSettingsCoreUIBackdropMode InMode) { SetAndRefresh(Mode, InMode); }

void UNorvaSettingsCoreUIBackdrop::SetEdge(ENorvaSettingsCoreUIDrawerSide InSide, float InExtent)
{
	// Both setters run before the test below, so a changed side cannot short-circuit the storing
	// of the extent.
	const bool bSide = NorvaSettingsCoreUI::SetIfChanged(EdgeSide, InSide);
	const bool bExtent = NorvaSettingsCoreUI::SetClampedIfMoved(EdgeExtent, FMath::Max(InExtent, 0.f), 1e-8f);
	if (bSide || bExtent)
	{
		RefreshCanvas();
	}
}

void UNorvaSettingsCoreUIBackdrop::SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View)
{
	const FNorvaSettingsCoreUIElevation& Elevation = View.Theme ? View.Theme->Elevation : GetDefault<UNorvaSettingsCoreUITheme>()->Elevation;
	FLinearColor A = View.GetColor(ENorvaSettingsCoreUIColorRole::Backdrop);
	// Without a usable gradient colour, or in high contrast, B equals A and the callback takes its
	// flat-fill path.
	FLinearColor B = Elevation.BackdropGradientTo.A > 0.f && !View.bHighContrast ? Elevation.BackdropGradientTo : A;
	switch (Mode)
	{
	case ENorvaSettingsCoreUIBackdropMode::Dim:
		A.A *= 0.75f;
		B.A *= 0.75f;
		break;
	// Edge replaces the theme's alpha and gradient. B keeps A's RGB at zero alpha, so the fade
	// changes opacity and not hue.
	case ENorvaSettingsCoreUIBackdropMode::Edge:
		A.A = 0.65f;
		B = A.CopyWithNewOpacity(0.f);
		break;
	default:
		break;
	}

	if (Blur)
	{
		const bool bBlurOn = Elevation.BackdropBlur > 0.f && Mode != ENorvaSettingsCoreUIBackdropMode::Edge;
		// The brush is a member because the blur widget is given its address; a local would dangle
		// after this call.
		BlurFallbackBrush = NorvaSettingsCoreUI::MakeThemeBoxBrush(View, ENorvaSettingsCoreUIRadius::None,
			View.GetColor(ENorvaSettingsCoreUIColorRole::Backdrop).CopyWithNewOpacity(0.9f), FLinearColor::Transparent, 0.f);
		Blur->SetLowQualityBackgroundBrush(&BlurFallbackBrush);
		// Blur would cover the whole area while Edge shades one side, so Edge turns it off.
		Blur->SetBlurStrength(bBlurOn ? Elevation.BackdropBlur : 0.f);
		Blur->SetVisibility(bBlurOn ? EVisibility::HitTestInvisible : EVisibility::Collapsed);
	}

	const float Vignette = View.bHighContrast ? 0.f : Elevation.BackdropVignette;
	const ENorvaSettingsCoreUIBackdropMode PaintMode = Mode;
	const bool bLeft = EdgeSide == ENorvaSettingsCoreUIDrawerSide::Left;
	const float Extent = EdgeExtent;
	// Everything is captured by value, so a changed setting shows only after SetupPaint has run
	// again.
	InCanvas.SetOnPaint([A, B, PaintMode, bLeft, Extent, Vignette](const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer,
							const FWidgetStyle& Style, ESlateDrawEffect Effects) {
		using namespace NorvaSettingsCoreUI;
		const FLinearColor& Tint = Style.GetColorAndOpacityTint();
		const FVector2D Size = Geometry.GetLocalSize();
		const double W = Size.X, H = Size.Y;
		const FLinearColor TA = A * Tint, TB = B * Tint;
		if (PaintMode == ENorvaSettingsCoreUIBackdropMode::Edge)
		{
			const double E = FMath::Min(double(Extent), W);
			// The fade reaches to 40% of the width but is at least 10% wide. At W = 1000, an
			// extent of 250 gives a fade of 150, and an extent of 380 gives 100.
			const double G = FMath::Max(0.4 * W - E, 0.1 * W);
			if (E > 0.0)
			{
				const FVector2D PanelAt(bLeft ? 0.0 : W - E, 0.0);
				// DrawRoundedBox applies Tint itself, so it gets A; passing TA would tint twice.
				DrawRoundedBox(Elements, Layer, Geometry.ToPaintGeometry(PanelAt, FVector2D(E, H)), A, 0.f, true, Tint, Effects);
			}
			if (bLeft)
			{
				DrawGradientBox(Elements, Layer, Geometry, FVector2D(E, 0.0), FVector2D(G, H), TA, TB, true, Effects);
			}
			else
			{
				// Mirror of the left case, with the colours swapped because the start stop is at
				// the left. W = 1000, E = 250 and G = 150 put the fade at 600 to 750.
				DrawGradientBox(Elements, Layer, Geometry, FVector2D(W - E - G, 0.0), FVector2D(G, H), TB, TA, true, Effects);
			}
		}
		else
		{
			const FLinearColor Delta = TA - TB;
			const bool bGradient = FMath::Abs(Delta.R) >= 1e-4f || FMath::Abs(Delta.G) >= 1e-4f || FMath::Abs(Delta.B) >= 1e-4f
				|| FMath::Abs(Delta.A) >= 1e-4f;
			if (bGradient)
			{
				DrawGradientBox(Elements, Layer, Geometry, FVector2D::ZeroVector, Size, TA, TB, false, Effects);
			}
			else
			{
				DrawRoundedBox(Elements, Layer, Geometry.ToPaintGeometry(), A, 0.f, true, Tint, Effects);
			}
		}
		// Four strips, each a quarter of the area deep, fade inwards one layer above the fill;
		// they overlap in the corners, which come out darker.
		if (Vignette > 0.f)
		{
			const FLinearColor Dark(0.f, 0.f, 0.f, Vignette * Tint.A), Clear(0.f, 0.f, 0.f, 0.f);
			const int32 Top = Layer + 1;
			DrawGradientBox(Elements, Top, Geometry, FVector2D::ZeroVector, FVector2D(W / 4.0, H), Dark, Clear, true, Effects);
			DrawGradientBox(Elements, Top, Geometry, FVector2D(W - W / 4.0, 0.0), FVector2D(W / 4.0, H), Clear, Dark, true, Effects);
			DrawGradientBox(Elements, Top, Geometry, FVector2D::ZeroVector, FVector2D(W, H / 4.0), Dark, Clear, false, Effects);
			DrawGradientBox(Elements, Top, Geometry, FVector2D(0.0, H - H / 4.0), FVector2D(W, H / 4.0), Clear, Dark, false, Effects);
		}
	});
}
