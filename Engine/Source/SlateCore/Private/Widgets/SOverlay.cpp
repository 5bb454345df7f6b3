/*
 * Implements an overlay that stacks its children in one shared area, a canvas that places children
 * by anchors and offsets, and the window that holds a root widget. The overlay settles the drawing
 * order when AddSlot inserts a slot, while the canvas keeps its slots as added and sorts them on
 * each arrangement. Both measure as the largest extent among their children that are not
 * collapsed. The window supplies the root geometry, from which layout of its content starts.
 */
#include "Widgets/SOverlay.h"

#include "Layout/LayoutUtils.h"
#include "Widgets/SConstraintCanvas.h"
#include "Widgets/SWindow.h"
#include "Application/SlateApplicationBase.h"

#include <algorithm>
#include <numeric>

void SOverlay::Construct(const FArguments& InArgs)
{
	// Slots are taken over in the order given, without a look at their ZOrder.
	for (TUniquePtr<FOverlaySlot>& S : InArgs._Slots)
	{
		Children.Add(std::move(S));
	}
	// Moving left null pointers behind, so the list is emptied before the arguments can be read
	// again.
	InArgs._Slots.clear();
}

// INDEX_NONE puts the slot on top: after a last slot of 5 it gets 6, and in an empty overlay 0.
// Any other value goes before the first slot with a larger one, hence after its equals: adding 1
// to 0, 1, 1, 3 inserts at index 3. Children owns the slot; the returned reference is for filling
// it.
SOverlay::FOverlaySlot& SOverlay::AddSlot(int32 ZOrder)
{
	int32 Index = Children.Num();
	if (ZOrder == INDEX_NONE)
	{
		ZOrder = Children.Num() > 0 ? Children[Children.Num() - 1].ZOrder + 1 : 0;
	}
	else
	{
		for (int32 I = 0; I < Children.Num(); ++I)
		{
			if (Children[I].ZOrder > ZOrder)
			{
				Index = I;
				break;
			}
		}
	}
	FOverlaySlot& S = Children.Insert(std::make_unique<FOverlaySlot>(), Index);
	S.ZOrder = ZOrder;
	Invalidate(EInvalidateWidgetReason::ChildOrder);
	return S;
}

bool SOverlay::RemoveSlot(const TSharedRef<SWidget>& Widget)
{
	return RemoveChildSlot(Children, *Widget) != INDEX_NONE;
}

// Removes only the first slot with this ZOrder and returns at once, as the indices behind it have
// shifted. Without a match nothing is invalidated.
void SOverlay::RemoveSlot(int32 ZOrder)
{
	for (int32 I = 0; I < Children.Num(); ++I)
	{
		if (Children[I].ZOrder == ZOrder)
		{
			Children.RemoveAt(I);
			Invalidate(EInvalidateWidgetReason::ChildOrder);
			return;
		}
	}
}

void SOverlay::ClearChildren()
{
	ClearChildSlots(Children);
}

// Children share the area, so each axis takes the maximum and not the sum: 100 by 20 and 40 by 60
// give 100 by 60.
FVector2D SOverlay::ComputeDesiredSize(float) const
{
	FVector2D Max = FVector2D::ZeroVector;
	for (int32 I = 0; I < Children.Num(); ++I)
	{
		const FOverlaySlot& S = Children[I];
		if (!S.GetWidget()->GetVisibility().IsCollapsed())
		{
			Max = FVector2D::Max(Max, S.GetWidget()->GetDesiredSize() + S.GetPadding().GetDesiredSize());
		}
	}
	return Max;
}

void SOverlay::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	for (int32 I = 0; I < Children.Num(); ++I)
	{
		ArrangeSingleChild(AllottedGeometry, ArrangedChildren, Children[I]);
	}
}

int32 SOverlay::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	// Each slot draws above everything the slots before it drew.
	const TSharedRef<const TArray<FArrangedWidget>> Arranged = GetRecordedArrangement(AllottedGeometry);
	int32 MaxLayer = LayerId;
	// From layer 5, a first child that reaches 7 makes the second start at 8. A culled child uses
	// up no layer. The result is the highest layer used, or LayerId when nothing was painted.
	int32 NextLayer = LayerId;
	for (const FArrangedWidget& Child : *Arranged)
	{
		if (!FSlateRect::DoRectanglesIntersect(Child.Widget->GetCullingRect(Child.Geometry), MyCullingRect))
		{
			continue;
		}
		const int32 ChildMax = Child.Widget->Paint(Args, Child.Geometry, MyCullingRect, OutDrawElements, NextLayer, InWidgetStyle,
			bParentEnabled && IsEnabled());
		MaxLayer = FMath::Max(MaxLayer, ChildMax);
		NextLayer = MaxLayer + 1;
	}
	return MaxLayer;
}

// --- SConstraintCanvas ---

void SConstraintCanvas::FSlot::SetOffset(const FMargin& In)
{
	// The four numbers change meaning with the anchors. On a stretched axis they are margins from
	// the two anchors; on a point anchor Left and Top are the position and Right and Bottom the
	// size.
	Offsets = In;
	InvalidateOwner(EInvalidateWidgetReason::Layout);
}
void SConstraintCanvas::FSlot::SetAnchors(const FAnchors& In)
{
	AnchorsValue = In;
	InvalidateOwner(EInvalidateWidgetReason::Layout);
}
void SConstraintCanvas::FSlot::SetAlignment(const FVector2D& In)
{
	AlignmentValue = In;
	InvalidateOwner(EInvalidateWidgetReason::Layout);
}
void SConstraintCanvas::FSlot::SetAutoSize(bool In)
{
	bAutoSize = In;
	InvalidateOwner(EInvalidateWidgetReason::Layout);
}
// Stores the value without moving the slot. The sort happens in OnArrangeChildren, so the recorded
// arrangement has to be dropped, which ChildOrder does.
void SConstraintCanvas::FSlot::SetZOrder(float In)
{
	ZOrderValue = In;
	InvalidateOwner(EInvalidateWidgetReason::ChildOrder);
}

