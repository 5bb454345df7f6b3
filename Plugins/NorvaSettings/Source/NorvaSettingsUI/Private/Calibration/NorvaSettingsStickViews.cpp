/*
 * Draws the round stick view and the response curve as two stacked canvases, a back layer for the
 * static ground and a front layer for what depends on the input. Setters and theme changes lead to
 * Redraw, which resolves the theme and lets PaintLayers give each canvas a new paint function.
 * Those functions run later, when Slate paints, and work from copied values, so a changed member
 * stays invisible until Redraw is called. Sizes scale with the theme's density.
 */
#include "Calibration/NorvaSettingsStickViews.h"

#include "Rendering/DrawElements.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"
#include "Widgets/SOverlay.h"

namespace
{
/** NaN counts as 0 (a plain clamp would pass it through). */
float Clamp01(float Value) { return Value >= 0.f ? FMath::Min(Value, 1.f) : 0.f; }

/** A stick value on a disc of radius R about Centre: longer values sit on the edge, and up on the stick is up on screen. */
FVector2D StickPoint(const FVector2D& Centre, double R, FVector2D Value)
{
	// A NaN or infinite axis would pass through the length check and reach Slate as a broken
	// position, so the point goes to the centre instead.
	if (!FMath::IsFinite(Value.X) || !FMath::IsFinite(Value.Y))
	{
		Value = FVector2D::ZeroVector;
	}
	const double Length = Value.Size();
	if (Length > 1.0)
	{
		Value /= Length;
	}
	// Screen Y grows downwards, hence the minus. With the centre at (100, 100) and R at 100, the
	// value (3, 4) is shortened to (0.6, 0.8) and lands on (160, 20).
	return FVector2D(Centre.X + R * Value.X, Centre.Y - R * Value.Y);
}
} // namespace

namespace NorvaSettingsUI
{
void DrawDisc(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FVector2D& Centre, float Diameter,
	const FLinearColor& Fill, const FLinearColor& Outline, float OutlineWidth, const FLinearColor& Tint, ESlateDrawEffect Effects)
{
	// Written as a negated test so that NaN is turned away too. A dead zone of 0 also ends here
	// and simply draws no disc.
	if (!(Diameter > 0.f))
	{
		return;
	}
	const FVector2D Size(Diameter, Diameter);
	NorvaSettingsCoreUI::DrawRoundedBox(Elements, Layer, Geometry.ToPaintGeometry(Centre - Size * 0.5, Size), Fill, Diameter * 0.5f, true,
		Tint, Effects, Outline, OutlineWidth);
}

void DrawLine(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FVector2D& From, const FVector2D& To,
	const FLinearColor& Colour, float Thickness, ESlateDrawEffect Effects)
{
	TArray<FVector2D> Points;
	Points.Add(From);
	Points.Add(To);
	// Callers give the thickness in local units; the geometry's scale makes the line grow with the
	// rest of the view.
	FSlateDrawElement::MakeLines(Elements, Layer, Geometry.ToPaintGeometry(), MoveTemp(Points), Effects, Colour, true, Thickness * Geometry.Scale);
}

// Samples the curve evenly from 0 to 1 and adds the two dead zone edges. With 48 segments and an
// inner dead zone of 0.1, the even samples fall at about 0.083 and 0.104, and a line between them
// would cut the corner at 0.1. The result is in rising order of X.
TArray<FVector2D> BuildCurvePoints(const FNorvaSettingsStickShape& Shape, int32 Segments)
{
	const int32 N = Segments < 3 ? 2 : Segments;
	TArray<float> Samples;
	for (int32 I = 0; I <= N; ++I)
	{
		Samples.Add(float(I) / float(N));
	}
	// The knees keep the corners of the dead zones sharp.
	Samples.Add(Clamp01(Shape.InnerDeadZone));
	Samples.Add(Clamp01(1.f - Shape.OuterDeadZone));
	Samples.Sort();
	TArray<FVector2D> Points;
	for (const float X : Samples)
	{
		// An edge that falls on an even sample would give the same point twice. Without dead zones
		// the edges are 0 and 1, both already there, and 49 points remain.
		if (Points.Num() > 0 && X - Points.Last().X <= 1e-8)
		{
			continue;
		}
		Points.Add(FVector2D(X, NorvaSettings::ShapeMagnitude(X, Shape)));
	}
	return Points;
}
} // namespace NorvaSettingsUI

