/*
 * Draws highlight frames, dashed outlines and labels as Slate elements, and works out the
 * positions they need. The frame and the outline reduce their shape to point lists and hand them
 * to PaintLines, while PlaceLabel only returns a placement for the caller to paint. Drawing takes
 * its layer, geometry and colours from arguments and keeps nothing between calls except one shared
 * white brush. Positions and sizes are in the local units of the geometry passed in.
 */
#include "NorvaLabHighlightDrawing.h"

#include "Fonts/FontMeasure.h"
#include "Framework/Application/SlateApplication.h"
#include "Rendering/DrawElements.h"
#include "Rendering/SlateRenderer.h"
#include "Styling/SlateBrush.h"
#include "Theme/NorvaSettingsCoreUIThemeView.h"

namespace
{
void PaintLines(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, TArray<FVector2D> Points, const FLinearColor& Colour,
	float Thickness)
{
	// Line widths are window pixels: the local thickness times the geometry's scale.
	FSlateDrawElement::MakeLines(Elements, Layer, Geometry.ToPaintGeometry(), MoveTemp(Points), ESlateDrawEffect::None, Colour, true,
		Thickness * Geometry.Scale);
}
} // namespace

namespace NorvaLabUI
{
// Measures at scale 1. Without Slate or its renderer the result is zero, so PlaceLabel then makes
// a box of padding only.
FVector2D MeasureText(const FText& Text, const FSlateFontInfo& Font)
{
	const FSlateRenderer* Renderer = FSlateApplication::IsInitialized() ? FSlateApplication::Get().GetRenderer() : nullptr;
	return Renderer ? Renderer->GetFontMeasureService()->Measure(Text, Font, 1.f) : FVector2D::ZeroVector;
}

void PaintBox(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FVector2D& Offset, const FVector2D& Size,
	const FLinearColor& Colour)
{
	// MakeBox takes the brush by pointer, so one static brush serves every call; the tint comes
	// from Colour.
	static const FSlateColorBrush White(FLinearColor::White);
	FSlateDrawElement::MakeBox(Elements, Layer, Geometry.ToPaintGeometry(Offset, Size), &White, ESlateDrawEffect::None, Colour);
}

// Takes up two layers, Layer and Layer + 1, so whatever goes on top must start at Layer + 2.
void PaintHighlightFrame(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FSlateRect& Rect,
	const FNorvaSettingsCoreUIThemeView& View, float Opacity)
{
	const float D = View.DensityScale;
	const float Shorter = FMath::Min(Rect.Right - Rect.Left, Rect.Bottom - Rect.Top);
	// A quarter of the shorter side, held between 12 and 32 scaled units. At density 1 a 100 by 60
	// rect gives 15, and a 300 by 200 rect gives 50, cut to 32.
	const float Arm = FMath::Min(FMath::Max(Shorter * 0.25f, 12.f * D), 32.f * D);
	FLinearColor Backing = View.GetColorWithOpacity(ENorvaSettingsCoreUIColorRole::Backdrop, 0.6f);
	Backing.A *= Opacity;
	FLinearColor Accent = View.GetColor(ENorvaSettingsCoreUIColorRole::Accent);
	Accent.A *= Opacity;
	// The backing lies under the accent and is 5 units wide against 3, so at density 1 one unit of
	// it shows on either side of the accent.
	const FNorvaLabHighlightDrawContext Passes[] = {
		{Elements, Layer, Geometry, Backing, 2.f * D + 3.f * D, Arm},
		{Elements, Layer + 1, Geometry, Accent, 3.f * D, Arm},
	};
	for (const FNorvaLabHighlightDrawContext& Pass : Passes)
	{
		// The signs turn both arms into the rect: positive X runs right and positive Y runs down.
		DrawHighlightCorner(Pass, FVector2D(Rect.Left, Rect.Top), 1.f, 1.f);
		DrawHighlightCorner(Pass, FVector2D(Rect.Right, Rect.Top), -1.f, 1.f);
		DrawHighlightCorner(Pass, FVector2D(Rect.Left, Rect.Bottom), 1.f, -1.f);
		DrawHighlightCorner(Pass, FVector2D(Rect.Right, Rect.Bottom), -1.f, -1.f);
	}
}

// Finds the screen rectangle around a box from its eight projected corners. An unset Project or a
// single failed corner fails the whole call and may leave the outputs half filled, so read them
// only after true.
bool ProjectBoxToScreen(const FBox& Box, const FNorvaLabProjectPoint& Project, FVector2D& OutMin, FVector2D& OutMax)
{
	const double Largest = TNumericLimits<double>::Max();
	// The bounds start inside out, so the first projected point replaces both.
	OutMin = FVector2D(Largest, Largest);
	OutMax = FVector2D(-Largest, -Largest);
	for (int32 Corner = 0; Corner < 8; ++Corner)
	{
		// Bits 0, 1 and 2 of Corner pick the maximum on X, Y and Z: corner 5 is Max.X, Min.Y,
		// Max.Z.
		const FVector World((Corner & 1) ? Box.Max.X : Box.Min.X, (Corner & 2) ? Box.Max.Y : Box.Min.Y, (Corner & 4) ? Box.Max.Z : Box.Min.Z);
		FVector2D Point;
		if (!Project || !Project(World, Point))
		{
			return false;
		}
		OutMin = FVector2D(FMath::Min(OutMin.X, Point.X), FMath::Min(OutMin.Y, Point.Y));
		OutMax = FVector2D(FMath::Max(OutMax.X, Point.X), FMath::Max(OutMax.Y, Point.Y));
	}
	return true;
}

void DrawHighlightCorner(const FNorvaLabHighlightDrawContext& Context, const FVector2D& Corner, float XDirection, float YDirection)
{
	const double A = Context.ArmLength;
	// Both arms are one line through the corner. Corner (100, 0) with arm 15 and directions -1 and
	// 1 gives (85, 0), (100, 0), (100, 15).
	PaintLines(Context.Elements, Context.Layer, Context.Geometry,
		{FVector2D(Corner.X + A * XDirection, Corner.Y), Corner, FVector2D(Corner.X, Corner.Y + A * YDirection)}, Context.Colour,
		Context.Thickness);
}

// Returns a closed path of 29 points: seven for each of four corners, then the first again. The
// straight edges are the gaps between one arc's end and the next arc's start.
TArray<FVector2D> MakeRoundedRectPath(const FVector2D& Position, const FVector2D& Size, float Radius)
{
	// The radius is at most half the shorter side, so 30 on a 100 by 40 box becomes 20. The inner
	// Max keeps the clamp range valid for a negative size.
	const double R = FMath::Clamp(double(Radius), 0.0, FMath::Max(FMath::Min(Size.X, Size.Y) / 2.0, 0.0));
	const double X = Position.X, Y = Position.Y, W = Size.X, H = Size.Y;
	struct FArc
	{
		FVector2D Centre;
		double StartDegrees;
	};
	// Clockwise on screen from the top right. Y grows downwards, so -90 degrees is the top of an
	// arc.
	const FArc Arcs[] = {
		{FVector2D(X + W - R, Y + R), -90.0},
		{FVector2D(X + W - R, Y + H - R), 0.0},
		{FVector2D(X + R, Y + H - R), 90.0},
		{FVector2D(X + R, Y + R), 180.0},
	};
	TArray<FVector2D> Points;
	for (const FArc& Arc : Arcs)
	{
		// Seven points 15 degrees apart span the full 90 degrees, both ends included.
		for (int32 Step = 0; Step < 7; ++Step)
		{
			const double Angle = FMath::DegreesToRadians(Arc.StartDegrees + 15.0 * Step);
			Points.Add(Arc.Centre + FVector2D(FMath::Cos(Angle), FMath::Sin(Angle)) * R);
		}
	}
	Points.Add(Points[0]);
	return Points;
}

// Walks the rounded path once, switching between dash and gap by distance covered. The state
// carries over from segment to segment, so a dash can bend round a corner. With dash 6 and gap 4,
// dashes cover 0 to 6, 10 to 16 and so on.
void DrawDashedOutline(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FVector2D& Position,
	const FVector2D& Size, float Radius, float Thickness, float Dash, float Gap, const FLinearColor& Colour)
{
	// A dash length of zero would never move the walk forward when the gap is zero too.
	if (Size.X <= 0.0 || Size.Y <= 0.0 || Dash <= 0.f)
	{
		return;
	}
	const TArray<FVector2D> Path = MakeRoundedRectPath(Position, Size, Radius);
	bool bInDash = true;
	double Remaining = Dash;
	TArray<FVector2D> Collected = {Path[0]};
	const auto Flush = [&] {
		if (Collected.Num() >= 2)
		{
			PaintLines(Elements, Layer, Geometry, Collected, Colour, Thickness);
		}
		Collected.Empty();
	};
	for (int32 Index = 0; Index + 1 < Path.Num(); ++Index)
	{
		FVector2D At = Path[Index];
		const FVector2D End = Path[Index + 1];
		double Left = FVector2D::Distance(At, End);
		// Each step ends at the segment's end or at the end of the current dash or gap, whichever comes first.
		while (Left > 1e-4)
		{
			const double Step = FMath::Min(Left, Remaining);
			At = At + (End - At) * (Step / Left);
			Left -= Step;
			Remaining -= Step;
			if (bInDash)
			{
				Collected.Add(At);
			}
			// The tolerance absorbs rounding left over from the repeated subtraction.
			if (Remaining <= 1e-4)
			{
				if (bInDash)
				{
					Flush();
					bInDash = false;
					// A negative gap would walk backwards.
					Remaining = FMath::Max(double(Gap), 0.0);
				}
				else
				{
					bInDash = true;
					Remaining = Dash;
					Collected = {At};
				}
			}
		}
	}
	// The path may end in the middle of a dash, which is still waiting to be drawn.
	if (bInDash)
	{
		Flush();
	}
}

// Puts the label box beside a pointer of PointerSize centred on Anchor, to the right unless it
// would pass RightBound. The box reaches a quarter of the pointer's size under it, and the text
// offset keeps the text out of that strip.
FNorvaLabLabelPlacement PlaceLabel(const FNorvaSettingsCoreUIThemeView& View, const FText& Text, const FVector2D& Anchor, float PointerSize,
	float RightBound)
{
	const double D = View.DensityScale;
	const double S = PointerSize;
	const FVector2D Measured = MeasureText(Text, View.GetFont(ENorvaSettingsCoreUITextRole::Caption));
	FNorvaLabLabelPlacement Placement;
	Placement.BoxSize = FVector2D(16.0 * D + Measured.X + S / 4.0, 8.0 * D + Measured.Y);
	const double Top = Anchor.Y - Placement.BoxSize.Y / 2.0;
	const double PointerLeft = Anchor.X - S / 2.0;
	// At density 1, pointer 16, anchor X 100 and text 60 wide, the box is 80 wide and spans 104 to
	// 184. With RightBound 150 it flips and spans 16 to 96.
	if (PointerLeft + S - S / 4.0 + Placement.BoxSize.X > RightBound)
	{
		Placement.BoxPosition = FVector2D(PointerLeft + S / 4.0 - Placement.BoxSize.X, Top);
		Placement.TextOffset = FVector2D(8.0 * D, 4.0 * D);
	}
	else
	{
		Placement.BoxPosition = FVector2D(PointerLeft + S - S / 4.0, Top);
		Placement.TextOffset = FVector2D(8.0 * D + S / 4.0, 4.0 * D);
	}
	return Placement;
}

// Position is the text's top left corner. To fit a box from PlaceLabel, Font must be the caption
// font measured there.
void DrawLabelText(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FText& Text, const FSlateFontInfo& Font,
	const FVector2D& Position, const FLinearColor& Colour)
{
	FSlateDrawElement::MakeText(Elements, Layer, Geometry.ToPaintGeometry(Position, MeasureText(Text, Font)), Text, Font, ESlateDrawEffect::None,
		Colour);
}
} // namespace NorvaLabUI
