/*
 * Does the geometry of layout: 2D transforms, the nesting of widget geometries, and the alignment
 * of a child in its slot. A geometry carries its layout scale and position beside an accumulated
 * render transform, which also holds rotation and shear. ArrangeSingleChild shows the usual path:
 * alignment gives an offset and size, MakeChild turns them into a geometry, and FArrangedChildren
 * filters by visibility and applies the widget's own render transform. Points are row vectors, so
 * in a Concatenate chain the leftmost transform acts first.
 */
#include "Layout/Geometry.h"

#include "Layout/ArrangedWidget.h"
#include "Layout/LayoutUtils.h"
#include "Layout/Visibility.h"
#include "Widgets/SWidget.h"

#include <cmath>

FSlateRenderTransform FSlateRenderTransform::Make(const FVector2D& InScale, const FVector2D& ShearDegrees, float AngleDegrees,
	const FVector2D& InTranslation)
{
	// Scale, then shear, then rotate: each a 2x2 matrix applied to row vectors.
	const FSlateRenderTransform Scale(float(InScale.X), 0.f, 0.f, float(InScale.Y), FVector2D::ZeroVector);
	const float ShearX = float(std::tan(FMath::DegreesToRadians(double(ShearDegrees.X))));
	const float ShearY = float(std::tan(FMath::DegreesToRadians(double(ShearDegrees.Y))));
	// ShearX sits in the second row, so it moves x by y: at 45 degrees (0, 10) becomes (10, 10).
	const FSlateRenderTransform Shear(1.f, ShearY, ShearX, 1.f, FVector2D::ZeroVector);
	const double Rad = FMath::DegreesToRadians(double(AngleDegrees));
	const float C = float(std::cos(Rad)), S = float(std::sin(Rad));
	// At 90 degrees (1, 0) goes to (0, 1), which is clockwise when y points down.
	const FSlateRenderTransform Rotation(C, S, -S, C, FVector2D::ZeroVector);
	// The translation comes last, so it is neither scaled nor rotated.
	return Scale.Concatenate(Shear).Concatenate(Rotation).Concatenate(FSlateRenderTransform(InTranslation));
}

FSlateRenderTransform FSlateRenderTransform::Inverse() const
{
	const float Det = GetDeterminant();
	// A flattened transform has no inverse; only the translation is undone, which avoids dividing
	// by zero.
	if (Det == 0.f)
	{
		return FSlateRenderTransform(FVector2D(-Translation.X, -Translation.Y));
	}
	const float I00 = M11 / Det, I01 = -M01 / Det, I10 = -M10 / Det, I11 = M00 / Det;
	const FSlateRenderTransform Inv(I00, I01, I10, I11, FVector2D::ZeroVector);
	// From q = p * M + t follows p = q * Inv - t * Inv, so the translation must pass through the
	// inverse matrix. Scale 2 with translation 10 inverts to scale 0.5 with translation -5.
	const FVector2D T = Inv.TransformVector(Translation);
	return FSlateRenderTransform(I00, I01, I10, I11, -T);
}

FSlateRenderTransform FSlateRenderTransform::Concatenate(const FSlateRenderTransform& O) const
{
	// (p * A + a) * B + b = p * (A * B) + (a * B + b)
	return FSlateRenderTransform(M00 * O.M00 + M01 * O.M10, M00 * O.M01 + M01 * O.M11, M10 * O.M00 + M11 * O.M10,
		M10 * O.M01 + M11 * O.M11, O.TransformPoint(Translation));
}

FSlateRect FPaintGeometry::GetRenderBoundingRect() const
{
	if (Transform.GetMatrix(0, 1) == 0.f && Transform.GetMatrix(1, 0) == 0.f)
	{
		// Neither rotated nor sheared (nearly every widget): the other two corners repeat these coordinates exactly.
		const FVector2D First = Transform.TransformPoint(FVector2D(0.0, 0.0));
		const FVector2D Last = Transform.TransformPoint(LocalSize);
		return FSlateRect(First, First).Expand(FSlateRect(Last, Last));
	}
	const FVector2D Corners[4] = {Transform.TransformPoint(FVector2D(0.0, 0.0)), Transform.TransformPoint(FVector2D(LocalSize.X, 0.0)),
		Transform.TransformPoint(FVector2D(0.0, LocalSize.Y)), Transform.TransformPoint(LocalSize)};
	// Starts at a real corner; an empty rectangle at the origin would pull (0, 0) into the bounds.
	FSlateRect R(Corners[0], Corners[0]);
	for (const FVector2D& C : Corners)
	{
		R = R.Expand(FSlateRect(C, C));
	}
	return R;
}

