#pragma once
// Panels of the Slate module: scroll box, wrap box, grid, scale box, safe
// zone and widget switcher.

#include "Styling/SlateTypes.h"
#include "Widgets/Layout/SScrollBar.h"
#include "Widgets/SBoxWidgets.h"
#include "Widgets/SWidget.h"

#include <unordered_map>

/** Whether a scroll box may be pulled past its ends (by touch); the wheel and code always stop at them. */
enum class EAllowOverscroll : uint8
{
	Yes,
	No,
};

/**
 * Children in a line that scrolls; only the visible part is painted and hit. A scroll bar beside the
 * content shows how much is out of view and can be dragged. The scroll box takes part in navigation:
 * along its orientation it moves focus to the nearest focusable widget of its content in the
 * direction, even one scrolled out of view, and scrolls it in.
 */
class SScrollBox : public SPanel
{
public:
	using FSlot = FBasicLayoutSlot;

	SLATE_BEGIN_ARGS(SScrollBox)
		: _Style(&FScrollBoxStyle::GetDefault()), _ScrollBarStyle(&FScrollBarStyle::GetDefault()), _Orientation(Orient_Vertical),
		  _ScrollBarVisibility(EVisibility::Visible), _ScrollBarAlwaysVisible(false),
		  _ScrollBarThickness(FVector2D(FScrollBarStyle::GetDefault().Thickness)), _ScrollBarPadding(FMargin(2.f)),
		  _AllowOverscroll(EAllowOverscroll::Yes), _NavigationDestination(EDescendantScrollDestination::IntoView),
		  _NavigationScrollPadding(0.f), _ScrollWhenFocusChanges(EScrollWhenFocusChanges::NoScroll),
		  _ConsumeMouseWheel(EConsumeMouseWheel::WhenScrollingPossible), _IsFocusable(true)
	{
		_Clipping = EWidgetClipping::ClipToBounds;
	}
		SLATE_STYLE_ARGUMENT(FScrollBoxStyle, Style)
		SLATE_STYLE_ARGUMENT(FScrollBarStyle, ScrollBarStyle)
		SLATE_ARGUMENT(EOrientation, Orientation)
		SLATE_ARGUMENT(EVisibility, ScrollBarVisibility)
		SLATE_ARGUMENT(bool, ScrollBarAlwaysVisible)
		SLATE_ARGUMENT(FVector2D, ScrollBarThickness)
		SLATE_ARGUMENT(FMargin, ScrollBarPadding)
		SLATE_ARGUMENT(EAllowOverscroll, AllowOverscroll)
		SLATE_ARGUMENT(EDescendantScrollDestination, NavigationDestination)
		SLATE_ARGUMENT(float, NavigationScrollPadding)
		SLATE_ARGUMENT(EScrollWhenFocusChanges, ScrollWhenFocusChanges)
		SLATE_ARGUMENT(EConsumeMouseWheel, ConsumeMouseWheel)
		SLATE_ARGUMENT(bool, IsFocusable)
		SLATE_SLOT_ARGUMENT(FSlot, Slots)
	SLATE_END_ARGS()

	SScrollBox();
	static FSlot::FSlotArguments Slot() { return FSlot::FSlotArguments(); }
	void Construct(const FArguments& InArgs);
	FName GetType() const override { return FName("SScrollBox"); }
	/** The slots' widgets, then the scroll bar. */
	FChildren* GetChildren() override { return &AllChildren; }
	FSlot& AddSlot();
	void RemoveSlot(const TSharedRef<SWidget>& WidgetToRemove);
	void ClearChildren();
	int32 NumSlots() const { return Children.Num(); }
	const FSlot& GetSlot(int32 SlotIndex) const { return Children[SlotIndex]; }

