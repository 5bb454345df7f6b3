#pragma once
// Painting the tour's highlights into a Slate element list: a solid box, a
// bracket frame around a rectangle, a dashed rounded outline, a label beside
// a round pointer, and a world box projected onto the screen. Positions and
// sizes are in the local units of the geometry passed; colours are linear.

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"
#include "Layout/Geometry.h"
#include "Math/Box.h"

class FSlateWindowElementList;
struct FNorvaSettingsCoreUIThemeView;

/** What the corners of one bracket pass are drawn with. */
struct FNorvaLabHighlightDrawContext
{
	FSlateWindowElementList& Elements;
	int32 Layer = 0;
	const FGeometry& Geometry;
	FLinearColor Colour = FLinearColor::White;
	float Thickness = 1.f;
	/** Length of each arm of an L-shaped corner. */
	float ArmLength = 12.f;
};

/** Where a pointer's label goes: its box, and the text's offset inside the box. */
struct FNorvaLabLabelPlacement
{
	FVector2D BoxPosition = FVector2D::ZeroVector;
	FVector2D BoxSize = FVector2D::ZeroVector;
	FVector2D TextOffset = FVector2D::ZeroVector;
};

/** Projects a world point to a 2-D point; false when it cannot (behind the camera). */
using FNorvaLabProjectPoint = TFunction<bool(const FVector&, FVector2D&)>;

namespace NorvaLabUI
{
/** The text's size in the font at scale 1; nothing without a Slate renderer. */
FVector2D MeasureText(const FText& Text, const FSlateFontInfo& Font);

/** A solid box of the colour at Offset with Size. */
void PaintBox(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FVector2D& Offset, const FVector2D& Size,
	const FLinearColor& Colour);

/**
 * Four L-shaped corners around Rect: a backing pass in the Backdrop colour on
 * Layer, the Accent pass over it on Layer + 1; arms a quarter of the shorter
 * side, within 12 and 32 times the density scale.
 */
void PaintHighlightFrame(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FSlateRect& Rect,
	const FNorvaSettingsCoreUIThemeView& View, float Opacity);

/** The screen rectangle of the box's eight corners; false as soon as one of them does not project. */
bool ProjectBoxToScreen(const FBox& Box, const FNorvaLabProjectPoint& Project, FVector2D& OutMin, FVector2D& OutMax);

/** One corner at Corner whose arms run along XDirection and YDirection (each +1 or -1). */
void DrawHighlightCorner(const FNorvaLabHighlightDrawContext& Context, const FVector2D& Corner, float XDirection, float YDirection);

/** A closed rounded rectangle, clockwise from the top right arc: 4 arcs of 7 points and the first point again (29). */
TArray<FVector2D> MakeRoundedRectPath(const FVector2D& Position, const FVector2D& Size, float Radius);

/** The rounded rectangle's outline as dashes of Dash with gaps of Gap, starting with a dash. */
void DrawDashedOutline(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FVector2D& Position,
	const FVector2D& Size, float Radius, float Thickness, float Dash, float Gap, const FLinearColor& Colour);

/** The label's box beside a pointer centred on Anchor: to its right, or to its left when it would pass RightBound. */
FNorvaLabLabelPlacement PlaceLabel(const FNorvaSettingsCoreUIThemeView& View, const FText& Text, const FVector2D& Anchor, float PointerSize,
	float RightBound);

/** The text in the font at Position, in its measured size. */
void DrawLabelText(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FText& Text, const FSlateFontInfo& Font,
	const FVector2D& Position, const FLinearColor& Colour);
} // namespace NorvaLabUI
