/*
 * Pairs panel objects, which store the editable properties, with the Slate panels they hold while
 * built. A child passed to AddChild gets a slot of the class named by GetSlotClass. RebuildWidget
 * makes the Slate panel, and OnSlotAdded and OnSlotRemoved carry later changes of the children to
 * it. Slots share the layout of UPaddedPanelSlot, and those with more layout of their own override
 * SynchronizeSlot. The stored properties outlive the Slate side, so a setter has to update the
 * stored value as well as the live widget, or the next rebuild brings the old value back.
 */
#pragma once
// The UMG panels the menus use and their slots: border, size box, overlay,
// horizontal and vertical boxes, scroll box, wrap box, grid and safe zone.
// The engine's per-class headers include this one.

#include "Components/PanelWidget.h"
#include "Components/SlotBase.h"
#include "Styling/SlateBrush.h"
#include "Styling/SlateTypes.h"
#include "Types/SlateEnums.h"
#include "Panels.generated.h"

// Forward declarations are enough here, since the classes below name these types just as arguments
// of shared pointers and references. Code that creates or calls the Slate widgets needs their full
// headers.
class SBorder;
class SBox;
class SBoxPanel;
class SGridPanel;
class SOverlay;
class SSafeZone;
class SScrollBox;
class SWrapBox;

// --- Border ---

UCLASS()
class UBorderSlot : public UPaddedPanelSlot
{
	GENERATED_BODY()
};

// Draws a background behind one child. As a content widget it is full with a single child, so
// AddChild returns null for a second one until the first is removed.
UCLASS()
class UBorder : public UContentWidget
{
	GENERATED_BODY()

public:
	// Tints the child, while BrushColor tints the background alone.
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FLinearColor ContentColorAndOpacity = FLinearColor::White;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FLinearColor BrushColor = FLinearColor::White;
	// The two-value margin is horizontal, then vertical: 4 at the left and right, 2 at the top and
	// bottom. The defaults thus add 8 to the width and 4 to the height.
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FMargin Padding = FMargin(4.f, 2.f);
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	EHorizontalAlignment HorizontalAlignment = HAlign_Fill;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	EVerticalAlignment VerticalAlignment = VAlign_Fill;
	/** The background (a plain value: brushes are not reflected on this layer). */
	FSlateBrush Background;

	UFUNCTION(BlueprintCallable)
	void SetContentColorAndOpacity(FLinearColor InContentColorAndOpacity);
	UFUNCTION(BlueprintCallable)
	void SetBrushColor(FLinearColor InBrushColor);
	UFUNCTION(BlueprintCallable)
	void SetPadding(FMargin InPadding);
	UFUNCTION(BlueprintCallable)
	void SetHorizontalAlignment(EHorizontalAlignment InHorizontalAlignment);
	UFUNCTION(BlueprintCallable)
	void SetVerticalAlignment(EVerticalAlignment InVerticalAlignment);
	// Has no UFUNCTION mark, because the brush type is not reflected; it can be called from C++
	// but not from Blueprint.
	void SetBrush(const FSlateBrush& InBrush);
	void SynchronizeProperties() override;
	void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
	TSharedRef<SWidget> RebuildWidget() override;
	// AddChild makes its new slot from this class, so it must stay the slot type that the panel's
	// own code expects to find in Slots.
	UClass* GetSlotClass() const override;
	// Serves children added while the Slate border exists. Children added earlier reach Slate
	// through RebuildWidget, so both paths must leave a slot with the same layout.
	void OnSlotAdded(UPanelSlot* InSlot) override;
	void OnSlotRemoved(UPanelSlot* InSlot) override;

	// Null before RebuildWidget and again after the Slate resources are released, so setters have
	// to check it before they touch the live border.
	TSharedPtr<SBorder> MyBorder;
};

// --- Size box ---

UCLASS()
class USizeBoxSlot : public UPaddedPanelSlot
{
	GENERATED_BODY()
};

