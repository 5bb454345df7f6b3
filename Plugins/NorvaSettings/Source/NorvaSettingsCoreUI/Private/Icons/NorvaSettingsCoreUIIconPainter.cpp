/*
 * Draws icons as strokes and small filled boxes laid out on a 24 by 24 grid whose y axis points
 * down. Paint is the way in: it rejects empty requests, draws an override brush if there is one,
 * and otherwise builds a canvas and hands it to DrawShape. DrawShape describes each icon in grid
 * units, and the canvas maps those points into the widget's space and emits Slate elements, all on
 * one layer and in one color.
 */
#include "Icons/NorvaSettingsCoreUIIconPainter.h"

#include "Widgets/NorvaSettingsCoreUICanvas.h"

// Scale is the number of local units per grid unit, and a stroke is two grid units wide,
// multiplied by the geometry's own scale. With a Side of 48 and a geometry scale of 1.5, Scale is
// 2 and Thickness is 6.
FNorvaSettingsCoreUIIconCanvas::FNorvaSettingsCoreUIIconCanvas(const FGeometry& InGeometry, const FVector2D& InOrigin, float Side,
	FSlateWindowElementList& InElementList, int32 InLayer, const FLinearColor& InColor, ESlateDrawEffect InDrawEffects)
	: Geometry(InGeometry)
	, Origin(InOrigin)
	, Scale(Side / 24.f)
	, ElementList(InElementList)
	, Layer(InLayer)
	, Color(InColor)
	, DrawEffects(InDrawEffects)
	, Thickness(Side / 12.f * InGeometry.Scale)
{
}

// The arc is computed in grid units and mapped afterwards, so the result goes straight to
// StrokePoints and must not be mapped a second time.
TArray<FVector2D> FNorvaSettingsCoreUIIconCanvas::ArcPoints(const FVector2D& Centre, float Radius, float FromDegrees, float ToDegrees) const
{
	TArray<FVector2D> Points = NorvaSettingsCoreUI::GetIconArcPoints(Centre, Radius, FromDegrees, ToDegrees);
	for (FVector2D& Point : Points)
	{
		Point = Map(Point);
	}
	return Points;
}

// Adds points that ArcPoints has already mapped. Successive quarters need no edges between them,
// because stroking the list joins the end of one to the start of the next.
void FNorvaSettingsCoreUIIconCanvas::AppendQuarterArc(TArray<FVector2D>& Points, const FVector2D& CornerCentre, float Radius, float StartDegrees) const
{
	for (const FVector2D& Point : ArcPoints(CornerCentre, Radius, StartDegrees, StartDegrees + 90.f))
	{
		Points.Add(Point);
	}
}

// Expects mapped points, unlike Polyline, which maps its own. Fewer than two points form no
// segment, so nothing is drawn.
void FNorvaSettingsCoreUIIconCanvas::StrokePoints(const TArray<FVector2D>& MappedPoints) const
{
	if (MappedPoints.Num() < 2)
	{
		return;
	}
	FSlateDrawElement::MakeLines(ElementList, Layer, Geometry.ToPaintGeometry(), MappedPoints, DrawEffects, Color, true, Thickness);
}

void FNorvaSettingsCoreUIIconCanvas::Polyline(std::initializer_list<FVector2D> Points) const
{
	TArray<FVector2D> Mapped;
	for (const FVector2D& Point : Points)
	{
		Mapped.Add(Map(Point));
	}
	StrokePoints(Mapped);
}

void FNorvaSettingsCoreUIIconCanvas::Arc(const FVector2D& Centre, float Radius, float FromDegrees, float ToDegrees) const
{
	StrokePoints(ArcPoints(Centre, Radius, FromDegrees, ToDegrees));
}

void FNorvaSettingsCoreUIIconCanvas::RoundedRect(const FVector2D& Min, const FVector2D& Max, float Radius) const
{
	// The radius is held between 0 and half the shorter side, so that opposite corners cannot
	// overlap: a radius of 10 on an 18 by 12 box becomes 6.
	const float R = FMath::Max(0.f, FMath::Min(Radius, float(FMath::Min(Max.X - Min.X, Max.Y - Min.Y)) * 0.5f));
	// Counter-clockwise from the top edge: top-left, bottom-left, bottom-right, top-right corners, then closed.
	TArray<FVector2D> Points;
	AppendQuarterArc(Points, FVector2D(Min.X + R, Min.Y + R), R, 90.f);
	AppendQuarterArc(Points, FVector2D(Min.X + R, Max.Y - R), R, 180.f);
	AppendQuarterArc(Points, FVector2D(Max.X - R, Max.Y - R), R, 270.f);
	AppendQuarterArc(Points, FVector2D(Max.X - R, Min.Y + R), R, 0.f);
	// The stroke does not close by itself; repeating the first point draws the remaining top edge.
	Points.Add(Points[0]);
	StrokePoints(Points);
}

