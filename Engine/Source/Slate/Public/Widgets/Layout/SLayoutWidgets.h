#pragma once
// Panels of the Slate module: scroll box, wrap box, grid, scale box, safe
// zone and widget switcher.

#include "Widgets/SBoxWidgets.h"
#include "Widgets/SWidget.h"

/** Children in a line that scrolls; only the visible part is painted and hit. */
class SScrollBox : public SPanel
{
public:
	using FSlot = FBasicLayoutSlot;

	SLATE_BEGIN_ARGS(SScrollBox) : _Orientation(Orient_Vertical) { _Clipping = EWidgetClipping::ClipToBounds; }
		SLATE_ARGUMENT(EOrientation, Orientation)
		SLATE_SLOT_ARGUMENT(FSlot, Slots)
	SLATE_END_ARGS()

	static FSlot::FSlotArguments Slot() { return FSlot::FSlotArguments(); }
	void Construct(const FArguments& InArgs);
	FName GetType() const override { return FName("SScrollBox"); }
	FChildren* GetChildren() override { return &Children; }
	FSlot& AddSlot();
	void RemoveSlot(const TSharedRef<SWidget>& WidgetToRemove);
	void ClearChildren();
	int32 NumSlots() const { return Children.Num(); }

	float GetScrollOffset() const { return ScrollOffset; }
	/** Clamped to 0..GetScrollOffsetOfEnd(). */
	void SetScrollOffset(float NewScrollOffset);
	/** The largest offset: content length minus viewport length (0 when it fits); known after a layout. */
	float GetScrollOffsetOfEnd() const;
	float GetViewFraction() const;
	void ScrollToStart() { SetScrollOffset(0.f); }
	void ScrollToEnd() { SetScrollOffset(GetScrollOffsetOfEnd()); }
	/** Scrolls so that a descendant is in view (IntoView: the least movement), with padding around it. */
	void ScrollDescendantIntoView(const TSharedPtr<SWidget>& WidgetToFind, bool InAnimateScroll = false,
		EDescendantScrollDestination InDestination = EDescendantScrollDestination::IntoView, float InScrollPadding = 0.f);
	EOrientation GetOrientation() const { return Orientation; }
	void SetOrientation(EOrientation InOrientation);
	/** Wheel step in slate units. */
	float WheelScrollMultiplier = 60.f;

	FReply OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;

protected:
	FVector2D ComputeDesiredSize(float) const override;
	void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

private:
	FVector2D PersistentAreaForScroll() const;
	TPanelChildren<FSlot> Children{this};
	EOrientation Orientation = Orient_Vertical;
	float ScrollOffset = 0.f;
	mutable float ContentLength = 0.f;
	mutable float ViewportLength = 0.f;
};

/** Children left to right, wrapping to a new line at the width. */
class SWrapBox : public SPanel
{
public:
	class FSlot : public FSlotBase, public TSlotSetters<FSlot, FSlot>
	{
	public:
		template <class Derived, class SlotType>
		class TWrapSetters : public TSlotSetters<Derived, SlotType>
		{
		public:
			/** Fill the rest of the line when the child is last on it. */
			Derived& FillEmptySpace(bool In) { this->Slot().bFillEmptySpace = In; return this->Me(); }
			Derived& ForceNewLine(bool In) { this->Slot().bForceNewLine = In; return this->Me(); }
		};
		using FSlotArguments = TSlotArguments<FSlot, TWrapSetters>;
		FSlot& GetSlotRef() { return *this; }
		using TSlotSetters<FSlot, FSlot>::operator[];
		using TSlotSetters<FSlot, FSlot>::Padding;
		bool bFillEmptySpace = false;
		bool bForceNewLine = false;
	};