	/** The offset shown now (during an animated scroll, where the animation is). */
	float GetScrollOffset() const { return ScrollOffset; }
	/** Clamped to 0..GetScrollOffsetOfEnd(); stops an animated scroll. */
	void SetScrollOffset(float NewScrollOffset);
	/** The largest offset: content length minus viewport length (0 when it fits); known after a layout. */
	float GetScrollOffsetOfEnd() const;
	float GetViewFraction() const;
	/** The offset as a fraction of the content length. */
	float GetViewOffsetFraction() const;
	void ScrollToStart() { SetScrollOffset(0.f); }
	void ScrollToEnd() { SetScrollOffset(GetScrollOffsetOfEnd()); }
	/**
	 * Scrolls so that a descendant is in view (IntoView: the least movement), with padding around it;
	 * animated, the offset eases there over the next frames, else it jumps at once.
	 */
	void ScrollDescendantIntoView(const TSharedPtr<SWidget>& WidgetToFind, bool InAnimateScroll = true,
		EDescendantScrollDestination InDestination = EDescendantScrollDestination::IntoView, float InScrollPadding = 0.f);
	/** An animated scroll is under way. */
	bool IsScrollAnimating() const { return AnimationTimer != nullptr; }
	EOrientation GetOrientation() const { return Orientation; }
	void SetOrientation(EOrientation InOrientation);

	void SetStyle(const FScrollBoxStyle* InStyle);
	void SetScrollBarStyle(const FScrollBarStyle* InBarStyle);
	void SetScrollBarVisibility(EVisibility InVisibility);
	void SetScrollBarAlwaysVisible(bool InAlwaysVisible);
	void SetScrollBarThickness(FVector2D InThickness);
	void SetScrollBarPadding(const FMargin& InPadding);
	/** Whether the scroll bar is on screen now (wanted, and the content longer than the view). */
	bool IsScrollBarVisible() const;
	const TSharedRef<SScrollBar>& GetScrollBar() const { return ScrollBar; }
	void SetAllowOverscroll(EAllowOverscroll NewAllowOverscroll) { AllowOverscroll = NewAllowOverscroll; }
	EAllowOverscroll GetAllowOverscroll() const { return AllowOverscroll; }
	void SetNavigationDestination(const EDescendantScrollDestination NewNavigationDestination) { NavigationDestination = NewNavigationDestination; }
	void SetNavigationScrollPadding(float InNavigationScrollPadding) { NavigationScrollPadding = InNavigationScrollPadding; }
	void SetScrollWhenFocusChanges(EScrollWhenFocusChanges NewScrollWhenFocusChanges) { ScrollWhenFocusChanges = NewScrollWhenFocusChanges; }
	EScrollWhenFocusChanges GetScrollWhenFocusChanges() const { return ScrollWhenFocusChanges; }
	void SetConsumeMouseWheel(EConsumeMouseWheel NewConsumeMouseWheel) { ConsumeMouseWheel = NewConsumeMouseWheel; }
	void SetIsFocusable(bool bInIsFocusable) { bIsFocusable = bInIsFocusable; }
	/** Wheel step in slate units. */
	float WheelScrollMultiplier = 60.f;
	/** How fast an animated scroll closes on its target (the share of the rest covered per second, as FMath::FInterpTo). */
	static constexpr float AnimatedScrollSpeed = 15.f;

	bool SupportsKeyboardFocus() const override { return bIsFocusable; }
	FReply OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FNavigationReply OnNavigation(const FGeometry& MyGeometry, const FNavigationEvent& InNavigationEvent) override;
	void OnFocusChanging(const TArray<TWeakPtr<SWidget>>& PreviousFocusPath, const TArray<TWeakPtr<SWidget>>& NewWidgetPath,
		const FFocusEvent& InFocusEvent) override;

	/** With the content clipped, the recorded arrangement holds only the rows in view; this one holds them all. */
	TSharedRef<const TArray<FArrangedWidget>> GetWholeArrangement(const FGeometry& AllottedGeometry, bool bVisibleOnly = true) const override;
	TOptional<FArrangedWidget> ArrangeChildLeftOutOfView(const FGeometry& AllottedGeometry, const SWidget& Child, bool bVisibleOnly = true) const override;