void SConstraintCanvas::Construct(const FArguments& InArgs)
{
	for (TUniquePtr<FSlot>& S : InArgs._Slots)
	{
		Children.Add(std::move(S));
	}
	InArgs._Slots.clear();
}

SConstraintCanvas::FSlot& SConstraintCanvas::AddSlot()
{
	return InsertChildSlot(Children);
}

int32 SConstraintCanvas::RemoveSlot(const TSharedRef<SWidget>& SlotWidget)
{
	return RemoveChildSlot(Children, *SlotWidget);
}

// Anchor positions and alignment are left out, because they depend on a size that is not yet
// known. With a point anchor, Left 10 and width 50 ask for 60. A stretched axis asks only for its
// margins: 10 and 20 give 30.
FVector2D SConstraintCanvas::ComputeDesiredSize(float) const
{
	FVector2D Max = FVector2D::ZeroVector;
	for (int32 I = 0; I < Children.Num(); ++I)
	{
		const FSlot& S = Children[I];
		if (S.GetWidget()->GetVisibility().IsCollapsed())
		{
			continue;
		}
		const FVector2D Size = S.bAutoSize ? S.GetWidget()->GetDesiredSize() : FVector2D(S.Offsets.Right, S.Offsets.Bottom);
		const double W = S.AnchorsValue.IsStretchedHorizontal() ? S.Offsets.Left + S.Offsets.Right : S.Offsets.Left + Size.X;
		const double H = S.AnchorsValue.IsStretchedVertical() ? S.Offsets.Top + S.Offsets.Bottom : S.Offsets.Top + Size.Y;
		Max = FVector2D::Max(Max, FVector2D(W, H));
	}
	return Max;
}

void SConstraintCanvas::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	// Indices are sorted instead of the slots, so Children keeps its order. The stable sort lets
	// slots of equal ZOrder stay in the order they were added.
	TArray<int32> Order(size_t(Children.Num()));
	std::iota(Order.begin(), Order.end(), 0);
	std::stable_sort(Order.begin(), Order.end(), [this](int32 A, int32 B) { return Children[A].ZOrderValue < Children[B].ZOrderValue; });
	const FVector2D Allotted = AllottedGeometry.GetLocalSize();
	for (const int32 I : Order)
	{
		const FSlot& S = Children[I];
		const TSharedRef<SWidget>& W = S.GetWidget();
		const EVisibility Vis = W->GetVisibility();
		if (Vis.IsCollapsed())
		{
			continue;
		}
		const FVector2D Desired = W->GetDesiredSize();
		auto Axis = [&](double AnchorMin, double AnchorMax, float OffBegin, float OffEnd, double AllottedSize, double DesiredSize,
						double Align) {
			// Stretched example: 800 units, anchors 0.25 and 0.75, margins 10 and 20 give position
			// 210 and size 600 - 20 - 210 = 370. Margins wider than the span give size zero.
			if (AnchorMin != AnchorMax)
			{
				const double Pos = AnchorMin * AllottedSize + OffBegin;
				return std::pair<double, double>(Pos, FMath::Max(0.0, AnchorMax * AllottedSize - OffEnd - Pos));
			}
			// Alignment shifts the child back by a share of its own size: anchor 0.5 of 800,
			// offset 0, size 100 and alignment 0.5 start at 350, which centres it.
			const double Size = S.bAutoSize ? DesiredSize : OffEnd;
			return std::pair<double, double>(AnchorMin * AllottedSize + OffBegin - Align * Size, Size);
		};
		const auto X = Axis(S.AnchorsValue.Minimum.X, S.AnchorsValue.Maximum.X, S.Offsets.Left, S.Offsets.Right, Allotted.X, Desired.X,
			S.AlignmentValue.X);
		const auto Y = Axis(S.AnchorsValue.Minimum.Y, S.AnchorsValue.Maximum.Y, S.Offsets.Top, S.Offsets.Bottom, Allotted.Y, Desired.Y,
			S.AlignmentValue.Y);
		ArrangedChildren.AddWidget(Vis, FArrangedWidget(W, AllottedGeometry.MakeChild(FVector2D(X.first, Y.first), FVector2D(X.second, Y.second))));
	}
}

// --- SWindow ---

void SWindow::Construct(const FArguments& InArgs)
{
	Size = InArgs._ClientSize;
	Title = InArgs._Title;
	if (InArgs._Content)
	{
		ChildSlot.AttachWidget(InArgs._Content);
	}
}

void SWindow::SetContent(const TSharedRef<SWidget>& InContent) { ChildSlot.AttachWidget(InContent); }

void SWindow::Resize(const FVector2D& NewClientSize)
{
	SetAndInvalidate(Size, NewClientSize, EInvalidateWidgetReason::Layout);
}

// A width of 1000 pixels at scale 2 becomes 500 layout units, which the root transform doubles
// again. The translation is zero, so coordinates start at the window's own corner. Without an
// application the scale is 1.
FGeometry SWindow::GetWindowGeometryInScreen() const
{
	// The window keeps its pixel size; its content is laid out in units of the application's scale.
	const float AppScale = FSlateApplicationBase::IsInitialized() ? FSlateApplicationBase::Get().GetApplicationScale() : 1.f;
	return FGeometry::MakeRoot(Size / double(AppScale), FSlateLayoutTransform(AppScale, FVector2D::ZeroVector));
}