// Fixes or bounds the size asked for by one child. Each limit is a value with a bOverride_ flag,
// and the value counts only while its flag is on.
UCLASS()
class USizeBox : public UContentWidget
{
	GENERATED_BODY()

public:
	// With its flag on, a value of 200 makes the box ask for a width of 200 whatever the child
	// wants. With the flag off, the child's desired width is used, subject to the minimum and
	// maximum.
	UPROPERTY(EditAnywhere, BlueprintReadOnly) float WidthOverride = 0.f;
	UPROPERTY(EditAnywhere, BlueprintReadOnly) float HeightOverride = 0.f;
	// Bounds the child's wish when the width is not overridden: with a minimum of 100 and a
	// maximum of 300, a child wanting 50 gives 100 and one wanting 400 gives 300.
	UPROPERTY(EditAnywhere, BlueprintReadOnly) float MinDesiredWidth = 0.f;
	UPROPERTY(EditAnywhere, BlueprintReadOnly) float MinDesiredHeight = 0.f;
	UPROPERTY(EditAnywhere, BlueprintReadOnly) float MaxDesiredWidth = 0.f;
	UPROPERTY(EditAnywhere, BlueprintReadOnly) float MaxDesiredHeight = 0.f;
	// A ratio is width over height, so 1 is a square and 2 would be 200 by 100. The default of 1
	// does not force a square, because the flag starts off.
	UPROPERTY(EditAnywhere, BlueprintReadOnly) float MinAspectRatio = 1.f;
	UPROPERTY(EditAnywhere, BlueprintReadOnly) float MaxAspectRatio = 1.f;
	// The flags all start false, so a new size box takes on its child's desired size.
	UPROPERTY(EditAnywhere) bool bOverride_WidthOverride = false;
	UPROPERTY(EditAnywhere) bool bOverride_HeightOverride = false;
	UPROPERTY(EditAnywhere) bool bOverride_MinDesiredWidth = false;
	UPROPERTY(EditAnywhere) bool bOverride_MinDesiredHeight = false;
	UPROPERTY(EditAnywhere) bool bOverride_MaxDesiredWidth = false;
	UPROPERTY(EditAnywhere) bool bOverride_MaxDesiredHeight = false;
	UPROPERTY(EditAnywhere) bool bOverride_MinAspectRatio = false;
	UPROPERTY(EditAnywhere) bool bOverride_MaxAspectRatio = false;

	UFUNCTION(BlueprintCallable) void SetWidthOverride(float InWidthOverride);
	// Lifts the limit through its flag. Setting the value to 0 is not the same, since 0 is a width
	// like any other while the flag is on.
	UFUNCTION(BlueprintCallable) void ClearWidthOverride();
	UFUNCTION(BlueprintCallable) void SetHeightOverride(float InHeightOverride);
	UFUNCTION(BlueprintCallable) void ClearHeightOverride();
	UFUNCTION(BlueprintCallable) void SetMinDesiredWidth(float InMinDesiredWidth);
	UFUNCTION(BlueprintCallable) void ClearMinDesiredWidth();
	UFUNCTION(BlueprintCallable) void SetMinDesiredHeight(float InMinDesiredHeight);
	UFUNCTION(BlueprintCallable) void ClearMinDesiredHeight();
	UFUNCTION(BlueprintCallable) void SetMaxDesiredWidth(float InMaxDesiredWidth);
	UFUNCTION(BlueprintCallable) void ClearMaxDesiredWidth();
	UFUNCTION(BlueprintCallable) void SetMaxDesiredHeight(float InMaxDesiredHeight);
	UFUNCTION(BlueprintCallable) void ClearMaxDesiredHeight();
	UFUNCTION(BlueprintCallable) void SetMinAspectRatio(float InMinAspectRatio);
	UFUNCTION(BlueprintCallable) void SetMaxAspectRatio(float InMaxAspectRatio);
	void SynchronizeProperties() override;
	void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
	TSharedRef<SWidget> RebuildWidget() override;
	UClass* GetSlotClass() const override;
	void OnSlotAdded(UPanelSlot* InSlot) override;
	void OnSlotRemoved(UPanelSlot* InSlot) override;

	TSharedPtr<SBox> MySizeBox;
};

// --- Overlay ---

UCLASS()
class UOverlaySlot : public UPaddedPanelSlot
{
	GENERATED_BODY()
};

// Stacks its children in the same area. The order of the slots is the drawing order, so a later
// child covers an earlier one.
UCLASS()
class UOverlay : public UPanelWidget
{
	GENERATED_BODY()

public:
	// Spares the caller the cast from UPanelSlot. AddChild gives no slot for a null child, so
	// check the result before using it.
	UFUNCTION(BlueprintCallable)
	UOverlaySlot* AddChildToOverlay(UWidget* Content);
	void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
	TSharedRef<SWidget> RebuildWidget() override;
	UClass* GetSlotClass() const override;
	void OnSlotAdded(UPanelSlot* InSlot) override;
	void OnSlotRemoved(UPanelSlot* InSlot) override;