FGeometry FGeometry::MakeRoot(const FVector2D& LocalSize, const FSlateLayoutTransform& LayoutTransform)
{
	FGeometry G;
	G.Size = LocalSize;
	G.Scale = LayoutTransform.GetScale();
	G.AbsolutePosition = LayoutTransform.GetTranslation();
	G.AccumulatedRenderTransform = FSlateRenderTransform(LayoutTransform);
	return G;
}

FGeometry FGeometry::MakeChild(const FVector2D& ChildOffset, const FVector2D& InLocalSize, float ChildScale) const
{
	return MakeChild(InLocalSize, FSlateLayoutTransform(ChildScale, ChildOffset));
}

FGeometry FGeometry::MakeChild(const FVector2D& InLocalSize, const FSlateLayoutTransform& LayoutTransform) const
{
	FGeometry G;
	G.Size = InLocalSize;
	G.Scale = Scale * LayoutTransform.GetScale();
	// The offset is in the parent's local units, so only the parent's scale applies to it. With a
	// parent at 100 with scale 2, a child at offset 10 with scale 0.5 lands at 120 and has scale
	// 1.
	G.AbsolutePosition = AbsolutePosition + LayoutTransform.GetTranslation() * Scale;
	// Child space goes to parent space first and then on through everything above it; the reverse
	// order would scale the offset wrongly.
	G.AccumulatedRenderTransform = FSlateRenderTransform(LayoutTransform).Concatenate(AccumulatedRenderTransform);
	G.bHasRenderTransform = bHasRenderTransform;
	return G;
}

// Pivot is a fraction of the size: (0.5, 0.5) of 200 x 100 is the point (100, 50). Moving it to
// the origin and back keeps that point in place under scale and rotation. Size, Scale and
// AbsolutePosition are copied unchanged, so layout does not see the render transform.
FGeometry FGeometry::MakeRenderTransformed(const FSlateRenderTransform& RenderTransform, const FVector2D& Pivot) const
{
	const FVector2D PivotPoint = Pivot * Size;
	const FSlateRenderTransform Local = FSlateRenderTransform(-PivotPoint).Concatenate(RenderTransform).Concatenate(FSlateRenderTransform(PivotPoint));
	FGeometry G = *this;
	G.AccumulatedRenderTransform = Local.Concatenate(AccumulatedRenderTransform);
	G.bHasRenderTransform = true;
	return G;
}

FPaintGeometry FGeometry::ToPaintGeometry(const FVector2D& InLocalSize, const FSlateLayoutTransform& LayoutTransform) const
{
	return FPaintGeometry(FSlateRenderTransform(LayoutTransform).Concatenate(AccumulatedRenderTransform), InLocalSize,
		Scale * LayoutTransform.GetScale());
}

bool FGeometry::IsUnderLocation(const FVector2D& AbsoluteCoordinate) const
{
	// A widget flattened to no area cannot be hit, and its transform has no inverse to map the
	// point with.
	if (AccumulatedRenderTransform.GetDeterminant() == 0.f)
	{
		return false;
	}
	const FVector2D Local = AbsoluteToLocal(AbsoluteCoordinate);
	// The right and bottom edges are excluded, so two widgets side by side do not both claim their
	// shared edge.
	return Local.X >= 0.0 && Local.Y >= 0.0 && Local.X < Size.X && Local.Y < Size.Y;
}

const char* EVisibility::ToString() const
{
	switch (Value)
	{
	case VIS_Visible: return "Visible";
	case VIS_Collapsed: return "Collapsed";
	case VIS_Hidden: return "Hidden";
	case VIS_HitTestInvisible: return "HitTestInvisible";
	case VIS_SelfHitTestInvisible: return "SelfHitTestInvisible";
	default: return "All";
	}
}

