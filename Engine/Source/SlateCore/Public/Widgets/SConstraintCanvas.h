/*
 * Declares a panel that keeps placement data in a slot for each child. Slots are described up
 * front through Slot() and its chained setters, or added later with AddSlot and adjusted through
 * the Set methods. Layout reaches the children through GetChildren and the two protected
 * overrides. An arrangement is recorded and reused until the widget is marked, so a placement
 * change shows only after a layout invalidation.
 */
#pragma once
// Children placed by anchors (fractions of the canvas), offsets and an
// alignment pivot, as UMG's canvas panel does.

#include "Widgets/SWidget.h"

struct FAnchors
{
	FAnchors() = default;
	FAnchors(float UnifiedX, float UnifiedY) : Minimum(UnifiedX, UnifiedY), Maximum(UnifiedX, UnifiedY) {}
	FAnchors(float MinX, float MinY, float MaxX, float MaxY) : Minimum(MinX, MinY), Maximum(MaxX, MaxY) {}
	// Exact comparison, decided per axis: FAnchors(0, 0, 1, 0) stretches horizontally (0 != 1) but
	// not vertically (0 == 0), while the two-value constructor never stretches.
	bool IsStretchedHorizontal() const { return Minimum.X != Maximum.X; }
	bool IsStretchedVertical() const { return Minimum.Y != Maximum.Y; }
	bool operator==(const FAnchors& O) const { return Minimum == O.Minimum && Maximum == O.Maximum; }
	FVector2D Minimum = FVector2D::ZeroVector;
	FVector2D Maximum = FVector2D::ZeroVector;
};

class SConstraintCanvas : public SPanel
{
public:
	class FSlot : public FSlotBase, public TSlotSetters<FSlot, FSlot>
	{
	public:
		// These write the slot's fields directly and invalidate nothing, unlike a change that must
		// reach an already recorded arrangement.
		template <class Derived, class SlotType>
		class TCanvasSetters : public TSlotSetters<Derived, SlotType>
		{
		public:
			/** Anchored: left, top, right, bottom; stretched axes use them as margins, others as position and size. */
			Derived& Offset(const FMargin& In) { this->Slot().Offsets = In; return this->Me(); }
			Derived& Anchors(const FAnchors& In) { this->Slot().AnchorsValue = In; return this->Me(); }
			Derived& Alignment(const FVector2D& In) { this->Slot().AlignmentValue = In; return this->Me(); }
			Derived& AutoSize(bool In) { this->Slot().bAutoSize = In; return this->Me(); }
			Derived& ZOrder(float In) { this->Slot().ZOrderValue = In; return this->Me(); }
		};
		using FSlotArguments = TSlotArguments<FSlot, TCanvasSetters>;
		FSlot& GetSlotRef() { return *this; }
		using TSlotSetters<FSlot, FSlot>::operator[];

		void SetOffset(const FMargin& In);
		void SetAnchors(const FAnchors& In);
		void SetAlignment(const FVector2D& In);
		void SetAutoSize(bool In);
		void SetZOrder(float In);

		// With the default point anchors these mean position (0, 0) and size 100 by 30; on a
		// stretched axis the 100 or 30 becomes the right or bottom margin instead.
		FMargin Offsets = FMargin(0.f, 0.f, 100.f, 30.f);
		FAnchors AnchorsValue;
		FVector2D AlignmentValue = FVector2D::ZeroVector;
		bool bAutoSize = false;
		float ZOrderValue = 0.f;
	};

	SLATE_BEGIN_ARGS(SConstraintCanvas) {}
		SLATE_SLOT_ARGUMENT(FSlot, Slots)
	SLATE_END_ARGS()

	static FSlot::FSlotArguments Slot() { return FSlot::FSlotArguments(); }
	void Construct(const FArguments& InArgs);
	FName GetType() const override { return FName("SConstraintCanvas"); }
	FChildren* GetChildren() override { return &Children; }
	FSlot& AddSlot();
	// Index must lie in 0 to NumSlots() - 1; nothing is checked here.
	FSlot& GetSlot(int32 Index) { return Children[Index]; }
	int32 NumSlots() const { return Children.Num(); }
	int32 RemoveSlot(const TSharedRef<SWidget>& SlotWidget);
	// Invalidates even when there was nothing to remove, unlike SPanel's ClearChildSlots.
	void ClearChildren() { Children.Empty(); Invalidate(EInvalidateWidgetReason::Layout); }

protected:
	FVector2D ComputeDesiredSize(float) const override;
	void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

private:
	TPanelChildren<FSlot> Children{this};
};