	// A walk over the content outward from one row, for the navigation search: rows in slot order along the
	// orientation, each placed at once without arranging the others.
	/** The walk is possible at this geometry: the rows are measured, in order along the axis, placed without rotation. */
	bool CanWalkContent(const FGeometry& AllottedGeometry) const;
	int32 NumContentSlots() const { return Children.Num(); }
	/** The slot holding this widget; INDEX_NONE when none does. */
	int32 FindContentSlot(const SWidget& Child) const;
	/** The row of a slot as arranged at this geometry; unset when collapsed or, with bVisibleOnly, not visible. */
	TOptional<FArrangedWidget> ArrangeContentSlot(const FGeometry& AllottedGeometry, int32 SlotIndex, bool bVisibleOnly = true) const;
	/** Where a slot's stretch starts and ends along the orientation, in window space. */
	void GetContentSlotSpan(const FGeometry& AllottedGeometry, int32 SlotIndex, double& OutStart, double& OutEnd) const;
	/**
	 * How far before its stretch's start and past its end the subtree of any row that moves with its slot reaches, in
	 * window space (rows drawn elsewhere by a transform of their own, or padded outward, are left out: see IsContentSlotIrregular).
	 */
	void GetContentReach(const FGeometry& AllottedGeometry, double& OutBefore, double& OutAfter) const;
	/** A row that may lie outside its slot's stretch (a render transform, a culling extension, a negative padding). */
	bool IsContentSlotIrregular(int32 SlotIndex) const;
	/** Those rows, in slot order. */
	const TArray<int32>& GetIrregularContentSlots() const
	{
		UpdateSlotSummaries();
		return IrregularSlots;
	}
	/** The scroll bar as arranged at this geometry, when it shows. */
	TOptional<FArrangedWidget> ArrangeScrollBar(const FGeometry& AllottedGeometry) const;

protected:
	FVector2D ComputeDesiredSize(float) const override;
	void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;
	void PrepassChildren(float InLayoutScaleMultiplier) override;
	void OnLayoutMarked(const SWidget* ViaChild) override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	/** The slots, then the scroll bar, as the tree walks see them. */
	class FScrollBoxChildren : public FChildren
	{
	public:
		FScrollBoxChildren(SScrollBox* InOwner) : FChildren(InOwner), Box(*InOwner) {}
		int32 Num() const override { return Box.Children.Num() + 1; }
		TSharedRef<SWidget> GetChildAt(int32 Index) const override;

	private:
		SScrollBox& Box;
	};