	TSharedPtr<SOverlay> MyOverlay;
};

// --- Horizontal and vertical boxes ---

/** A box slot: padding, alignments and a size rule (Automatic, or Fill with a weight). */
UCLASS(Abstract)
class UBoxPanelSlot : public UPaddedPanelSlot
{
	GENERATED_BODY()

public:
	/** Automatic (the default) or Fill with its weight (a plain value: not reflected on this layer). */
	FSlateChildSize Size = FSlateChildSize(ESlateSizeRule::Automatic);
	// Fill weights share the space that Automatic children leave. With 300 left and no padding,
	// weights 1 and 2 get 100 and 200.
	void SetSize(FSlateChildSize InSize);

protected:
	// Overridden because Size is layout that the padded base slot does not have. Horizontal and
	// vertical slots both inherit it and add nothing of their own.
	void SynchronizeSlot() override;
};

UCLASS()
class UHorizontalBoxSlot : public UBoxPanelSlot
{
	GENERATED_BODY()
};

UCLASS()
class UVerticalBoxSlot : public UBoxPanelSlot
{
	GENERATED_BODY()
};

// The half that both boxes share: it owns the Slate box and follows added and removed slots.
// Subclasses supply the slot class and the direction.
UCLASS(Abstract)
class UBoxPanelWidget : public UPanelWidget
{
	GENERATED_BODY()

public:
	void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
	void OnSlotAdded(UPanelSlot* InSlot) override;
	void OnSlotRemoved(UPanelSlot* InSlot) override;
	// Takes the box as its base type, so each subclass's RebuildWidget can pass the box for its
	// own direction and share the remaining work.
	TSharedRef<SWidget> BuildBox(TSharedRef<SBoxPanel> Box);

	TSharedPtr<SBoxPanel> MyBox;
};

UCLASS()
class UHorizontalBox : public UBoxPanelWidget
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable)
	UHorizontalBoxSlot* AddChildToHorizontalBox(UWidget* Content);

protected:
	TSharedRef<SWidget> RebuildWidget() override;
	UClass* GetSlotClass() const override;
};

UCLASS()
class UVerticalBox : public UBoxPanelWidget
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable)
	UVerticalBoxSlot* AddChildToVerticalBox(UWidget* Content);

protected:
	TSharedRef<SWidget> RebuildWidget() override;
	UClass* GetSlotClass() const override;
};

// --- Scroll box ---

UCLASS()
class UScrollBoxSlot : public UPaddedPanelSlot
{
	GENERATED_BODY()
};

// Lays its children out along one axis and scrolls them when they are longer than the box. Offsets
// are distances along that axis from the start of the content.
UCLASS()
class UScrollBox : public UPanelWidget
{
	GENERATED_BODY()

public:
	UScrollBox();

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	EOrientation Orientation = Orient_Vertical;
	/** Visible: the bar shows while the content is longer than the box. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ESlateVisibility ScrollBarVisibility = ESlateVisibility::Visible;
	/** X: the width of a vertical bar; Y: the height of a horizontal one. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FVector2D ScrollbarThickness = FVector2D(9.0, 9.0);
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FMargin ScrollbarPadding = FMargin(2.f);
	// Lets the content be pulled past either end and spring back; when off, it stops at the end.
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool AllowOverscroll = true;
	// By default the wheel is taken only when this box can scroll, which leaves it to an enclosing
	// scroller otherwise.
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	EConsumeMouseWheel ConsumeMouseWheel = EConsumeMouseWheel::WhenScrollingPossible;
	/** Where navigation puts the widget it moves focus to. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	EDescendantScrollDestination NavigationDestination = EDescendantScrollDestination::IntoView;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	EScrollWhenFocusChanges ScrollWhenFocusChanges = EScrollWhenFocusChanges::NoScroll;
	/** Whether the box itself can take keyboard and gamepad focus. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool bIsFocusable = true;
	/** Styles (plain values: brushes are not reflected on this layer). */
	FScrollBoxStyle WidgetStyle;
	FScrollBarStyle WidgetBarStyle;