// The visibility is passed in so a caller that has already read it need not ask the widget again.
// Widgets the filter does not accept are dropped silently.
void FArrangedChildren::AddWidget(EVisibility VisibilityOverride, const FArrangedWidget& InWidgetGeometry)
{
	if (!Accepts(VisibilityOverride))
	{
		return;
	}
	const TOptional<FSlateRenderTransform> RenderTransform = InWidgetGeometry.Widget->GetRenderTransform();
	// Applying the transform here means panels compute plain layout geometry only. An identity is
	// skipped, so bHasRenderTransform is not set for nothing.
	if (RenderTransform && !RenderTransform->IsIdentity())
	{
		Array.emplace_back(InWidgetGeometry.Widget,
			InWidgetGeometry.Geometry.MakeRenderTransformed(*RenderTransform, InWidgetGeometry.Widget->GetRenderTransformPivot()));
	}
	else
	{
		Array.push_back(InWidgetGeometry);
	}
}

void FArrangedChildren::AddWidget(const FArrangedWidget& InWidgetGeometry)
{
	AddWidget(InWidgetGeometry.Widget->GetVisibility(), InWidgetGeometry);
}

namespace
{
template <class AlignmentType>
AlignmentArrangeResult AlignOnAxis(float AllottedSize, float ChildDesiredSize, float PadBegin, float PadEnd, int32 Alignment,
	bool bClampToParent)
{
	// Alignment: 0 fill, 1 begin, 2 centre, 3 end (the values of both alignment enums).
	const float Available = FMath::Max(0.f, AllottedSize - PadBegin - PadEnd);
	if (Alignment == 0)
	{
		return AlignmentArrangeResult(PadBegin, Available);
	}
	// Without the clamp a child of 90 in those 70 keeps its size and sticks out: centred it starts
	// at 0, end-aligned at -10.
	const float Size = bClampToParent ? FMath::Min(ChildDesiredSize, Available) : ChildDesiredSize;
	switch (Alignment)
	{
	case 2: return AlignmentArrangeResult(PadBegin + (Available - Size) * 0.5f, Size);
	case 3: return AlignmentArrangeResult(PadBegin + Available - Size, Size);
	default: return AlignmentArrangeResult(PadBegin, Size);
	}
}
} // namespace

AlignmentArrangeResult AlignChildHorizontal(float AllottedSize, float ChildDesiredSize, const FMargin& Padding,
	EHorizontalAlignment Alignment, bool bClampToParent)
{
	return AlignOnAxis<EHorizontalAlignment>(AllottedSize, ChildDesiredSize, Padding.Left, Padding.Right, int32(Alignment), bClampToParent);
}

AlignmentArrangeResult AlignChildVertical(float AllottedSize, float ChildDesiredSize, const FMargin& Padding,
	EVerticalAlignment Alignment, bool bClampToParent)
{
	return AlignOnAxis<EVerticalAlignment>(AllottedSize, ChildDesiredSize, Padding.Top, Padding.Bottom, int32(Alignment), bClampToParent);
}

// ContentScale changes only the desired size used for alignment; a filling child takes the
// available room regardless.
void ArrangeSingleChild(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren, const FSlotBase& ChildSlot,
	const FVector2D& ContentScale)
{
	const TSharedRef<SWidget>& Child = ChildSlot.GetWidget();
	const EVisibility ChildVisibility = Child->GetVisibility();
	// Tested before any measuring, so a collapsed or filtered child costs nothing more.
	if (ChildVisibility.IsCollapsed() || !ArrangedChildren.Accepts(ChildVisibility))
	{
		return;
	}
	const FVector2D Desired = Child->GetDesiredSize() * ContentScale;
	const FVector2D Allotted = AllottedGeometry.GetLocalSize();
	const AlignmentArrangeResult X = AlignChildHorizontal(float(Allotted.X), float(Desired.X), ChildSlot.GetPadding(), ChildSlot.GetHorizontalAlignment());
	const AlignmentArrangeResult Y = AlignChildVertical(float(Allotted.Y), float(Desired.Y), ChildSlot.GetPadding(), ChildSlot.GetVerticalAlignment());
	ArrangedChildren.AddWidget(ChildVisibility,
		FArrangedWidget(Child, AllottedGeometry.MakeChild(FVector2D(X.Offset, Y.Offset), FVector2D(X.Size, Y.Size))));
}
