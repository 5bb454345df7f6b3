#pragma once
// Children stacked on top of each other, each in the whole area with its own
// padding and alignment; later slots (or higher Z order) draw above and are
// hit first.

#include "Widgets/SWidget.h"

class SOverlay : public SPanel
{
public:
	class FOverlaySlot : public FSlotBase, public TSlotSetters<FOverlaySlot, FOverlaySlot>
	{
	public:
		using FSlotArguments = TSlotArguments<FOverlaySlot, TSlotSetters>;
		FOverlaySlot& GetSlotRef() { return *this; }
		using TSlotSetters<FOverlaySlot, FOverlaySlot>::operator[];
		using TSlotSetters<FOverlaySlot, FOverlaySlot>::Padding;
		int32 GetZOrder() const { return ZOrder; }
		int32 ZOrder = 0;
	};

	SLATE_BEGIN_ARGS(SOverlay) {}
		SLATE_SLOT_ARGUMENT(FOverlaySlot, Slots)
	SLATE_END_ARGS()

	static FOverlaySlot::FSlotArguments Slot() { return FOverlaySlot::FSlotArguments(); }
	void Construct(const FArguments& InArgs);
	FName GetType() const override { return FName("SOverlay"); }
	FChildren* GetChildren() override { return &Children; }

	/** Adds a slot; with a Z order it goes after every slot of a lower or equal Z order. */
	FOverlaySlot& AddSlot(int32 ZOrder = INDEX_NONE);
	bool RemoveSlot(const TSharedRef<SWidget>& Widget);
	void RemoveSlot(int32 ZOrder);
	void ClearChildren();
	int32 GetNumWidgets() const { return Children.Num(); }
	FOverlaySlot& GetSlot(int32 Index) { return Children[Index]; }

protected:
	FVector2D ComputeDesiredSize(float) const override;
	void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	TPanelChildren<FOverlaySlot> Children{this};
};