	UFUNCTION(BlueprintCallable) void SetScrollOffset(float NewScrollOffset);
	UFUNCTION(BlueprintCallable) float GetScrollOffset() const;
	// The largest regular offset: content length less view length, or 0 when everything fits.
	// Content of 1000 in a box of 400 gives 600.
	UFUNCTION(BlueprintCallable) float GetScrollOffsetOfEnd() const;
	// The visible share of the content: a box of 400 over content of 1000 gives 0.4.
	UFUNCTION(BlueprintCallable) float GetViewFraction() const;
	UFUNCTION(BlueprintCallable) float GetViewOffsetFraction() const;
	UFUNCTION(BlueprintCallable) void ScrollToStart();
	UFUNCTION(BlueprintCallable) void ScrollToEnd();
	/** Scrolls so that a descendant is in view; animated, the offset eases there over the next frames. */
	UFUNCTION(BlueprintCallable)
	void ScrollWidgetIntoView(UWidget* WidgetToFind, bool AnimateScroll = true,
		EDescendantScrollDestination ScrollDestination = EDescendantScrollDestination::IntoView, float Padding = 0.f);
	UFUNCTION(BlueprintCallable) void SetOrientation(EOrientation NewOrientation);
	UFUNCTION(BlueprintCallable) void SetScrollBarVisibility(ESlateVisibility NewScrollBarVisibility);
	UFUNCTION(BlueprintCallable) void SetScrollbarThickness(const FVector2D& NewScrollbarThickness);
	UFUNCTION(BlueprintCallable) void SetScrollbarPadding(const FMargin& NewScrollbarPadding);
	UFUNCTION(BlueprintCallable) void SetAllowOverscroll(bool NewAllowOverscroll);
	UFUNCTION(BlueprintCallable) void SetConsumeMouseWheel(EConsumeMouseWheel NewConsumeMouseWheel);
	UFUNCTION(BlueprintCallable) void SetNavigationDestination(const EDescendantScrollDestination NewNavigationDestination);
	UFUNCTION(BlueprintCallable) void SetScrollWhenFocusChanges(EScrollWhenFocusChanges NewScrollWhenFocusChanges);
	UFUNCTION(BlueprintCallable) void SetIsFocusable(bool bInIsFocusable);
	void SetWidgetStyle(const FScrollBoxStyle& NewWidgetStyle);
	void SetWidgetBarStyle(const FScrollBarStyle& NewWidgetBarStyle);
	void SynchronizeProperties() override;
	void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
	TSharedRef<SWidget> RebuildWidget() override;
	UClass* GetSlotClass() const override;
	void OnSlotAdded(UPanelSlot* InSlot) override;
	void OnSlotRemoved(UPanelSlot* InSlot) override;

	TSharedPtr<SScrollBox> MyScrollBox;
	// Keeps the requested offset on this side, so one set while no Slate box exists can be applied
	// when it is built. It is not a UPROPERTY, so it is not saved with the widget.
	float DesiredScrollOffset = 0.f;
};

// --- Wrap box ---

UCLASS()
class UWrapBoxSlot : public UPaddedPanelSlot
{
	GENERATED_BODY()

public:
	// Stretches the child over what is left of its line: after 300 of siblings on a line of 500,
	// it gets 200.
	UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bFillEmptySpace = false;
	// Starts a line at this child even when it would still fit on the current one.
	UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bForceNewLine = false;
	UFUNCTION(BlueprintCallable) void SetFillEmptySpace(bool InbFillEmptySpace);
	UFUNCTION(BlueprintCallable) void SetNewLine(bool InForceNewLine);

protected:
	void SynchronizeSlot() override;
};

UCLASS()
class UWrapBox : public UPanelWidget
{
	GENERATED_BODY()

public:
	// X is the gap between neighbours on a line, Y the gap between lines.
	UPROPERTY(EditAnywhere, BlueprintReadOnly) FVector2D InnerSlotPadding = FVector2D::ZeroVector;
	// Counts only while bExplicitWrapSize is on; otherwise the box's own width decides. At 500,
	// unpadded children 200 wide go two to a line, as a third would reach 600.
	UPROPERTY(EditAnywhere, BlueprintReadOnly) float WrapSize = 500.f;
	UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bExplicitWrapSize = false;
	UPROPERTY(EditAnywhere, BlueprintReadOnly) EHorizontalAlignment HorizontalAlignment = HAlign_Left;