// Layered view -------------------------------------------------------------------

UNorvaSettingsLayeredView::~UNorvaSettingsLayeredView() { ThemeBinding.Unbind(); }

// Builds the widgets without painting them; UMG calls SynchronizeProperties afterwards, and that
// does the first Redraw. The later slot lies on top, so the front canvas covers the back one.
TSharedRef<SWidget> UNorvaSettingsLayeredView::RebuildWidget()
{
	BackCanvas = SNew(SNorvaSettingsCoreUICanvas);
	FrontCanvas = SNew(SNorvaSettingsCoreUICanvas);
	Overlay = SNew(SOverlay) + SOverlay::Slot()[BackCanvas.ToSharedRef()] + SOverlay::Slot()[FrontCanvas.ToSharedRef()];
	TWeakObjectPtr<UNorvaSettingsLayeredView> WeakThis(this);
	ThemeBinding.Bind([WeakThis]() {
		if (UNorvaSettingsLayeredView* Alive = WeakThis.Get())
		{
			Alive->Redraw();
		}
	});
	return Overlay.ToSharedRef();
}

void UNorvaSettingsLayeredView::SynchronizeProperties()
{
	Super::SynchronizeProperties();
	Redraw();
}

// Dropping the shared pointers lets Slate free the widgets. A Redraw after this finds no canvases
// and paints nothing.
void UNorvaSettingsLayeredView::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	ThemeBinding.Unbind();
	Overlay.Reset();
	BackCanvas.Reset();
	FrontCanvas.Reset();
}

void UNorvaSettingsLayeredView::Redraw()
{
	ThemeBinding.MarkCurrent();
	// Setters may run before the widget is built; their values wait in the members for the first
	// Redraw.
	if (BackCanvas && FrontCanvas)
	{
		PaintLayers(*BackCanvas, *FrontCanvas, UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(this));
	}
}

void UNorvaSettingsLayeredView::SetLayerSide(SNorvaSettingsCoreUICanvas& Back, SNorvaSettingsCoreUICanvas& Front, float Side)
{
	Back.SetDesiredSize(FVector2D(Side, Side));
	Front.SetDesiredSize(FVector2D(Side, Side));
}

// Stick view ---------------------------------------------------------------------

void UNorvaSettingsStickView::SetViewSize(float Size)
{
	Diameter = FMath::Max(Size, 48.f);
	Redraw();
}

void UNorvaSettingsStickView::SetStickSettings(const FNorvaSettingsStickShape& InShape, bool bInInvertX, bool bInInvertY)
{
	Shape = InShape;
	bInvertX = bInInvertX;
	bInvertY = bInInvertY;
	Redraw();
}

void UNorvaSettingsStickView::SetGameInput(const FVector2D& InStickInput)
{
	StickInput = InStickInput;
	Redraw();
}

void UNorvaSettingsStickView::SetLive(bool bInLive)
{
	bLive = bInLive;
	Redraw();
}

