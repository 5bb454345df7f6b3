/*
 * Provides a Slate widget that paints through a stored callback and forwards pointer gestures to
 * stored handlers, plus the drawing helpers such callbacks use. Setters invalidate only paint or
 * layout, whichever they affect. A gesture begins when the press handler accepts it, holds the
 * mouse capture while it moves, and ends through either release or capture loss. The helpers turn
 * local positions, colours and angles into Slate draw elements.
 */
#include "Widgets/NorvaSettingsCoreUICanvas.h"

#include "Framework/Application/SlateApplication.h"
#include "Rendering/DrawElements.h"
#include "Styling/SlateBrush.h"

void SNorvaSettingsCoreUICanvas::Construct(const FArguments& InArgs)
{
	DesiredSize = InArgs._DesiredSize;
	// Repaints only when invalidated: nothing to do per frame.
	SetCanTick(false);
}

void SNorvaSettingsCoreUICanvas::SetOnPaint(FNorvaSettingsCoreUIPaintCallback Callback)
{
	PaintCallback = MoveTemp(Callback);
	Invalidate(EInvalidateWidgetReason::Paint);
}

void SNorvaSettingsCoreUICanvas::SetPointerHandlers(
	FNorvaSettingsCoreUIPointerHandler Press, FNorvaSettingsCoreUIPointerHandler Move, FNorvaSettingsCoreUIPointerHandler Release)
{
	PressHandler = MoveTemp(Press);
	MoveHandler = MoveTemp(Move);
	ReleaseHandler = MoveTemp(Release);
}

void SNorvaSettingsCoreUICanvas::SetDesiredSize(const FVector2D& Size)
{
	// Differences up to 0.0001 are ignored, so rounding noise does not trigger a new layout pass.
	if (FMath::Abs(Size.X - DesiredSize.X) > 0.0001 || FMath::Abs(Size.Y - DesiredSize.Y) > 0.0001)
	{
		DesiredSize = Size;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
}

void SNorvaSettingsCoreUICanvas::SetLayerCount(int32 Count)
{
	LayerCount = FMath::Max(Count, 1);
	Invalidate(EInvalidateWidgetReason::Paint);
}

FVector2D SNorvaSettingsCoreUICanvas::ComputeDesiredSize(float) const { return DesiredSize; }

int32 SNorvaSettingsCoreUICanvas::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	if (PaintCallback)
	{
		PaintCallback(AllottedGeometry, OutDrawElements, LayerId, InWidgetStyle, GetDrawEffects(bParentEnabled));
	}
	// Returns the highest layer reserved for the callback, so that later elements can go above it:
	// LayerId 10 with a count of 3 gives 12.
	return LayerId + LayerCount - 1;
}

// The press handler decides whether a gesture starts. An unhandled reply leaves the state alone; a
// handled one is replaced by a reply that captures the mouse, so moves keep arriving outside the
// widget's bounds.
FReply SNorvaSettingsCoreUICanvas::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	if (!PressHandler)
	{
		return FReply::Unhandled();
	}
	FReply Reply = PressHandler(MyGeometry, MouseEvent);
	if (!Reply.IsEventHandled())
	{
		return Reply;
	}
	bPressed = true;
	return FReply::Handled().CaptureMouse(AsShared());
}

FReply SNorvaSettingsCoreUICanvas::OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	// The application singleton may not exist during startup or shutdown, hence the check before
	// Get. Requiring capture keeps plain hovering away from MoveHandler.
	const bool bCaptured = FSlateApplication::IsInitialized() && FSlateApplication::Get().DoesWidgetHaveMouseCapture(AsShared());
	if (bPressed && bCaptured && MoveHandler)
	{
		return MoveHandler(MyGeometry, MouseEvent);
	}
	return FReply::Unhandled();
}

FReply SNorvaSettingsCoreUICanvas::OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	if (!bPressed)
	{
		return FReply::Unhandled();
	}
	// Cleared before capture is released, so a capture-lost event that follows finds no press and
	// does not report the gesture a second time.
	bPressed = false;
	if (ReleaseHandler)
	{
		ReleaseHandler(MyGeometry, MouseEvent);
	}
	return FReply::Handled().ReleaseMouseCapture();
}

void SNorvaSettingsCoreUICanvas::OnMouseCaptureLost(const FCaptureLostEvent&)
{
	// The flag is cleared before the handler runs, and the handler is called only if a press was
	// still open.
	const bool bWasPressed = bPressed;
	bPressed = false;
	if (bWasPressed && CaptureLostHandler)
	{
		CaptureLostHandler();
	}
}

