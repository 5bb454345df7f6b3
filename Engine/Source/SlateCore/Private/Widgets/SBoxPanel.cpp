/*
 * Lays children out in a row or a column, with one implementation for both directions. Slot
 * setters ask the owner for a new layout only when a value really changes. ComputeDesiredSize adds
 * the children up along the box and takes the largest across it. OnArrangeChildren then walks the
 * slots twice, first to total sizes and weights, then to give each slot its length and align the
 * child inside. Both walks must treat collapsed children, limits and negative weights alike, or
 * the shares would not add up.
 */
#include "Widgets/SBoxPanel.h"

#include "Layout/LayoutUtils.h"

void SBoxPanel::FSlot::SetSizeRule(ESizeRule InRule, float InValue)
{
	if (SizeRule != InRule || SizeValue != InValue)
	{
		SizeRule = InRule;
		SizeValue = InValue;
		InvalidateOwner(EInvalidateWidgetReason::Layout);
	}
}

// A limit of 0 or less means no limit, as the layout applies it only when it is above 0.
void SBoxPanel::FSlot::SetMaxSize(float InMax)
{
	if (MaxSize != InMax)
	{
		MaxSize = InMax;
		InvalidateOwner(EInvalidateWidgetReason::Layout);
	}
}

void SBoxPanel::FSlot::SetSizeToContent(float InGrow, float InShrink)
{
	// Clamped before the comparison, so passing the same negative value again does not trigger
	// another layout. A weight of 0 keeps the slot from growing or shrinking.
	const float Grow = FMath::Max(InGrow, 0.f), Shrink = FMath::Max(InShrink, 0.f);
	if (SizeRule != ESizeRule::StretchContent || GrowValue != Grow || ShrinkValue != Shrink)
	{
		SizeRule = ESizeRule::StretchContent;
		GrowValue = Grow;
		ShrinkValue = Shrink;
		InvalidateOwner(EInvalidateWidgetReason::Layout);
	}
}

SBoxPanel::FSlot& SBoxPanel::AddSlot() { return InsertSlot(Children.Num()); }

SBoxPanel::FSlot& SBoxPanel::InsertSlot(int32 Index)
{
	return InsertChildSlot(Children, Index);
}

int32 SBoxPanel::RemoveSlot(const TSharedRef<SWidget>& SlotWidget)
{
	return RemoveChildSlot(Children, *SlotWidget);
}

void SBoxPanel::ClearChildren()
{
	ClearChildSlots(Children);
}

void SBoxPanel::AddSlots(TArray<TUniquePtr<FSlot>>& Slots)
{
	for (TUniquePtr<FSlot>& S : Slots)
	{
		Children.Add(std::move(S));
	}
	// The moved slots leave null pointers behind, so the array is emptied.
	Slots.clear();
}

void SHorizontalBox::Construct(const FArguments& InArgs) { AddSlots(InArgs._Slots); }
void SVerticalBox::Construct(const FArguments& InArgs) { AddSlots(InArgs._Slots); }

namespace
{
// These four pick the component along or across the box, so the code below need not be written
// once per direction.
double Along(const FVector2D& V, EOrientation O) { return O == Orient_Horizontal ? V.X : V.Y; }
double Across(const FVector2D& V, EOrientation O) { return O == Orient_Horizontal ? V.Y : V.X; }
float PaddingAlong(const FMargin& M, EOrientation O) { return O == Orient_Horizontal ? M.GetTotalHorizontal() : M.GetTotalVertical(); }
float PaddingAcross(const FMargin& M, EOrientation O) { return O == Orient_Horizontal ? M.GetTotalVertical() : M.GetTotalHorizontal(); }
} // namespace

// Two children of 50 x 20 and 80 x 30 with padding 5 on every side give a row of 60 + 90 = 150 by
// 40.
FVector2D SBoxPanel::ComputeDesiredSize(float) const
{
	double SumAlong = 0.0, MaxAcross = 0.0;
	for (int32 I = 0; I < Children.Num(); ++I)
	{
		const FSlot& S = Children[I];
		const TSharedRef<SWidget>& W = S.GetWidget();
		// Only collapsed children are left out; hidden ones keep their room.
		if (W->GetVisibility().IsCollapsed())
		{
			continue;
		}
		double ChildAlong = Along(W->GetDesiredSize(), Orientation);
		if (S.GetMaxSize() > 0.f)
		{
			// The limit applies to the content alone; padding is added on top.
			ChildAlong = FMath::Min(ChildAlong, double(S.GetMaxSize()));
		}
		SumAlong += ChildAlong + PaddingAlong(S.GetPadding(), Orientation);
		MaxAcross = FMath::Max(MaxAcross, Across(W->GetDesiredSize(), Orientation) + PaddingAcross(S.GetPadding(), Orientation));
	}
	return Orientation == Orient_Horizontal ? FVector2D(SumAlong, MaxAcross) : FVector2D(MaxAcross, SumAlong);
}