void FNorvaSettingsCoreUIIconCanvas::FillRect(const FVector2D& P0, const FVector2D& P1) const
{
	// The brush is white so that the tint passed to MakeBox alone decides the color. Its corners
	// are rounded by one grid unit.
	const FSlateRoundedBoxBrush Brush(FLinearColor::White, Scale * 1.f);
	FSlateDrawElement::MakeBox(ElementList, Layer, Geometry.ToPaintGeometry(Map(P0), (P1 - P0) * double(Scale)), &Brush, DrawEffects, Color);
}

// A square box whose corner radius is half its side comes out as a disc. At a Scale of 2, a Radius
// of 1.3 gives a box of 5.2 with corners of 2.6.
void FNorvaSettingsCoreUIIconCanvas::FillDot(const FVector2D& Centre, float Radius) const
{
	const FSlateRoundedBoxBrush Brush(FLinearColor::White, Scale * Radius);
	// Boxes are placed by their top-left corner, so the centre is moved back by the radius before
	// it is mapped.
	const FVector2D Corner = Map(Centre - FVector2D(Radius, Radius));
	FSlateDrawElement::MakeBox(ElementList, Layer, Geometry.ToPaintGeometry(Corner, FVector2D(2.0 * Radius * Scale, 2.0 * Radius * Scale)), &Brush,
		DrawEffects, Color);
}

namespace
{
using FP = FVector2D;

void ArrowLeft(const FNorvaSettingsCoreUIIconCanvas& C)
{
	C.Line(FP(19, 12), FP(5, 12));
	C.Polyline({FP(11, 6), FP(5, 12), FP(11, 18)});
}

// Strokes the outline of a cross with arms six units wide, then fills the arm that Min and Max
// enclose to show the direction.
void DPad(const FNorvaSettingsCoreUIIconCanvas& C, const FP& Min, const FP& Max)
{
	C.Polyline({FP(9, 3), FP(15, 3), FP(15, 9), FP(21, 9), FP(21, 15), FP(15, 15), FP(15, 21), FP(9, 21), FP(9, 15), FP(3, 15), FP(3, 9),
		FP(9, 9), FP(9, 3)});
	C.FillRect(Min, Max);
}

/** A stick: its ring and a chevron pointing the way. */
void Stick(const FNorvaSettingsCoreUIIconCanvas& C, std::initializer_list<FP> Chevron)
{
	C.Circle(FP(12, 12), 9.f);
	C.Polyline(Chevron);
}

/** The tip of the restart arrow (the arc's start) with its two barbs: a back vector turned by +35 and -35 degrees. */
void RestartArrowhead(const FNorvaSettingsCoreUIIconCanvas& C)
{
	const double Start = FMath::DegreesToRadians(30.0);
	const FP Tip(12.0 + 7.5 * FMath::Cos(Start), 12.0 - 7.5 * FMath::Sin(Start));
	// Five units long and tangent to the arc at 30 degrees: 5 * (-sin 30, -cos 30). It runs back
	// along the arc from the tip, so the barbs open that way and the arrow points clockwise.
	const FP Back(-2.5, -4.330127);
	const auto Turned = [&Back](double Degrees) {
		const double A = FMath::DegreesToRadians(Degrees);
		return FP(Back.X * FMath::Cos(A) - Back.Y * FMath::Sin(A), Back.X * FMath::Sin(A) + Back.Y * FMath::Cos(A));
	};
	C.Polyline({Tip + Turned(35.0), Tip, Tip + Turned(-35.0)});
}
} // namespace