	UFUNCTION(BlueprintCallable) void SetInnerSlotPadding(FVector2D InPadding);
	UFUNCTION(BlueprintCallable) void SetWrapSize(float InWrapSize);
	UFUNCTION(BlueprintCallable) void SetExplicitWrapSize(bool bInExplicitWrapSize);
	UFUNCTION(BlueprintCallable) void SetHorizontalAlignment(EHorizontalAlignment InHorizontalAlignment);
	UFUNCTION(BlueprintCallable) UWrapBoxSlot* AddChildToWrapBox(UWidget* Content);
	void SynchronizeProperties() override;
	void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
	TSharedRef<SWidget> RebuildWidget() override;
	UClass* GetSlotClass() const override;
	void OnSlotAdded(UPanelSlot* InSlot) override;
	void OnSlotRemoved(UPanelSlot* InSlot) override;

	TSharedPtr<SWrapBox> MyWrapBox;
};

// --- Grid ---

UCLASS()
class UGridSlot : public UPaddedPanelSlot
{
	GENERATED_BODY()

public:
	// Cells count from 0 and a span includes the first cell: Row 1 with RowSpan 2 covers rows 1
	// and 2.
	UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 Row = 0;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 RowSpan = 1;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 Column = 0;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 ColumnSpan = 1;
	// Orders children that overlap in a cell; a higher layer draws above a lower one.
	UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 Layer = 0;
	UFUNCTION(BlueprintCallable) void SetRow(int32 InRow);
	UFUNCTION(BlueprintCallable) void SetRowSpan(int32 InRowSpan);
	UFUNCTION(BlueprintCallable) void SetColumn(int32 InColumn);
	UFUNCTION(BlueprintCallable) void SetColumnSpan(int32 InColumnSpan);
	UFUNCTION(BlueprintCallable) void SetLayer(int32 InLayer);

protected:
	void SynchronizeSlot() override;
};

UCLASS()
class UGridPanel : public UPanelWidget
{
	GENERATED_BODY()

public:
	// Indexed by column. A coefficient of 0 sizes the column to its content, and positive ones
	// share the space left: 1 and 3 over 400 give 100 and 300.
	UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<float> ColumnFill;
	UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<float> RowFill;

	// The row comes before the column, the reverse of x, y order. Calls that leave both out put
	// their children in cell 0, 0, where they overlap.
	UFUNCTION(BlueprintCallable) UGridSlot* AddChildToGrid(UWidget* Content, int32 InRow = 0, int32 InColumn = 0);
	UFUNCTION(BlueprintCallable) void SetColumnFill(int32 ColumnIndex, float Coefficient);
	UFUNCTION(BlueprintCallable) void SetRowFill(int32 RowIndex, float Coefficient);
	void SynchronizeProperties() override;
	void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
	TSharedRef<SWidget> RebuildWidget() override;
	UClass* GetSlotClass() const override;
	void OnSlotAdded(UPanelSlot* InSlot) override;
	void OnSlotRemoved(UPanelSlot* InSlot) override;

	TSharedPtr<SGridPanel> MyGridPanel;
};

// --- Safe zone ---

UCLASS()
class USafeZoneSlot : public UPaddedPanelSlot
{
	GENERATED_BODY()
};

// Insets one child from the screen edges that a display may cut off. A side whose flag is off gets
// no inset.
UCLASS()
class USafeZone : public UContentWidget
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadOnly) bool PadLeft = true;
	UPROPERTY(EditAnywhere, BlueprintReadOnly) bool PadRight = true;
	UPROPERTY(EditAnywhere, BlueprintReadOnly) bool PadTop = true;
	UPROPERTY(EditAnywhere, BlueprintReadOnly) bool PadBottom = true;
	// The order is left, right, top, bottom, unlike FMargin's left, top, right, bottom. The
	// compiler cannot catch swapped booleans.
	UFUNCTION(BlueprintCallable) void SetSidesToPad(bool InPadLeft, bool InPadRight, bool InPadTop, bool InPadBottom);
	void SynchronizeProperties() override;
	void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
	TSharedRef<SWidget> RebuildWidget() override;
	UClass* GetSlotClass() const override;
	void OnSlotAdded(UPanelSlot* InSlot) override;
	void OnSlotRemoved(UPanelSlot* InSlot) override;

	// A strong reference, as with the other panels' pointers: unless ReleaseSlateResources resets
	// it, the Slate widget stays alive with this object.
	TSharedPtr<SSafeZone> MySafeZone;
};
