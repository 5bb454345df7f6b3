#pragma once
// Where a widget is: its local size, the layout transform that places it in
// the window (scale and absolute position) and the accumulated render
// transform that maps its local space to the window for paint and hit-tests.

#include "CoreMinimal.h"
#include "Layout/SlateRect.h"
#include "Rendering/SlateRenderTransform.h"

/** The space an element is drawn in: local size and the transform to the window. */
struct FPaintGeometry
{
	FPaintGeometry() = default;
	FPaintGeometry(const FSlateRenderTransform& InTransform, const FVector2D& InLocalSize, float InDrawScale)
		: Transform(InTransform), LocalSize(InLocalSize), DrawScale(InDrawScale)
	{
	}
	/** Local (0,0)-(LocalSize) in window pixels. */
	FSlateRenderTransform Transform;
	FVector2D LocalSize = FVector2D::ZeroVector;
	float DrawScale = 1.f;

	const FVector2D& GetLocalSize() const { return LocalSize; }
	/** The window-space bounds of the transformed rectangle. */
	FSlateRect GetRenderBoundingRect() const;
};

class FGeometry
{
public:
	FGeometry() = default;

	/** The root geometry of a window: origin at OffsetFromParent, DPI scale InScale. */
	static FGeometry MakeRoot(const FVector2D& LocalSize, const FSlateLayoutTransform& LayoutTransform);

	/** A child at Offset (local units) of Size, with extra scale. */
	FGeometry MakeChild(const FVector2D& ChildOffset, const FVector2D& InLocalSize, float ChildScale = 1.f) const;
	FGeometry MakeChild(const FVector2D& InLocalSize, const FSlateLayoutTransform& LayoutTransform) const;
	/** This geometry with a render transform applied about Pivot (0..1 of the size). */
	FGeometry MakeRenderTransformed(const FSlateRenderTransform& RenderTransform, const FVector2D& Pivot) const;

	FPaintGeometry ToPaintGeometry() const { return FPaintGeometry(AccumulatedRenderTransform, Size, Scale); }
	FPaintGeometry ToPaintGeometry(const FVector2D& InLocalSize, const FSlateLayoutTransform& LayoutTransform) const;
	FPaintGeometry ToPaintGeometry(const FVector2D& LocalOffset, const FVector2D& InLocalSize) const
	{
		return ToPaintGeometry(InLocalSize, FSlateLayoutTransform(LocalOffset));
	}
	FPaintGeometry ToOffsetPaintGeometry(const FVector2D& LocalOffset) const { return ToPaintGeometry(LocalOffset, Size); }
	FPaintGeometry ToInflatedPaintGeometry(const FVector2D& InflateAmount) const
	{
		return ToPaintGeometry(-InflateAmount, Size + InflateAmount * 2.0);
	}

	const FVector2D& GetLocalSize() const { return Size; }
	FVector2D GetAbsolutePosition() const { return AbsolutePosition; }
	FVector2D GetAbsoluteSize() const { return AccumulatedRenderTransform.TransformVector(Size); }
	FVector2D LocalToAbsolute(const FVector2D& LocalPoint) const { return AccumulatedRenderTransform.TransformPoint(LocalPoint); }
	FVector2D AbsoluteToLocal(const FVector2D& AbsolutePoint) const
	{
		return AccumulatedRenderTransform.Inverse().TransformPoint(AbsolutePoint);
	}
	FVector2D GetAbsolutePositionAtCoordinates(const FVector2D& NormalCoordinates) const
	{
		return LocalToAbsolute(NormalCoordinates * Size);
	}
	/** Whether the window point lies on the widget, render transform included. */
	bool IsUnderLocation(const FVector2D& AbsoluteCoordinate) const;
	/** Layout-space bounds (no render transform). */
	FSlateRect GetLayoutBoundingRect() const { return FSlateRect(AbsolutePosition, AbsolutePosition + Size * Scale); }
	/** Window-space bounds of the drawn widget. */
	FSlateRect GetRenderBoundingRect() const { return ToPaintGeometry().GetRenderBoundingRect(); }
	const FSlateRenderTransform& GetAccumulatedRenderTransform() const { return AccumulatedRenderTransform; }
	FSlateLayoutTransform GetAccumulatedLayoutTransform() const { return FSlateLayoutTransform(Scale, AbsolutePosition); }
	bool HasRenderTransform() const { return bHasRenderTransform; }

	bool operator==(const FGeometry& O) const
	{
		return Size == O.Size && Scale == O.Scale && AbsolutePosition == O.AbsolutePosition
			&& AccumulatedRenderTransform == O.AccumulatedRenderTransform;
	}
	bool operator!=(const FGeometry& O) const { return !(*this == O); }

	/** Local size. */
	FVector2D Size = FVector2D::ZeroVector;
	/** Layout scale from local to window pixels. */
	float Scale = 1.f;
	/** Window position of the local origin, without render transforms. */
	FVector2D AbsolutePosition = FVector2D::ZeroVector;

private:
	FSlateRenderTransform AccumulatedRenderTransform;
	bool bHasRenderTransform = false;
};