// Maps each icon to strokes in grid units, so a shape needs no knowledge of its final size. A
// value without a case draws nothing, so a new icon needs an entry here.
void FNorvaSettingsCoreUIIconPainter::DrawShape(ENorvaSettingsCoreUIIcon Icon, const FNorvaSettingsCoreUIIconCanvas& C)
{
	using EIcon = ENorvaSettingsCoreUIIcon;
	switch (Icon)
	{
	case EIcon::ChevronLeft: C.Polyline({FP(15, 6), FP(9, 12), FP(15, 18)}); break;
	case EIcon::ChevronRight: C.Polyline({FP(9, 6), FP(15, 12), FP(9, 18)}); break;
	case EIcon::ChevronUp: C.Polyline({FP(6, 15), FP(12, 9), FP(18, 15)}); break;
	case EIcon::ChevronDown: C.Polyline({FP(6, 9), FP(12, 15), FP(18, 9)}); break;
	case EIcon::Check: C.Polyline({FP(5, 12.5), FP(10, 17.5), FP(19, 7)}); break;
	case EIcon::Close:
		C.Line(FP(6, 6), FP(18, 18));
		C.Line(FP(18, 6), FP(6, 18));
		break;
	case EIcon::Plus:
		C.Line(FP(12, 5), FP(12, 19));
		C.Line(FP(5, 12), FP(19, 12));
		break;
	case EIcon::Minus: C.Line(FP(5, 12), FP(19, 12)); break;
	case EIcon::ArrowLeft:
	case EIcon::BackArrow: ArrowLeft(C); break;
	case EIcon::ArrowRight:
		C.Line(FP(5, 12), FP(19, 12));
		C.Polyline({FP(13, 6), FP(19, 12), FP(13, 18)});
		break;
	case EIcon::ArrowUp:
		C.Line(FP(12, 19), FP(12, 5));
		C.Polyline({FP(6, 11), FP(12, 5), FP(18, 11)});
		break;
	case EIcon::ArrowDown:
		C.Line(FP(12, 5), FP(12, 19));
		C.Polyline({FP(6, 13), FP(12, 19), FP(18, 13)});
		break;
	// A radius of 12 around the middle makes the disc fill the whole grid cell.
	case EIcon::Dot: C.FillDot(FP(12, 12), 12.f); break;
	case EIcon::Info:
		C.Circle(FP(12, 12), 9.f);
		C.Line(FP(12, 11), FP(12, 17));
		C.FillDot(FP(12, 7.5), 1.3f);
		break;
	case EIcon::Warning:
		C.Polyline({FP(12, 3.5), FP(21, 19.5), FP(3, 19.5), FP(12, 3.5)});
		C.Line(FP(12, 9.5), FP(12, 14));
		C.FillDot(FP(12, 16.8), 1.3f);
		break;
	case EIcon::Lock:
		C.Polyline({FP(5, 11), FP(19, 11), FP(19, 20.5), FP(5, 20.5), FP(5, 11)});
		C.Line(FP(8, 11), FP(8, 8));
		// The arc ends at (8, 8) and (16, 8), exactly where the two legs meet it; moving one means
		// moving the others.
		C.Arc(FP(12, 8), 4.f, 180.f, 0.f);
		C.Line(FP(16, 8), FP(16, 11));
		C.FillDot(FP(12, 15.75), 1.3f);
		break;
	case EIcon::Restart:
		// The arc leaves a 90 degree gap between 300 and 30 degrees. RestartArrowhead repeats this
		// centre, radius and start angle, so they have to change together.
		C.Arc(FP(12, 12), 7.5f, 30.f, 300.f);
		RestartArrowhead(C);
		break;
	case EIcon::Spinner: C.Arc(FP(12, 12), 8.f, 90.f, 0.f); break;
	case EIcon::FaceCross:
		C.Line(FP(4.5, 4.5), FP(19.5, 19.5));
		C.Line(FP(19.5, 4.5), FP(4.5, 19.5));
		break;
	case EIcon::FaceCircle: C.Circle(FP(12, 12), 8.f); break;
	case EIcon::FaceSquare: C.Polyline({FP(5, 5), FP(19, 5), FP(19, 19), FP(5, 19), FP(5, 5)}); break;
	case EIcon::FaceTriangle: C.Polyline({FP(12, 3.5), FP(20.5, 18.5), FP(3.5, 18.5), FP(12, 3.5)}); break;
	case EIcon::DPadUp: DPad(C, FP(9, 3), FP(15, 9)); break;
	case EIcon::DPadDown: DPad(C, FP(9, 15), FP(15, 21)); break;
	case EIcon::DPadLeft: DPad(C, FP(3, 9), FP(9, 15)); break;
	case EIcon::DPadRight: DPad(C, FP(15, 9), FP(21, 15)); break;
	case EIcon::StickUp: Stick(C, {FP(8.5, 13.5), FP(12, 10), FP(15.5, 13.5)}); break;
	case EIcon::StickDown: Stick(C, {FP(8.5, 10.5), FP(12, 14), FP(15.5, 10.5)}); break;
	case EIcon::StickLeft: Stick(C, {FP(13.5, 8.5), FP(10, 12), FP(13.5, 15.5)}); break;
	case EIcon::StickRight: Stick(C, {FP(10.5, 8.5), FP(14, 12), FP(10.5, 15.5)}); break;
	case EIcon::StickPress:
		C.Circle(FP(12, 12), 9.f);
		C.FillDot(FP(12, 12), 3.5f);
		break;
	case EIcon::Display:
		C.RoundedRect(FP(3, 4), FP(21, 16), 1.5f);
		C.Line(FP(12, 16), FP(12, 20));
		C.Line(FP(8, 20), FP(16, 20));
		break;
	case EIcon::Graphics:
		C.Polyline({FP(12, 3), FP(13.8, 10.2), FP(21, 12), FP(13.8, 13.8), FP(12, 21), FP(10.2, 13.8), FP(3, 12), FP(10.2, 10.2), FP(12, 3)});
		break;
	case EIcon::Picture:
		C.Circle(FP(12, 12), 4.f);
		// Eight rays, 45 degrees apart, run from radius 6.5 to 9 and so stay clear of the inner
		// circle. Sine is subtracted because y points down: K = 2 goes from (12, 5.5) up to (12,
		// 3).
		for (int32 K = 0; K < 8; ++K)
		{
			const double T = FMath::DegreesToRadians(K * 45.0);
			C.Line(FP(12 + 6.5 * FMath::Cos(T), 12 - 6.5 * FMath::Sin(T)), FP(12 + 9 * FMath::Cos(T), 12 - 9 * FMath::Sin(T)));
		}
		break;
	case EIcon::Audio:
		C.Polyline({FP(3, 9.5), FP(7, 9.5), FP(11.5, 5.5), FP(11.5, 18.5), FP(7, 14.5), FP(3, 14.5), FP(3, 9.5)});
		C.Arc(FP(12, 12), 3.5f, -45.f, 45.f);
		C.Arc(FP(12, 12), 7.f, -50.f, 50.f);
		break;
	case EIcon::Controls:
		C.Polyline({FP(7, 7), FP(17, 7), FP(21, 13.5), FP(21, 16.5), FP(19, 18), FP(16, 15), FP(8, 15), FP(5, 18), FP(3, 16.5), FP(3, 13.5),
			FP(7, 7)});
		C.Line(FP(6.5, 11), FP(9.5, 11));
		C.Line(FP(8, 9.5), FP(8, 12.5));
		C.FillDot(FP(15.5, 10.3), 1.3f);
		C.FillDot(FP(17.5, 12.3), 1.3f);
		break;
	case EIcon::Accessibility:
		C.Circle(FP(12, 12), 9.f);
		C.FillDot(FP(12, 7.5), 1.56f);
		C.Line(FP(7.5, 10), FP(16.5, 10));
		C.Line(FP(12, 10), FP(12, 14));
		C.Polyline({FP(9.5, 18), FP(12, 14), FP(14.5, 18)});
		break;
	case EIcon::Gameplay:
		C.Line(FP(6, 3), FP(6, 21));
		C.Polyline({FP(6, 4), FP(18, 4), FP(15, 8), FP(18, 12), FP(6, 12)});
		break;
	case EIcon::Camera:
		C.RoundedRect(FP(3, 7), FP(21, 19), 2.f);
		C.Circle(FP(12, 13), 3.5f);
		C.Polyline({FP(8, 7), FP(9.5, 4.5), FP(14.5, 4.5), FP(16, 7)});
		break;
	case EIcon::Interface:
		C.Line(FP(4, 6), FP(20, 6));
		C.Line(FP(4, 12), FP(20, 12));
		C.Line(FP(4, 18), FP(20, 18));
		C.FillDot(FP(15, 6), 2.2f);
		C.FillDot(FP(8, 12), 2.2f);
		C.FillDot(FP(13, 18), 2.2f);
		break;
	case EIcon::Language:
	{
		C.Circle(FP(12, 12), 9.f);
		TArray<FVector2D> Ellipse;
		// Steps of 9 degrees from 0 to 40 inclusive give 41 points; the last one, at 360 degrees,
		// falls on the first and closes the ellipse.
		for (int32 K = 0; K <= 40; ++K)
		{
			const double T = FMath::DegreesToRadians(K * 9.0);
			// Mapped here by hand, since StrokePoints takes its points as they are.
			Ellipse.Add(C.Map(FP(12 + 4 * FMath::Cos(T), 12 - 9 * FMath::Sin(T))));
		}
		C.StrokePoints(Ellipse);
		C.Line(FP(3, 12), FP(21, 12));
		// These two lines lie 4.5 units above and below the centre and end on the circle of radius
		// 9: half their length is sqrt(81 - 20.25) = 7.794, and 12 - 7.794 = 4.206.
		C.Line(FP(4.20577, 7.5), FP(19.7942, 7.5));
		C.Line(FP(4.20577, 16.5), FP(19.7942, 16.5));
		break;
	}
	case EIcon::Search:
		C.Circle(FP(10, 10), 6.f);
		// The handle starts about 6.36 units from the lens centre, within the ring's stroke, which
		// reaches out to 7, so the two look joined.
		C.Line(FP(14.5, 14.5), FP(20, 20));
		break;
	case EIcon::Profile:
		C.Circle(FP(12, 8), 4.f);
		C.Polyline({FP(4, 20), FP(12, 13), FP(20, 20)});
		break;
	case EIcon::Server:
		C.RoundedRect(FP(3, 4), FP(21, 11), 2.f);
		C.RoundedRect(FP(3, 13), FP(21, 20), 2.f);
		C.FillDot(FP(7, 7.5), 1.f);
		C.FillDot(FP(7, 16.5), 1.f);
		break;
	case EIcon::Processor:
		C.RoundedRect(FP(7, 7), FP(17, 17), 1.5f);
		// Each value serves as x for the top and bottom pins and as y for the side pins, giving
		// twelve pins in three passes.
		for (const double Pin : {9.0, 12.0, 15.0})
		{
			C.Line(FP(Pin, 3), FP(Pin, 7));
			C.Line(FP(Pin, 17), FP(Pin, 21));
			C.Line(FP(3, Pin), FP(7, Pin));
			C.Line(FP(17, Pin), FP(21, Pin));
		}
		break;
	case EIcon::GraphicsCard:
		C.RoundedRect(FP(2, 6), FP(22, 17), 2.f);
		C.Circle(FP(9, 11.5), 3.f);
		C.RoundedRect(FP(15, 9), FP(19, 14), 0.5f);
		break;
	case EIcon::VideoMemory:
		C.RoundedRect(FP(2, 7), FP(22, 15), 1.f);
		// Each chip is 3 units wide, so they span 5 to 8, 10.5 to 13.5 and 16 to 19 with even gaps
		// of 2.5.
		for (const double Chip : {5.0, 10.5, 16.0})
		{
			C.RoundedRect(FP(Chip, 9), FP(Chip + 3, 13), 0.5f);
		}
		for (const double Pin : {4.0, 8.0, 12.0, 16.0, 20.0})
		{
			C.Line(FP(Pin, 15), FP(Pin, 18));
		}
		break;
	case EIcon::Event: C.Polyline({FP(12, 3), FP(21, 12), FP(12, 21), FP(3, 12), FP(12, 3)}); break;
	default: break;
	}
}

void FNorvaSettingsCoreUIIconPainter::Paint(ENorvaSettingsCoreUIIcon Icon, const FGeometry& Geometry, const FVector2D& Origin, float Side,
	FSlateWindowElementList& ElementList, int32 Layer, const FLinearColor& Color, ESlateDrawEffect DrawEffects, const FSlateBrush* OverrideBrush)
{
	// None is tested before the override, so an override brush cannot make an empty icon appear. A
	// Side of 0 or less leaves no area to draw in.
	if (Icon == ENorvaSettingsCoreUIIcon::None || Side <= 0.f)
	{
		return;
	}
	if (OverrideBrush)
	{
		// Color is passed as the tint, so the override picture is colored like the drawn shape it
		// replaces.
		FSlateDrawElement::MakeBox(ElementList, Layer, Geometry.ToPaintGeometry(Origin, FVector2D(Side, Side)), OverrideBrush, DrawEffects, Color);
		return;
	}
	DrawShape(Icon, FNorvaSettingsCoreUIIconCanvas(Geometry, Origin, Side, ElementList, Layer, Color, DrawEffects));
}