namespace NorvaSettingsCoreUI
{
namespace
{
/** Evenly spaced angles from Start to End in at least 2 steps of at most StepDegrees. */
template <class PointAt>
TArray<FVector2D> ArcPoints(float StartDegrees, float EndDegrees, float StepDegrees, PointAt&& At)
{
	const double Sweep = double(EndDegrees) - double(StartDegrees);
	// A 90 degree sweep in steps of 7.5 gives 12 segments and 13 points; a 5 degree sweep is
	// raised from 1 segment to 2. Sweep keeps its sign, so an end below the start runs backwards.
	const int32 Segments = FMath::Max(int32(FMath::CeilToDouble(FMath::Abs(Sweep) / StepDegrees)), 2);
	TArray<FVector2D> Points;
	Points.Reserve(Segments + 1);
	for (int32 K = 0; K <= Segments; ++K)
	{
		Points.Add(At(FMath::DegreesToRadians(double(StartDegrees) + Sweep * K / Segments)));
	}
	return Points;
}
} // namespace

// The brush is white and the fill goes in as the element's tint, while the outline is tinted here
// because it is stored in the brush. Without a fixed radius the corners round to half the height,
// which makes a square box a circle.
void DrawRoundedBox(FSlateWindowElementList& ElementList, int32 Layer, const FPaintGeometry& PaintGeometry, const FLinearColor& Fill,
	float Radius, bool bFixedRadius, const FLinearColor& Tint, ESlateDrawEffect DrawEffects, const FLinearColor& Outline, float OutlineWidth)
{
	const FLinearColor TintedOutline = Outline * Tint;
	const float Width = TintedOutline.A > 0.f ? FMath::Max(OutlineWidth, 0.f) : 0.f;
	FSlateRoundedBoxBrush Brush(FLinearColor::White, bFixedRadius ? FMath::Max(Radius, 0.f) : 0.f, TintedOutline, Width);
	if (!bFixedRadius)
	{
		Brush.OutlineSettings.RoundingType = ESlateBrushRoundingType::HalfHeightRadius;
	}
	FSlateDrawElement::MakeBox(ElementList, Layer, PaintGeometry, &Brush, DrawEffects, Fill * Tint);
}

void DrawGradientBox(FSlateWindowElementList& ElementList, int32 Layer, const FGeometry& Geometry, const FVector2D& Offset,
	const FVector2D& Size, const FLinearColor& StartColour, const FLinearColor& EndColour, bool bAlongX, ESlateDrawEffect DrawEffects)
{
	// One transparent end is still drawn, as fades need it; only two transparent ends or an empty
	// size are skipped.
	if ((StartColour.A <= 0.f && EndColour.A <= 0.f) || Size.X <= 0.0 || Size.Y <= 0.0)
	{
		return;
	}
	TArray<FSlateGradientStop> Stops;
	Stops.Add(FSlateGradientStop(FVector2D::ZeroVector, StartColour));
	Stops.Add(FSlateGradientStop(Size, EndColour));
	// The engine's gradient orientation names the stops' line: vertical lines step along X.
	FSlateDrawElement::MakeGradient(ElementList, Layer, Geometry.ToPaintGeometry(Offset, Size), MoveTemp(Stops),
		bAlongX ? Orient_Vertical : Orient_Horizontal, DrawEffects);
}

// Angles run clockwise from twelve o'clock, with Y growing downwards: 0 degrees is straight above
// the centre and 90 is to its right.
TArray<FVector2D> GetArcPoints(const FVector2D& Centre, float Radius, float StartDegrees, float EndDegrees)
{
	return ArcPoints(StartDegrees, EndDegrees, 7.5f, [&Centre, Radius](double A) {
		return FVector2D(Centre.X + FMath::Sin(A) * Radius, Centre.Y - FMath::Cos(A) * Radius);
	});
}

// Angles run anticlockwise from three o'clock, unlike GetArcPoints: 0 degrees is right of the
// centre and 90 is straight above it.
TArray<FVector2D> GetIconArcPoints(const FVector2D& Centre, float Radius, float FromDegrees, float ToDegrees)
{
	return ArcPoints(FromDegrees, ToDegrees, 9.f, [&Centre, Radius](double T) {
		return FVector2D(Centre.X + FMath::Cos(T) * Radius, Centre.Y - FMath::Sin(T) * Radius);
	});
}

void DrawArc(FSlateWindowElementList& ElementList, int32 Layer, const FGeometry& Geometry, const FVector2D& Centre, float Radius,
	float StartDegrees, float EndDegrees, float Thickness, const FLinearColor& Colour, ESlateDrawEffect DrawEffects)
{
	if (Colour.A <= 0.f || Radius <= 0.f || FMath::Abs(double(EndDegrees) - double(StartDegrees)) <= 1e-8)
	{
		return;
	}
	// Thickness is multiplied by the geometry scale so the line grows with its points: 2 at scale
	// 1.5 is passed as 3.
	FSlateDrawElement::MakeLines(ElementList, Layer, Geometry.ToPaintGeometry(), GetArcPoints(Centre, Radius, StartDegrees, EndDegrees),
		DrawEffects, Colour, true, Thickness * Geometry.Scale);
}
} // namespace NorvaSettingsCoreUI