void UNorvaSettingsStickView::PaintLayers(
	SNorvaSettingsCoreUICanvas& Back, SNorvaSettingsCoreUICanvas& Front, const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = View.DensityScale;
	SetLayerSide(Back, Front, Diameter * D);

	const FLinearColor Surface = View.GetColor(ENorvaSettingsCoreUIColorRole::Surface);
	const FLinearColor Sunken = View.GetColor(ENorvaSettingsCoreUIColorRole::SurfaceSunken);
	const FLinearColor Outline = View.GetColor(ENorvaSettingsCoreUIColorRole::Outline);
	const FLinearColor Strong = View.GetColor(ENorvaSettingsCoreUIColorRole::OutlineStrong);
	const FLinearColor Text = View.GetColor(ENorvaSettingsCoreUIColorRole::Text);
	const FLinearColor Accent = View.GetColor(ENorvaSettingsCoreUIColorRole::Accent);

	const float Inner = Clamp01(Shape.InnerDeadZone);
	const float Outer = Clamp01(1.f - Shape.OuterDeadZone);
	// Inversion comes after shaping and flips only the dot, so the ring keeps showing the physical
	// stick while the dot shows the direction the game receives.
	FVector2D Game = NorvaSettings::ShapeStick(StickInput, Shape);
	Game.X = bInvertX ? -Game.X : Game.X;
	Game.Y = bInvertY ? -Game.Y : Game.Y;

	Back.SetOnPaint([Outer, Sunken, Surface, Outline](const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer,
						const FWidgetStyle& Style, ESlateDrawEffect Effects) {
		const FLinearColor Tint = Style.GetColorAndOpacityTint();
		const FVector2D Size = Geometry.GetLocalSize();
		const float R = float(FMath::Min(Size.X, Size.Y) * 0.5);
		const FVector2D C = Size * 0.5;
		NorvaSettingsUI::DrawDisc(Elements, Layer, Geometry, C, 2.f * R, Outer < 1.f ? Sunken : Surface, FLinearColor::Transparent, 0.f, Tint, Effects);
		// With an outer dead zone of 0.1, Outer is 0.9: the full disc is drawn sunken and the
		// smaller one over it leaves a sunken rim over the last tenth of the radius.
		if (Outer < 1.f)
		{
			// The live zone inside the outer dead zone.
			NorvaSettingsUI::DrawDisc(Elements, Layer, Geometry, C, 2.f * R * Outer, Surface, FLinearColor::Transparent, 0.f, Tint, Effects);
		}
		NorvaSettingsUI::DrawLine(Elements, Layer + 1, Geometry, FVector2D(C.X - R, C.Y), FVector2D(C.X + R, C.Y), Outline * Tint, 1.f, Effects);
		NorvaSettingsUI::DrawLine(Elements, Layer + 1, Geometry, FVector2D(C.X, C.Y - R), FVector2D(C.X, C.Y + R), Outline * Tint, 1.f, Effects);
	});

	Front.SetOnPaint([Inner, Outer, bDrawLive = bLive, Stick = StickInput, Game, Line = 2.f * D, DotSize = 12.f * D, RingSize = 18.f * D,
						 Sunken, Strong, Text, Accent](const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer,
						 const FWidgetStyle& Style, ESlateDrawEffect Effects) {
		const FLinearColor Tint = Style.GetColorAndOpacityTint();
		const FVector2D Size = Geometry.GetLocalSize();
		const float R = float(FMath::Min(Size.X, Size.Y) * 0.5);
		const FVector2D C = Size * 0.5;
		NorvaSettingsUI::DrawDisc(Elements, Layer, Geometry, C, 2.f * R * Inner, Sunken, Strong, Line, Tint, Effects);
		NorvaSettingsUI::DrawDisc(Elements, Layer, Geometry, C, 2.f * R * Outer, FLinearColor::Transparent, Strong, Line, Tint, Effects);
		// Without live input the dead zone circles stay visible, so the settings can still be
		// judged; just the ring and the dot are left out.
		if (!bDrawLive)
		{
			return;
		}
		// The ring is hollow and wider than the dot, 18 against 12, so both can be seen when they
		// lie on the same point.
		NorvaSettingsUI::DrawDisc(
			Elements, Layer + 1, Geometry, StickPoint(C, R, Stick), RingSize, FLinearColor::Transparent, Text, Line, Tint, Effects);
		NorvaSettingsUI::DrawDisc(
			Elements, Layer + 1, Geometry, StickPoint(C, R, Game), DotSize, Accent, FLinearColor::Transparent, 0.f, Tint, Effects);
	});
}