	SLATE_BEGIN_ARGS(SWrapBox) : _PreferredSize(100.f), _InnerSlotPadding(FVector2D::ZeroVector), _UseAllottedSize(false) {}
		SLATE_ATTRIBUTE(float, PreferredSize)
		SLATE_ARGUMENT(FVector2D, InnerSlotPadding)
		SLATE_ARGUMENT(bool, UseAllottedSize)
		SLATE_SLOT_ARGUMENT(FSlot, Slots)
	SLATE_END_ARGS()

	static FSlot::FSlotArguments Slot() { return FSlot::FSlotArguments(); }
	void Construct(const FArguments& InArgs);
	FName GetType() const override { return FName("SWrapBox"); }
	FChildren* GetChildren() override { return &Children; }
	FSlot& AddSlot();
	int32 RemoveSlot(const TSharedRef<SWidget>& SlotWidget);
	void ClearChildren();
	void SetInnerSlotPadding(const FVector2D& In);
	void SetWrapSize(float InWrapSize);
	void SetUseAllottedSize(bool bIn);

protected:
	FVector2D ComputeDesiredSize(float) const override;
	void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

private:
	/** Child rectangles for a wrap width. */
	TArray<FSlateRect> LayoutSlots(float Width) const;
	TPanelChildren<FSlot> Children{this};
	float PreferredSize = 100.f;
	FVector2D InnerSlotPadding = FVector2D::ZeroVector;
	bool bUseAllottedSize = false;
};

/** Children in cells by column and row, spans allowed; columns and rows can be given fill weights. */
class SGridPanel : public SPanel
{
public:
	class FSlot : public FSlotBase, public TSlotSetters<FSlot, FSlot>
	{
	public:
		template <class Derived, class SlotType>
		class TGridSetters : public TSlotSetters<Derived, SlotType>
		{
		public:
			Derived& ColumnSpan(int32 In) { this->Slot().ColumnSpanValue = FMath::Max(1, In); return this->Me(); }
			Derived& RowSpan(int32 In) { this->Slot().RowSpanValue = FMath::Max(1, In); return this->Me(); }
			Derived& Layer(int32 In) { this->Slot().LayerValue = In; return this->Me(); }
		};
		using FSlotArguments = TSlotArguments<FSlot, TGridSetters>;
		FSlot& GetSlotRef() { return *this; }
		using TSlotSetters<FSlot, FSlot>::operator[];
		using TSlotSetters<FSlot, FSlot>::Padding;
		int32 Column = 0;
		int32 Row = 0;
		int32 ColumnSpanValue = 1;
		int32 RowSpanValue = 1;
		int32 LayerValue = 0;
	};

	SLATE_BEGIN_ARGS(SGridPanel) {}
		SLATE_SLOT_ARGUMENT(FSlot, Slots)
	SLATE_END_ARGS()

	static FSlot::FSlotArguments Slot(int32 Column, int32 Row)
	{
		FSlot::FSlotArguments A;
		A.GetSlotRef().Column = FMath::Max(0, Column);
		A.GetSlotRef().Row = FMath::Max(0, Row);
		return A;
	}
	void Construct(const FArguments& InArgs);
	FName GetType() const override { return FName("SGridPanel"); }
	FChildren* GetChildren() override { return &Children; }
	FSlot& AddSlot(int32 Column, int32 Row);
	int32 RemoveSlot(const TSharedRef<SWidget>& SlotWidget);
	void ClearChildren();
	/** A fill weight for a column or row; 0 (the default) sizes it to its content. */
	void SetColumnFill(int32 ColumnId, float Coefficient);
	void SetRowFill(int32 RowId, float Coefficient);

protected:
	FVector2D ComputeDesiredSize(float) const override;
	void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

private:
	void ComputeSizes(TArray<float>& Columns, TArray<float>& Rows) const;
	TPanelChildren<FSlot> Children{this};
	TArray<float> ColumnFill;
	TArray<float> RowFill;
};

