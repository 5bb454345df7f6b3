#pragma once
// Placing one child in a slot: padding first, then the alignment on each axis.

#include "CoreMinimal.h"
#include "Layout/Children.h"

struct AlignmentArrangeResult
{
	AlignmentArrangeResult(float InOffset, float InSize) : Offset(InOffset), Size(InSize) {}
	float Offset;
	float Size;
};

/** Fill takes what is left after padding; the others keep the desired size, never more than what is left. */
AlignmentArrangeResult AlignChildHorizontal(float AllottedSize, float ChildDesiredSize, const FMargin& Padding,
	EHorizontalAlignment Alignment, bool bClampToParent = true);
AlignmentArrangeResult AlignChildVertical(float AllottedSize, float ChildDesiredSize, const FMargin& Padding,
	EVerticalAlignment Alignment, bool bClampToParent = true);

/** Arranges a single slot's child in the whole of AllottedGeometry. */
void ArrangeSingleChild(const FGeometry& AllottedGeometry, class FArrangedChildren& ArrangedChildren, const FSlotBase& ChildSlot,
	const FVector2D& ContentScale = FVector2D::UnitVector);