// Curve view ---------------------------------------------------------------------

void UNorvaSettingsCurveView::PaintLayers(
	SNorvaSettingsCoreUICanvas& Back, SNorvaSettingsCoreUICanvas& Front, const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = View.DensityScale;
	SetLayerSide(Back, Front, Side * D);

	const FLinearColor Sunken = View.GetColor(ENorvaSettingsCoreUIColorRole::SurfaceSunken);
	const FLinearColor Strong = View.GetColor(ENorvaSettingsCoreUIColorRole::OutlineStrong);
	const FLinearColor Control = View.GetColor(ENorvaSettingsCoreUIColorRole::Control);
	const FLinearColor Accent = View.GetColor(ENorvaSettingsCoreUIColorRole::Accent);
	TArray<FVector2D> Points = NorvaSettingsUI::BuildCurvePoints(Shape, 48);
	const float MarkerX = Clamp01(Input);
	// Taken from the same function as the curve's points, so the marker follows the curve.
	const FVector2D Marker(MarkerX, NorvaSettings::ShapeMagnitude(MarkerX, Shape));

	Back.SetOnPaint([Sunken, Strong, Dash = 4.f * D](const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer,
						const FWidgetStyle& Style, ESlateDrawEffect Effects) {
		const FLinearColor Tint = Style.GetColorAndOpacityTint();
		const FVector2D Size = Geometry.GetLocalSize();
		NorvaSettingsCoreUI::DrawRoundedBox(Elements, Layer, Geometry.ToPaintGeometry(), Sunken, 0.f, true, Tint, Effects);
		// The identity line, dashed along the diagonal; a dash that has no length could never end the walk.
		const double Length = Size.Size();
		if (!(Length > 0.0) || !(Dash > 0.f))
		{
			return;
		}
		const FVector2D From(0.0, Size.Y);
		const FVector2D Along = FVector2D(Size.X, 0.0) - From;
		// Each step covers a dash and a gap of equal length. On a canvas of 200 by 200 with Dash
		// at 4, the diagonal is about 282.8 long, the last dash starts at 280 and the Min above
		// the end cuts it short.
		for (double S = 0.0; S < Length; S += 2.0 * Dash)
		{
			const double End = FMath::Min(S + Dash, Length);
			NorvaSettingsUI::DrawLine(Elements, Layer + 1, Geometry, From + Along * (S / Length), From + Along * (End / Length), Strong * Tint, 1.f, Effects);
		}
	});

	// Points is moved into the paint function and is empty afterwards, so nothing below may use
	// it. Each paint maps the kept points afresh, so the curve follows the canvas size.
	Front.SetOnPaint([Points = MoveTemp(Points), Control, Line = 2.f * D, bMarker = bShowMarker, Marker, MarkerSize = 10.f * D, Accent](
						 const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, const FWidgetStyle& Style,
						 ESlateDrawEffect Effects) {
		const FLinearColor Tint = Style.GetColorAndOpacityTint();
		const FVector2D Size = Geometry.GetLocalSize();
		// Flips Y so that 0 is at the bottom: on a canvas of 200 by 200, (0.5, 0.25) maps to (100,
		// 150).
		const auto Map = [&Size](const FVector2D& P) { return FVector2D(P.X * Size.X, (1.0 - P.Y) * Size.Y); };
		TArray<FVector2D> Mapped;
		for (const FVector2D& P : Points)
		{
			Mapped.Add(Map(P));
		}
		FSlateDrawElement::MakeLines(Elements, Layer, Geometry.ToPaintGeometry(), MoveTemp(Mapped), Effects, Control * Tint, true, Line * Geometry.Scale);
		if (bMarker)
		{
			NorvaSettingsUI::DrawDisc(Elements, Layer + 1, Geometry, Map(Marker), MarkerSize, Accent, FLinearColor::Transparent, 0.f, Tint, Effects);
		}
	});
}
