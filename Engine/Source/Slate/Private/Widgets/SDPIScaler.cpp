/*
 * Lays out one child at an extra scale: the child's desired size is multiplied by DPIScale and the
 * space given to it is divided by it. Construct and SetDPIScale both replace a scale of zero or
 * less with 1, which the division relies on.
 */
#include "Widgets/Layout/SDPIScaler.h"

void SDPIScaler::Construct(const FArguments& InArgs)
{
	DPIScale = InArgs._DPIScale > 0.f ? InArgs._DPIScale : 1.f;
	if (InArgs._Content)
	{
		ChildSlot.AttachWidget(InArgs._Content);
	}
}

void SDPIScaler::SetDPIScale(float InDPIScale)
{
	SetAndInvalidate(DPIScale, InDPIScale > 0.f ? InDPIScale : 1.f, EInvalidateWidgetReason::Layout);
}

float SDPIScaler::GetRelativeLayoutScale(int32, float) const { return DPIScale; }

FVector2D SDPIScaler::ComputeDesiredSize(float) const
{
	const TSharedRef<SWidget>& Child = ChildSlot.GetWidget();
	return Child->GetVisibility().IsCollapsed() ? FVector2D::ZeroVector : Child->GetDesiredSize() * double(DPIScale);
}

void SDPIScaler::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	const TSharedRef<SWidget>& Child = ChildSlot.GetWidget();
	const EVisibility Vis = Child->GetVisibility();
	if (!Vis.IsCollapsed())
	{
		// At scale 2 an allotment of 200 by 100 becomes 100 by 50 in the child's own units, which
		// fills the allotment again once scaled.
		ArrangedChildren.AddWidget(Vis, FArrangedWidget(Child,
			AllottedGeometry.MakeChild(FVector2D::ZeroVector, AllottedGeometry.GetLocalSize() / double(DPIScale), DPIScale)));
	}
}