	/** Where the content and the bar go in an allotted size, and whether the bar shows there. */
	struct FScrollLayout
	{
		FVector2D ContentSize;
		FVector2D BarOffset;
		FVector2D BarSize;
		bool bBarShown = false;
	};
	FScrollLayout ComputeLayout(const FVector2D& AllottedSize) const;
	/** The content's length along the orientation, from the children's desired sizes. */
	float ContentLengthFromDesired() const;
	void ArrangeContent(const FGeometry& Geometry, const FVector2D& Area, float Offset, FArrangedChildren& ArrangedChildren) const;
	/** Places one slot's widget whose stretch starts at Start (from the content's start) with the content scrolled by Offset. */
	void ArrangeSlot(const FGeometry& Geometry, const FVector2D& Area, float Offset, int32 SlotIndex, double Start, FArrangedChildren& ArrangedChildren) const;
	/** The whole content and the bar, as arranged before rows out of view were left out. */
	void ArrangeWhole(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const;
	/** Whether an arrangement at this size keeps only the rows in view: the content is measured and cut to the view. */
	bool ArrangesOnlyInView(const FVector2D& AllottedSize) const;
	/** The measure of the slots is current: every slot measured since the last change, none marked since. */
	bool AreSlotsMeasured() const;
	void MeasureSlot(int32 SlotIndex) const;
	void RemeasureAllSlots() const;
	/** The irregular slots and the widest row, once a row's measure changed them. */
	void UpdateSlotSummaries() const;
	void UpdateContentReach(const FGeometry& AllottedGeometry) const;
	TSharedRef<SScrollBox> SharedThisBox();
	/** Scrolls a stretch of the content (from its start, along the orientation) into view. */
	void ScrollRangeIntoView(float RangeStart, float RangeEnd, bool InAnimateScroll, EDescendantScrollDestination Destination, float Padding);
	void StartScrollAnimation(float TargetOffset);
	void StopScrollAnimation();
	EActiveTimerReturnType AnimateScroll(double InCurrentTime, float InDeltaTime);
	void HandleUserScrolled(float ScrollOffsetFraction);

	TPanelChildren<FSlot> Children{this};
	FScrollBoxChildren AllChildren{this};
	TSharedRef<SScrollBar> ScrollBar;
	FScrollBoxStyle Style;
	EOrientation Orientation = Orient_Vertical;
	EVisibility ScrollBarVisibility = EVisibility::Visible;
	FMargin ScrollBarPadding = FMargin(2.f);
	EAllowOverscroll AllowOverscroll = EAllowOverscroll::Yes;
	EDescendantScrollDestination NavigationDestination = EDescendantScrollDestination::IntoView;
	float NavigationScrollPadding = 0.f;
	EScrollWhenFocusChanges ScrollWhenFocusChanges = EScrollWhenFocusChanges::NoScroll;
	EConsumeMouseWheel ConsumeMouseWheel = EConsumeMouseWheel::WhenScrollingPossible;
	bool bIsFocusable = true;
	float ScrollOffset = 0.f;
	float DesiredScrollOffset = 0.f;
	TSharedPtr<FActiveTimerHandle> AnimationTimer;
	mutable float ContentLength = 0.f;
	mutable float ViewportLength = 0.f;
	mutable FVector2D LastContentSize = FVector2D::ZeroVector;

	/**
	 * What each slot takes along and across the orientation (desired size and padding; nothing when collapsed),
	 * kept from the prepass so that a change in one row measures that row, not the list.
	 */
	struct FSlotMeasure
	{
		double Along = 0.0;
		double Across = 0.0;
		bool bIrregular = false;
		/** How far the row's subtree reaches before its stretch and past it, in local units; unset until looked at. */
		TOptional<std::pair<double, double>> Reach;
	};
	mutable TArray<FSlotMeasure> SlotMeasures;
	/** Where each slot's stretch starts along the orientation; one more entry, the content's length. */
	mutable TArray<double> SlotStarts;
	mutable std::unordered_map<const SWidget*, int32> SlotOfWidget;
	mutable TArray<int32> IrregularSlots;
	mutable double MaxAcross = 0.0;
	mutable double ReachBefore = 0.0;
	mutable double ReachAfter = 0.0;
	mutable bool bIrregularStale = true;
	mutable bool bAcrossStale = false;
	/** Rows whose reach is to be taken before the box's reach is used. */
	mutable TArray<int32> RowsWithoutReach;
	/** The geometry (content size and scale) the reaches were taken at. */
	mutable FVector2D ReachArea = FVector2D::ZeroVector;
	mutable double ReachScale = 0.0;
	mutable bool bSlotsStale = true;
	mutable float SlotsLayoutScale = -1.f;
	mutable uint64 SlotsEpoch = 0;
	/** Rows marked since their last measure. */
	mutable TArray<const SWidget*> MarkedRows;
	/** Set while the offset alone changes: the rows keep their measure. */
	bool bMovingOffset = false;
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

	SLATE_BEGIN_ARGS(SWrapBox) : _PreferredSize(100.f), _InnerSlotPadding(FVector2D::ZeroVector), _UseAllottedSize(false), _HAlign(HAlign_Left) {}
		SLATE_ATTRIBUTE(float, PreferredSize)
		SLATE_ARGUMENT(FVector2D, InnerSlotPadding)
		SLATE_ARGUMENT(bool, UseAllottedSize)
		/** Where each line sits in the allotted width: Left (and Fill), Center or Right. */
		SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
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
	void SetHorizontalAlignment(EHorizontalAlignment InHAlign);

protected:
	FVector2D ComputeDesiredSize(float) const override;
	void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	/** Child rectangles for a wrap width, each line aligned within AlignWidth (0: not aligned). */
	TArray<FSlateRect> LayoutSlots(float Width, float AlignWidth = 0.f) const;
	/** The width the last measure wrapped at. */
	mutable float MeasuredWidth = -1.f;
	TPanelChildren<FSlot> Children{this};
	float PreferredSize = 100.f;
	FVector2D InnerSlotPadding = FVector2D::ZeroVector;
	bool bUseAllottedSize = false;
	EHorizontalAlignment HAlign = HAlign_Left;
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
	/** The scale every safe zone applies to the platform's margins (`SafeZone.Scale`); none while it was never set. */
	static TOptional<float> GetGlobalSafeZoneScale();

protected:
	FVector2D ComputeDesiredSize(float) const override;
	void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

private:
	FMargin PaddingFor(const FVector2D& AreaSize) const;
	/** The ratios are console variables, which tell no widget of a change: read once a frame. */
	EActiveTimerReturnType PollSafeZoneRatios(double InCurrentTime, float InDeltaTime);
	bool bPadLeft = true, bPadRight = true, bPadTop = true, bPadBottom = true;
	FMargin LastRatios;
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
