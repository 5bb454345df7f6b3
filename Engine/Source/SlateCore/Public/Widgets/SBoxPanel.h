#pragma once
// Horizontal and vertical boxes. Each slot is Auto (its desired size), Fill
// (a share of what the Auto slots leave, by weight), StretchContent (its
// desired size, growing into room that is left and shrinking when the box
// is too small, by its grow and shrink values) or has a max size.

#include "Widgets/SWidget.h"

enum class ESizeRule : uint8
{
	Auto,
	Stretch,
	StretchContent,
};

class SBoxPanel : public SPanel
{
public:
	class FSlot;
	template <class Derived, class SlotType>
	class TBoxSlotSetters : public TSlotSetters<Derived, SlotType>
	{
	public:
		Derived& AutoWidth() { return Rule(ESizeRule::Auto, 1.f); }
		Derived& AutoHeight() { return Rule(ESizeRule::Auto, 1.f); }
		Derived& AutoSize() { return Rule(ESizeRule::Auto, 1.f); }
		Derived& FillWidth(float Weight) { return Rule(ESizeRule::Stretch, Weight); }
		Derived& FillHeight(float Weight) { return Rule(ESizeRule::Stretch, Weight); }
		Derived& FillSize(float Weight) { return Rule(ESizeRule::Stretch, Weight); }
		Derived& MaxWidth(float InMax) { this->Slot().SetMaxSize(InMax); return this->Me(); }
		Derived& MaxHeight(float InMax) { this->Slot().SetMaxSize(InMax); return this->Me(); }

	private:
		Derived& Rule(ESizeRule InRule, float InValue)
		{
			this->Slot().SetSizeRule(InRule, InValue);
			return this->Me();
		}
	};

	class FSlot : public FSlotBase, public TBoxSlotSetters<FSlot, FSlot>
	{
	public:
		using FSlotArguments = TSlotArguments<FSlot, TBoxSlotSetters>;
		FSlot& GetSlotRef() { return *this; }
		using TSlotSetters<FSlot, FSlot>::operator[];
		using TSlotSetters<FSlot, FSlot>::Padding;

		ESizeRule GetSizeRule() const { return SizeRule; }
		float GetSizeValue() const { return SizeValue; }
		float GetMaxSize() const { return MaxSize; }
		void SetSizeRule(ESizeRule InRule, float InValue = 1.f);
		void SetAutoWidth() { SetSizeRule(ESizeRule::Auto); }
		void SetAutoHeight() { SetSizeRule(ESizeRule::Auto); }
		void SetFillWidth(float W) { SetSizeRule(ESizeRule::Stretch, W); }
		void SetFillHeight(float H) { SetSizeRule(ESizeRule::Stretch, H); }
		void SetMaxSize(float InMax);
		/** StretchContent with the grow and shrink values (each at least 0). */
		void SetSizeToContent(float InGrow, float InShrink);
		float GetGrowValue() const { return GrowValue; }
		float GetShrinkValue() const { return ShrinkValue; }

	private:
		ESizeRule SizeRule = ESizeRule::Stretch;
		float SizeValue = 1.f;
		float MaxSize = 0.f;
		float GrowValue = 0.f;
		float ShrinkValue = 1.f;
	};

	FChildren* GetChildren() override { return &Children; }
	int32 NumSlots() const { return Children.Num(); }
	FSlot& GetSlot(int32 Index) { return Children[Index]; }
	/** Appends a slot (Auto/Fill rules as the slot says) and gives it back for setting up. */
	FSlot& AddSlot();
	FSlot& InsertSlot(int32 Index);
	/** Removes the slot holding the widget; its index, or INDEX_NONE when no slot holds it. */
	int32 RemoveSlot(const TSharedRef<SWidget>& SlotWidget);
	void ClearChildren();
	EOrientation GetOrientation() const { return Orientation; }

protected:
	explicit SBoxPanel(EOrientation InOrientation) : Orientation(InOrientation) {}
	FVector2D ComputeDesiredSize(float) const override;
	void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;
	void AddSlots(TArray<TUniquePtr<FSlot>>& Slots);

	TPanelChildren<FSlot> Children{this};
	EOrientation Orientation;
};

class SHorizontalBox : public SBoxPanel
{
public:
	SLATE_BEGIN_ARGS(SHorizontalBox) {}
		SLATE_SLOT_ARGUMENT(SBoxPanel::FSlot, Slots)
	SLATE_END_ARGS()

	SHorizontalBox() : SBoxPanel(Orient_Horizontal) {}
	static FSlot::FSlotArguments Slot() { return FSlot::FSlotArguments(); }
	void Construct(const FArguments& InArgs);
	FName GetType() const override { return FName("SHorizontalBox"); }
};

class SVerticalBox : public SBoxPanel
{
public:
	SLATE_BEGIN_ARGS(SVerticalBox) {}
		SLATE_SLOT_ARGUMENT(SBoxPanel::FSlot, Slots)
	SLATE_END_ARGS()

	SVerticalBox() : SBoxPanel(Orient_Vertical) {}
	static FSlot::FSlotArguments Slot() { return FSlot::FSlotArguments(); }
	void Construct(const FArguments& InArgs);
	FName GetType() const override { return FName("SVerticalBox"); }
};