/** Scales its content to fit (or fill) its area, keeping the aspect ratio. */
class SScaleBox : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SScaleBox)
		: _HAlign(HAlign_Center), _VAlign(VAlign_Center), _Stretch(EStretch::ScaleToFit), _StretchDirection(EStretchDirection::Both),
		  _UserSpecifiedScale(1.f)
	{
	}
		SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
		SLATE_ARGUMENT(EVerticalAlignment, VAlign)
		SLATE_ARGUMENT(EStretch, Stretch)
		SLATE_ARGUMENT(EStretchDirection, StretchDirection)
		SLATE_ARGUMENT(float, UserSpecifiedScale)
		SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);
	FName GetType() const override { return FName("SScaleBox"); }
	void SetContent(const TSharedRef<SWidget>& InContent) { ChildSlot.AttachWidget(InContent); }
	void SetStretch(EStretch InStretch);
	void SetStretchDirection(EStretchDirection InDirection);
	void SetUserSpecifiedScale(float InScale);
	/** The scale the content got for an area. */
	float ComputeContentScale(const FVector2D& AreaSize) const;

protected:
	FVector2D ComputeDesiredSize(float) const override;
	void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

private:
	EStretch Stretch = EStretch::ScaleToFit;
	EStretchDirection StretchDirection = EStretchDirection::Both;
	float UserSpecifiedScale = 1.f;
};

/** Pads its content by the display's safe-zone ratios (the SafeZone.* variables set them on this layer). */
class SSafeZone : public SBox
{
public:
	SLATE_BEGIN_ARGS(SSafeZone) : _PadLeft(true), _PadRight(true), _PadTop(true), _PadBottom(true) {}
		SLATE_ARGUMENT(bool, PadLeft)
		SLATE_ARGUMENT(bool, PadRight)
		SLATE_ARGUMENT(bool, PadTop)
		SLATE_ARGUMENT(bool, PadBottom)
		SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);
	FName GetType() const override { return FName("SSafeZone"); }
	void SetSidesToPad(bool InLeft, bool InRight, bool InTop, bool InBottom);
	/** The ratios of the screen kept clear on each side (0..0.5). */
	static FMargin GetSafeZoneRatios();

protected:
	FVector2D ComputeDesiredSize(float) const override;
	void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

private:
	FMargin PaddingFor(const FVector2D& AreaSize) const;
	bool bPadLeft = true, bPadRight = true, bPadTop = true, bPadBottom = true;
};

/** Shows one of its children; the others take no space and get no input. */
class SWidgetSwitcher : public SPanel
{
public:
	using FSlot = FBasicLayoutSlot;

	SLATE_BEGIN_ARGS(SWidgetSwitcher) : _WidgetIndex(0) {}
		SLATE_ARGUMENT(int32, WidgetIndex)
		SLATE_SLOT_ARGUMENT(FSlot, Slots)
	SLATE_END_ARGS()

	static FSlot::FSlotArguments Slot() { return FSlot::FSlotArguments(); }
	void Construct(const FArguments& InArgs);
	FName GetType() const override { return FName("SWidgetSwitcher"); }
	FChildren* GetChildren() override { return &Children; }
	FSlot& AddSlot(int32 SlotIndex = INDEX_NONE);
	int32 RemoveSlot(const TSharedRef<SWidget>& WidgetToRemove);
	int32 GetNumWidgets() const { return Children.Num(); }
	int32 GetActiveWidgetIndex() const { return WidgetIndex; }
	/** Out of range shows nothing. */
	void SetActiveWidgetIndex(int32 Index);
	void SetActiveWidget(const TSharedRef<SWidget>& Widget);
	TSharedPtr<SWidget> GetActiveWidget() const;
	TSharedPtr<SWidget> GetWidget(int32 SlotIndex) const;

protected:
	FVector2D ComputeDesiredSize(float) const override;
	void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

private:
	TPanelChildren<FSlot> Children{this};
	int32 WidgetIndex = 0;
};