void SBoxPanel::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	const FVector2D Allotted = AllottedGeometry.GetLocalSize();
	const float AllottedAlong = float(Along(Allotted, Orientation));
	const float AllottedAcross = float(Across(Allotted, Orientation));

	// What the Auto slots and every slot's padding take; Fill slots share the rest by weight.
	// StretchContent slots count with their desired size, then grow into what is left or shrink by what is missing.
	float FixedTotal = 0.f, StretchTotal = 0.f, GrowTotal = 0.f, ShrinkTotal = 0.f;
	for (int32 I = 0; I < Children.Num(); ++I)
	{
		const FSlot& S = Children[I];
		if (S.GetWidget()->GetVisibility().IsCollapsed())
		{
			continue;
		}
		FixedTotal += PaddingAlong(S.GetPadding(), Orientation);
		if (S.GetSizeRule() == ESizeRule::Stretch)
		{
			// Negative weights count as 0, here and where the room is shared out, so the shares
			// sum to the whole.
			StretchTotal += FMath::Max(0.f, S.GetSizeValue());
		}
		else
		{
			float Desired = float(Along(S.GetWidget()->GetDesiredSize(), Orientation));
			if (S.GetMaxSize() > 0.f)
			{
				Desired = FMath::Min(Desired, S.GetMaxSize());
			}
			FixedTotal += Desired;
			if (S.GetSizeRule() == ESizeRule::StretchContent)
			{
				GrowTotal += S.GetGrowValue();
				ShrinkTotal += S.GetShrinkValue();
			}
		}
	}
	// With 200 allotted and two contents of 150 and 100, 50 is missing; equal shrink weights take
	// 25 from each and leave 125 and 75.
	const float Missing = FMath::Max(0.f, FixedTotal - AllottedAlong);
	// Fill slots take the room first; content slots grow only into room no Fill slot wants.
	const float GrowSpace = StretchTotal > 0.f ? 0.f : FMath::Max(0.f, AllottedAlong - FixedTotal);
	const float NonFixedSpace = FMath::Max(0.f, AllottedAlong - FixedTotal);

	float Position = 0.f;
	for (int32 I = 0; I < Children.Num(); ++I)
	{
		const FSlot& S = Children[I];
		const TSharedRef<SWidget>& W = S.GetWidget();
		const EVisibility Vis = W->GetVisibility();
		if (Vis.IsCollapsed())
		{
			continue;
		}
		const FVector2D Desired = W->GetDesiredSize();
		float ContentAlong;
		if (S.GetSizeRule() == ESizeRule::Stretch)
		{
			// With 300 allotted, 100 fixed and weights 1 and 3, the slots get 50 and 150. The test
			// avoids dividing by zero when all weights are 0.
			ContentAlong = StretchTotal > 0.f ? NonFixedSpace * FMath::Max(0.f, S.GetSizeValue()) / StretchTotal : 0.f;
		}
		else
		{
			ContentAlong = float(Along(Desired, Orientation));
		}
		if (S.GetMaxSize() > 0.f)
		{
			ContentAlong = FMath::Min(ContentAlong, S.GetMaxSize());
		}
		if (S.GetSizeRule() == ESizeRule::StretchContent)
		{
			if (Missing > 0.f && ShrinkTotal > 0.f)
			{
				// A large share of the missing room can exceed the content, so the length stops at
				// 0.
				ContentAlong = FMath::Max(0.f, ContentAlong - Missing * S.GetShrinkValue() / ShrinkTotal);
			}
			else if (GrowSpace > 0.f && GrowTotal > 0.f)
			{
				ContentAlong += GrowSpace * S.GetGrowValue() / GrowTotal;
			}
		}
		// Padding goes back in because the align functions take it off again.
		const float SlotAlong = ContentAlong + PaddingAlong(S.GetPadding(), Orientation);

		FVector2D Offset, Size;
		if (Orientation == Orient_Horizontal)
		{
			const AlignmentArrangeResult X = AlignChildHorizontal(SlotAlong, float(Desired.X), S.GetPadding(), S.GetHorizontalAlignment());
			const AlignmentArrangeResult Y = AlignChildVertical(AllottedAcross, float(Desired.Y), S.GetPadding(), S.GetVerticalAlignment());
			Offset = FVector2D(Position + X.Offset, Y.Offset);
			Size = FVector2D(X.Size, Y.Size);
		}
		else
		{
			const AlignmentArrangeResult X = AlignChildHorizontal(AllottedAcross, float(Desired.X), S.GetPadding(), S.GetHorizontalAlignment());
			const AlignmentArrangeResult Y = AlignChildVertical(SlotAlong, float(Desired.Y), S.GetPadding(), S.GetVerticalAlignment());
			Offset = FVector2D(X.Offset, Position + Y.Offset);
			Size = FVector2D(X.Size, Y.Size);
		}
		// Vis was read once above and is passed along, so the filter sees the same value as the
		// layout.
		ArrangedChildren.AddWidget(Vis, FArrangedWidget(W, AllottedGeometry.MakeChild(Offset, Size)));
		// Advances by the whole slot even when the filter dropped the child, so the following
		// slots do not shift.
		Position += SlotAlong;
	}
}
