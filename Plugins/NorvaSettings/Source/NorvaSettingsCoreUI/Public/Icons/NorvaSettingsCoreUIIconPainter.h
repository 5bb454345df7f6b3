#pragma once
// The framework's vector icons: each is a few strokes, arcs, boxes and dots
// on a 24-unit grid (y downwards), mapped onto a square of any side and
// stroked two grid units thick, so an icon reads the same at every size.

#include "CoreMinimal.h"
#include "Layout/Geometry.h"
#include "Rendering/DrawElements.h"
#include "Styling/SlateBrush.h"
#include "Theme/NorvaSettingsCoreUIThemeTypes.h"

/** One icon being painted: where its square lies and how its strokes look. Points are grid units unless said otherwise. */
struct FNorvaSettingsCoreUIIconCanvas
{
	FNorvaSettingsCoreUIIconCanvas(const FGeometry& InGeometry, const FVector2D& InOrigin, float Side, FSlateWindowElementList& InElementList,
		int32 InLayer, const FLinearColor& InColor, ESlateDrawEffect InDrawEffects);

	const FGeometry& Geometry;
	/** Top-left of the icon square, in the geometry's local units. */
	FVector2D Origin;
	/** Local units per grid unit: side / 24. */
	float Scale = 1.f;
	FSlateWindowElementList& ElementList;
	int32 Layer = 0;
	FLinearColor Color;
	ESlateDrawEffect DrawEffects = ESlateDrawEffect::None;
	/** Stroke width in pixels: side / 12 times the geometry's scale (two grid units). */
	float Thickness = 1.f;

	/** A grid point in the geometry's local units. */
	FVector2D Map(const FVector2D& Point) const { return Origin + Point * double(Scale); }
	/**
	 * An arc's points, mapped: angles in degrees from the right, counter-clockwise
	 * on screen; one segment per 9 degrees of sweep, at least 2.
	 */
	TArray<FVector2D> ArcPoints(const FVector2D& Centre, float Radius, float FromDegrees, float ToDegrees) const;
	/** Appends the quarter arc from StartDegrees to StartDegrees + 90 (a rounded corner), mapped. */
	void AppendQuarterArc(TArray<FVector2D>& Points, const FVector2D& CornerCentre, float Radius, float StartDegrees) const;
	/** One antialiased polyline through mapped points in the canvas colour and thickness. */
	void StrokePoints(const TArray<FVector2D>& MappedPoints) const;
	/** A polyline through grid points. */
	void Polyline(std::initializer_list<FVector2D> Points) const;
	void Line(const FVector2D& From, const FVector2D& To) const { Polyline({From, To}); }
	void Arc(const FVector2D& Centre, float Radius, float FromDegrees, float ToDegrees) const;
	void Circle(const FVector2D& Centre, float Radius) const { Arc(Centre, Radius, 0.f, 360.f); }
	/** A rectangle outline with corners rounded by min(Radius, half the shorter side). */
	void RoundedRect(const FVector2D& Min, const FVector2D& Max, float Radius) const;
	/** A filled box from P0 to P1 with corners rounded by 1 grid unit. */
	void FillRect(const FVector2D& P0, const FVector2D& P1) const;
	/** A filled disc. */
	void FillDot(const FVector2D& Centre, float Radius) const;
};

struct FNorvaSettingsCoreUIIconPainter
{
	/**
	 * Paints the icon in the square at Origin with the side: the override brush
	 * over the whole square when given, else the vector shape. None, a value
	 * that is no icon, or a side of 0 or less draws nothing.
	 */
	static void Paint(ENorvaSettingsCoreUIIcon Icon, const FGeometry& Geometry, const FVector2D& Origin, float Side,
		FSlateWindowElementList& ElementList, int32 Layer, const FLinearColor& Color, ESlateDrawEffect DrawEffects,
		const FSlateBrush* OverrideBrush = nullptr);

	/** Draws the vector shape of the icon on the canvas. */
	static void DrawShape(ENorvaSettingsCoreUIIcon Icon, const FNorvaSettingsCoreUIIconCanvas& Canvas);
};
