/*
 * Implements the container widgets in front of their Slate panels. Border, size box and safe zone
 * hold one child and attach it with AttachContent; the others hold many and replay their stored
 * slots through OnSlotAdded on a rebuild. Setters write the property first and push it only while
 * the Slate widget exists, so SynchronizeProperties can restore the settings on a new one. Box,
 * wrap and grid slots push their own layout in SynchronizeSlot. Releasing drops the Slate pointer,
 * and until the next rebuild the widget merely stores values.
 */
#include "Components/Panels.h"

#include "Components/SlotHelpers.h"
#include "Widgets/Layout/SLayoutWidgets.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SBoxWidgets.h"
#include "Widgets/SOverlay.h"

using namespace UMGSlots;

// --- Border ---

UClass* UBorder::GetSlotClass() const { return UBorderSlot::StaticClass(); }

TSharedRef<SWidget> UBorder::RebuildWidget()
{
	MyBorder = SNew(SBorder);
	// Picks up content that was added before the border existed. An empty border passes a null
	// slot here.
	AttachContent(MyBorder, GetContentSlot());
	return TSharedRef<SWidget>(MyBorder);
}

void UBorder::OnSlotAdded(UPanelSlot* InSlot)
{
	// A new slot starts with what was set on the border so far.
	if (UPaddedPanelSlot* Padded = Cast<UPaddedPanelSlot>(InSlot))
	{
		// The fields are written directly because the slot is attached only by the call below, so
		// these lines must stay ahead of it. Values set on the slot before it was added are
		// overwritten.
		Padded->Padding = Padding;
		Padded->HorizontalAlignment = HorizontalAlignment;
		Padded->VerticalAlignment = VerticalAlignment;
	}
	AttachContent(MyBorder, InSlot);
}

void UBorder::OnSlotRemoved(UPanelSlot*) { DetachContent(MyBorder); }

void UBorder::SynchronizeProperties()
{
	Super::SynchronizeProperties();
	if (MyBorder)
	{
		MyBorder->SetBorderImage(&Background);
		MyBorder->SetBorderBackgroundColor(BrushColor);
		MyBorder->SetColorAndOpacity(ContentColorAndOpacity);
		// With content, the padding belongs to the slot and may have been changed there. Pushing
		// the border's own value would overwrite it.
		if (!GetContentSlot())
		{
			MyBorder->SetPadding(Padding);
		}
	}
}

void UBorder::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	MyBorder.reset();
}

void UBorder::SetContentColorAndOpacity(FLinearColor InColor)
{
	ContentColorAndOpacity = InColor;
	if (MyBorder)
	{
		MyBorder->SetColorAndOpacity(InColor);
	}
}

void UBorder::SetBrushColor(FLinearColor InBrushColor)
{
	BrushColor = InBrushColor;
	if (MyBorder)
	{
		MyBorder->SetBorderBackgroundColor(InBrushColor);
	}
}

void UBorder::SetBrush(const FSlateBrush& InBrush)
{
	Background = InBrush;
	if (MyBorder)
	{
		MyBorder->SetBorderImage(&Background);
	}
}

void UBorder::SetPadding(FMargin InPadding)
{
	Padding = InPadding;
	// With content, the value goes through the slot so that the slot's copy and the border's
	// agree. An empty border is padded directly. The border keeps its copy in both cases, as the
	// starting value for the next slot.
	if (UPaddedPanelSlot* S = ContentSlotOf(this))
	{
		S->SetPadding(InPadding);
	}
	else if (MyBorder)
	{
		MyBorder->SetPadding(InPadding);
	}
}

void UBorder::SetHorizontalAlignment(EHorizontalAlignment InAlignment)
{
	HorizontalAlignment = InAlignment;
	// Without content there is nothing to align, so the value is only remembered until OnSlotAdded
	// gives it to a new slot.
	if (UPaddedPanelSlot* S = ContentSlotOf(this))
	{
		S->SetHorizontalAlignment(InAlignment);
	}
}

void UBorder::SetVerticalAlignment(EVerticalAlignment InAlignment)
{
	VerticalAlignment = InAlignment;
	if (UPaddedPanelSlot* S = ContentSlotOf(this))
	{
		S->SetVerticalAlignment(InAlignment);
	}
}

// --- Size box ---

UClass* USizeBox::GetSlotClass() const { return USizeBoxSlot::StaticClass(); }

TSharedRef<SWidget> USizeBox::RebuildWidget()
{
	MySizeBox = SNew(SBox);
	AttachContent(MySizeBox, GetContentSlot());
	return TSharedRef<SWidget>(MySizeBox);
}

void USizeBox::OnSlotAdded(UPanelSlot* InSlot) { AttachContent(MySizeBox, InSlot); }
void USizeBox::OnSlotRemoved(UPanelSlot*) { DetachContent(MySizeBox); }

void USizeBox::SynchronizeProperties()
{
	Super::SynchronizeProperties();
	if (!MySizeBox)
	{
		return;
	}
	// An unset FOptionalSize means no constraint. A WidthOverride of 200 whose flag is off is
	// therefore pushed as unset, and the 200 has no effect.
	auto Opt = [](bool bOn, float V) { return bOn ? FOptionalSize(V) : FOptionalSize(); };
	MySizeBox->SetWidthOverride(Opt(bOverride_WidthOverride, WidthOverride));
	MySizeBox->SetHeightOverride(Opt(bOverride_HeightOverride, HeightOverride));
	MySizeBox->SetMinDesiredWidth(Opt(bOverride_MinDesiredWidth, MinDesiredWidth));
	MySizeBox->SetMinDesiredHeight(Opt(bOverride_MinDesiredHeight, MinDesiredHeight));
	MySizeBox->SetMaxDesiredWidth(Opt(bOverride_MaxDesiredWidth, MaxDesiredWidth));
	MySizeBox->SetMaxDesiredHeight(Opt(bOverride_MaxDesiredHeight, MaxDesiredHeight));
	MySizeBox->SetMinAspectRatio(Opt(bOverride_MinAspectRatio, MinAspectRatio));
	MySizeBox->SetMaxAspectRatio(Opt(bOverride_MaxAspectRatio, MaxAspectRatio));
}

void USizeBox::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	MySizeBox.reset();
}

// The flag is raised together with the value. Otherwise the next SynchronizeProperties would push
// an unset size and undo the call.
#define NORVA_SIZEBOX_SETTER(Name, Member, SlateSetter)                                        \
	void USizeBox::Set##Name(float In)                                                        \
	{                                                                                         \
		bOverride_##Member = true;                                                            \
		Member = In;                                                                          \
		if (MySizeBox)                                                                        \
		{                                                                                     \
			MySizeBox->SlateSetter(In);                                                       \
		}                                                                                     \
	}
// Lowers the flag but keeps the stored number, so raising the flag again brings the old value back
// at the next synchronize.
#define NORVA_SIZEBOX_CLEAR(Name, Member, SlateSetter)                                         \
	void USizeBox::Clear##Name()                                                              \
	{                                                                                         \
		bOverride_##Member = false;                                                           \
		if (MySizeBox)                                                                        \
		{                                                                                     \
			MySizeBox->SlateSetter(FOptionalSize());                                          \
		}                                                                                     \
	}
// Name forms the method name, and Member selects both the value and its flag. This line defines
// SetWidthOverride, which writes bOverride_WidthOverride and WidthOverride and then calls
// SetWidthOverride on the SBox.
NORVA_SIZEBOX_SETTER(WidthOverride, WidthOverride, SetWidthOverride)
NORVA_SIZEBOX_CLEAR(WidthOverride, WidthOverride, SetWidthOverride)
NORVA_SIZEBOX_SETTER(HeightOverride, HeightOverride, SetHeightOverride)
NORVA_SIZEBOX_CLEAR(HeightOverride, HeightOverride, SetHeightOverride)
NORVA_SIZEBOX_SETTER(MinDesiredWidth, MinDesiredWidth, SetMinDesiredWidth)
NORVA_SIZEBOX_CLEAR(MinDesiredWidth, MinDesiredWidth, SetMinDesiredWidth)
NORVA_SIZEBOX_SETTER(MinDesiredHeight, MinDesiredHeight, SetMinDesiredHeight)
NORVA_SIZEBOX_CLEAR(MinDesiredHeight, MinDesiredHeight, SetMinDesiredHeight)
NORVA_SIZEBOX_SETTER(MaxDesiredWidth, MaxDesiredWidth, SetMaxDesiredWidth)
NORVA_SIZEBOX_CLEAR(MaxDesiredWidth, MaxDesiredWidth, SetMaxDesiredWidth)
NORVA_SIZEBOX_SETTER(MaxDesiredHeight, MaxDesiredHeight, SetMaxDesiredHeight)
NORVA_SIZEBOX_CLEAR(MaxDesiredHeight, MaxDesiredHeight, SetMaxDesiredHeight)
NORVA_SIZEBOX_SETTER(MinAspectRatio, MinAspectRatio, SetMinAspectRatio)
NORVA_SIZEBOX_SETTER(MaxAspectRatio, MaxAspectRatio, SetMaxAspectRatio)
#undef NORVA_SIZEBOX_SETTER
#undef NORVA_SIZEBOX_CLEAR

// --- Overlay ---

UClass* UOverlay::GetSlotClass() const { return UOverlaySlot::StaticClass(); }
// Returns null when AddChild yields no overlay slot, so the result needs a check before use.
UOverlaySlot* UOverlay::AddChildToOverlay(UWidget* Content) { return Cast<UOverlaySlot>(AddChild(Content)); }

TSharedRef<SWidget> UOverlay::RebuildWidget()
{
	MyOverlay = SNew(SOverlay);
	// The order of Slots matters here, because later children of an overlay are drawn over earlier
	// ones.
	for (UPanelSlot* S : Slots)
	{
		OnSlotAdded(S);
	}
	return TSharedRef<SWidget>(MyOverlay);
}

// INDEX_NONE asks for no particular Z order, which puts the new slot on top of those already
// there.
void UOverlay::OnSlotAdded(UPanelSlot* InSlot) { AddPanelSlot(MyOverlay, InSlot, INDEX_NONE); }
void UOverlay::OnSlotRemoved(UPanelSlot* InSlot) { RemovePanelSlot(MyOverlay, InSlot); }

void UOverlay::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	MyOverlay.reset();
}

// --- Boxes ---

void UBoxPanelSlot::SetSize(FSlateChildSize InSize)
{
	Size = InSize;
	SynchronizeSlot();
}

void UBoxPanelSlot::SynchronizeSlot()
{
	if (SlateSlot)
	{
		// Fill becomes Stretch and any other rule becomes Auto. For Stretch, Value is a weight:
		// two Fill slots with 1 and 3 share the leftover space as 25 and 75 percent. The cast
		// relies on this slot type being added only to an SBoxPanel.
		static_cast<SBoxPanel::FSlot*>(SlateSlot)->SetSizeRule(
			Size.SizeRule == ESlateSizeRule::Fill ? ESizeRule::Stretch : ESizeRule::Auto, Size.Value);
	}
}

// Shared by the horizontal and vertical box, which differ only in the Slate panel they pass in.
// MyBox is set before the loop because OnSlotAdded adds to it.
TSharedRef<SWidget> UBoxPanelWidget::BuildBox(TSharedRef<SBoxPanel> Box)
{
	MyBox = Box;
	for (UPanelSlot* S : Slots)
	{
		OnSlotAdded(S);
	}
	return Box;
}

void UBoxPanelWidget::OnSlotAdded(UPanelSlot* InSlot) { AddPanelSlot(MyBox, InSlot); }
void UBoxPanelWidget::OnSlotRemoved(UPanelSlot* InSlot) { RemovePanelSlot(MyBox, InSlot); }

void UBoxPanelWidget::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	MyBox.reset();
}

UClass* UHorizontalBox::GetSlotClass() const { return UHorizontalBoxSlot::StaticClass(); }
TSharedRef<SWidget> UHorizontalBox::RebuildWidget() { return BuildBox(SNew(SHorizontalBox)); }
UHorizontalBoxSlot* UHorizontalBox::AddChildToHorizontalBox(UWidget* Content) { return Cast<UHorizontalBoxSlot>(AddChild(Content)); }

UClass* UVerticalBox::GetSlotClass() const { return UVerticalBoxSlot::StaticClass(); }
TSharedRef<SWidget> UVerticalBox::RebuildWidget() { return BuildBox(SNew(SVerticalBox)); }
UVerticalBoxSlot* UVerticalBox::AddChildToVerticalBox(UWidget* Content) { return Cast<UVerticalBoxSlot>(AddChild(Content)); }

// --- Scroll box ---

UScrollBox::UScrollBox()
{
	// A scroll box shows only its view of the content.
	Clipping = EWidgetClipping::ClipToBounds;
	// Both styles are copied into members, so restyling this box leaves the shared defaults alone
	// and Slate can be given their addresses.
	WidgetStyle = FScrollBoxStyle::GetDefault();
	WidgetBarStyle = FScrollBarStyle::GetDefault();
}

UClass* UScrollBox::GetSlotClass() const { return UScrollBoxSlot::StaticClass(); }

TSharedRef<SWidget> UScrollBox::RebuildWidget()
{
	// Orientation and styles are given at construction; the remaining scroll settings arrive with
	// SynchronizeProperties.
	MyScrollBox = SNew(SScrollBox).Style(&WidgetStyle).ScrollBarStyle(&WidgetBarStyle).Orientation(Orientation);
	for (UPanelSlot* S : Slots)
	{
		OnSlotAdded(S);
	}
	// A rebuilt box starts where the last one was (property pushes leave the offset alone, so they never stop a scroll).
	MyScrollBox->SetScrollOffset(DesiredScrollOffset);
	return TSharedRef<SWidget>(MyScrollBox);
}

void UScrollBox::OnSlotAdded(UPanelSlot* InSlot) { AddPanelSlot(MyScrollBox, InSlot); }
void UScrollBox::OnSlotRemoved(UPanelSlot* InSlot) { RemovePanelSlot(MyScrollBox, InSlot); }

void UScrollBox::SynchronizeProperties()
{
	Super::SynchronizeProperties();
	if (MyScrollBox)
	{
		MyScrollBox->SetOrientation(Orientation);
		MyScrollBox->SetStyle(&WidgetStyle);
		MyScrollBox->SetScrollBarStyle(&WidgetBarStyle);
		// Slate has its own visibility type, so the widget's enum is converted here and in the
		// setter.
		MyScrollBox->SetScrollBarVisibility(UWidgetConvert::ConvertVisibility(ScrollBarVisibility));
		MyScrollBox->SetScrollBarThickness(ScrollbarThickness);
		MyScrollBox->SetScrollBarPadding(ScrollbarPadding);
		MyScrollBox->SetAllowOverscroll(AllowOverscroll ? EAllowOverscroll::Yes : EAllowOverscroll::No);
		MyScrollBox->SetConsumeMouseWheel(ConsumeMouseWheel);
		MyScrollBox->SetNavigationDestination(NavigationDestination);
		MyScrollBox->SetScrollWhenFocusChanges(ScrollWhenFocusChanges);
		MyScrollBox->SetIsFocusable(bIsFocusable);
	}
}

void UScrollBox::ReleaseSlateResources(bool bReleaseChildren)
{
	// The user may have scrolled since the offset was last stored. It has to be read before the
	// Slate box is let go, because RebuildWidget restores the position from this field.
	if (MyScrollBox)
	{
		DesiredScrollOffset = MyScrollBox->GetScrollOffset();
	}
	Super::ReleaseSlateResources(bReleaseChildren);
	MyScrollBox.reset();
}

void UScrollBox::SetScrollOffset(float NewScrollOffset)
{
	// Remembered even without a Slate box, so a scroll requested early is applied by
	// RebuildWidget.
	DesiredScrollOffset = NewScrollOffset;
	if (MyScrollBox)
	{
		MyScrollBox->SetScrollOffset(NewScrollOffset);
	}
}

// While the Slate box exists it holds the live offset, since scrolling by the user does not update
// DesiredScrollOffset.
float UScrollBox::GetScrollOffset() const { return MyScrollBox ? MyScrollBox->GetScrollOffset() : DesiredScrollOffset; }
// Without a Slate box there is no content to measure, so the end is reported as 0.
float UScrollBox::GetScrollOffsetOfEnd() const { return MyScrollBox ? MyScrollBox->GetScrollOffsetOfEnd() : 0.f; }
// Before a build the content counts as fully visible, with a view fraction of 1 and a view offset
// fraction of 0.
float UScrollBox::GetViewFraction() const { return MyScrollBox ? MyScrollBox->GetViewFraction() : 1.f; }
float UScrollBox::GetViewOffsetFraction() const { return MyScrollBox ? MyScrollBox->GetViewOffsetFraction() : 0.f; }
void UScrollBox::ScrollToStart() { SetScrollOffset(0.f); }
// The end is measured once, at the call, so the box does not follow content that is added later.
// Without a Slate box the end is 0, which makes this store the same offset as ScrollToStart.
void UScrollBox::ScrollToEnd() { SetScrollOffset(GetScrollOffsetOfEnd()); }

void UScrollBox::ScrollWidgetIntoView(UWidget* WidgetToFind, bool AnimateScroll, EDescendantScrollDestination ScrollDestination, float Padding)
{
	if (MyScrollBox && WidgetToFind)
	{
		// GetCachedWidget returns the Slate widget that WidgetToFind already has and does not
		// build one.
		MyScrollBox->ScrollDescendantIntoView(WidgetToFind->GetCachedWidget(), AnimateScroll, ScrollDestination, Padding);
		// Takes over the offset that Slate reports right after the request. Where the box stands
		// later is read again on release.
		DesiredScrollOffset = MyScrollBox->GetScrollOffset();
	}
}

void UScrollBox::SetOrientation(EOrientation NewOrientation)
{
	Orientation = NewOrientation;
	if (MyScrollBox)
	{
		MyScrollBox->SetOrientation(Orientation);
	}
}

void UScrollBox::SetScrollBarVisibility(ESlateVisibility NewScrollBarVisibility)
{
	ScrollBarVisibility = NewScrollBarVisibility;
	if (MyScrollBox)
	{
		MyScrollBox->SetScrollBarVisibility(UWidgetConvert::ConvertVisibility(ScrollBarVisibility));
	}
}

void UScrollBox::SetScrollbarThickness(const FVector2D& NewScrollbarThickness)
{
	ScrollbarThickness = NewScrollbarThickness;
	if (MyScrollBox)
	{
		MyScrollBox->SetScrollBarThickness(ScrollbarThickness);
	}
}

void UScrollBox::SetScrollbarPadding(const FMargin& NewScrollbarPadding)
{
	ScrollbarPadding = NewScrollbarPadding;
	if (MyScrollBox)
	{
		MyScrollBox->SetScrollBarPadding(ScrollbarPadding);
	}
}

void UScrollBox::SetAllowOverscroll(bool NewAllowOverscroll)
{
	AllowOverscroll = NewAllowOverscroll;
	if (MyScrollBox)
	{
		MyScrollBox->SetAllowOverscroll(AllowOverscroll ? EAllowOverscroll::Yes : EAllowOverscroll::No);
	}
}

void UScrollBox::SetConsumeMouseWheel(EConsumeMouseWheel NewConsumeMouseWheel)
{
	ConsumeMouseWheel = NewConsumeMouseWheel;
	if (MyScrollBox)
	{
		MyScrollBox->SetConsumeMouseWheel(ConsumeMouseWheel);
	}
}

void UScrollBox::SetNavigationDestination(const EDescendantScrollDestination NewNavigationDestination)
{
	NavigationDestination = NewNavigationDestination;
	if (MyScrollBox)
	{
		MyScrollBox->SetNavigationDestination(NavigationDestination);
	}
}

void UScrollBox::SetScrollWhenFocusChanges(EScrollWhenFocusChanges NewScrollWhenFocusChanges)
{
	ScrollWhenFocusChanges = NewScrollWhenFocusChanges;
	if (MyScrollBox)
	{
		MyScrollBox->SetScrollWhenFocusChanges(ScrollWhenFocusChanges);
	}
}

void UScrollBox::SetIsFocusable(bool bInIsFocusable)
{
	bIsFocusable = bInIsFocusable;
	if (MyScrollBox)
	{
		MyScrollBox->SetIsFocusable(bIsFocusable);
	}
}

void UScrollBox::SetWidgetStyle(const FScrollBoxStyle& NewWidgetStyle)
{
	WidgetStyle = NewWidgetStyle;
	if (MyScrollBox)
	{
		// The member was overwritten in place, so Slate receives the same address with new
		// contents behind it.
		MyScrollBox->SetStyle(&WidgetStyle);
	}
}

void UScrollBox::SetWidgetBarStyle(const FScrollBarStyle& NewWidgetBarStyle)
{
	WidgetBarStyle = NewWidgetBarStyle;
	if (MyScrollBox)
	{
		MyScrollBox->SetScrollBarStyle(&WidgetBarStyle);
	}
}

// --- Wrap box ---

void UWrapBoxSlot::SetFillEmptySpace(bool In)
{
	bFillEmptySpace = In;
	SynchronizeSlot();
}

void UWrapBoxSlot::SetNewLine(bool In)
{
	bForceNewLine = In;
	SynchronizeSlot();
}

void UWrapBoxSlot::SynchronizeSlot()
{
	if (SlateSlot)
	{
		// The cast relies on this slot type being added only to an SWrapBox, as UWrapBox does.
		SWrapBox::FSlot* S = static_cast<SWrapBox::FSlot*>(SlateSlot);
		S->bFillEmptySpace = bFillEmptySpace;
		S->bForceNewLine = bForceNewLine;
		// The two flags are plain fields, and writing them tells the panel nothing. The
		// invalidation is what makes it lay out its children again.
		S->GetOwnerWidget()->Invalidate(EInvalidateWidgetReason::Layout);
	}
}

UClass* UWrapBox::GetSlotClass() const { return UWrapBoxSlot::StaticClass(); }
UWrapBoxSlot* UWrapBox::AddChildToWrapBox(UWidget* Content) { return Cast<UWrapBoxSlot>(AddChild(Content)); }

TSharedRef<SWidget> UWrapBox::RebuildWidget()
{
	MyWrapBox = SNew(SWrapBox);
	for (UPanelSlot* S : Slots)
	{
		OnSlotAdded(S);
	}
	return TSharedRef<SWidget>(MyWrapBox);
}

void UWrapBox::OnSlotAdded(UPanelSlot* InSlot) { AddPanelSlot(MyWrapBox, InSlot); }
void UWrapBox::OnSlotRemoved(UPanelSlot* InSlot) { RemovePanelSlot(MyWrapBox, InSlot); }

void UWrapBox::SynchronizeProperties()
{
	Super::SynchronizeProperties();
	if (MyWrapBox)
	{
		MyWrapBox->SetInnerSlotPadding(InnerSlotPadding);
		// The flag is inverted on its way to Slate. With bExplicitWrapSize off, lines break at the
		// width the box is allotted; with it on and a WrapSize of 300, they break at 300.
		MyWrapBox->SetUseAllottedSize(!bExplicitWrapSize);
		MyWrapBox->SetWrapSize(WrapSize);
		MyWrapBox->SetHorizontalAlignment(HorizontalAlignment);
	}
}

void UWrapBox::SetWrapSize(float InWrapSize)
{
	// Stored and pushed in either mode, so the size is ready when SetExplicitWrapSize turns the
	// explicit mode on.
	WrapSize = InWrapSize;
	if (MyWrapBox)
	{
		MyWrapBox->SetWrapSize(InWrapSize);
	}
}

void UWrapBox::SetExplicitWrapSize(bool bInExplicitWrapSize)
{
	bExplicitWrapSize = bInExplicitWrapSize;
	if (MyWrapBox)
	{
		MyWrapBox->SetUseAllottedSize(!bInExplicitWrapSize);
	}
}

void UWrapBox::SetHorizontalAlignment(EHorizontalAlignment InHorizontalAlignment)
{
	HorizontalAlignment = InHorizontalAlignment;
	if (MyWrapBox)
	{
		MyWrapBox->SetHorizontalAlignment(InHorizontalAlignment);
	}
}

void UWrapBox::SetInnerSlotPadding(FVector2D InPadding)
{
	InnerSlotPadding = InPadding;
	if (MyWrapBox)
	{
		MyWrapBox->SetInnerSlotPadding(InPadding);
	}
}

void UWrapBox::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	MyWrapBox.reset();
}

// --- Grid ---

void UGridSlot::SetRow(int32 In) { Row = FMath::Max(0, In); SynchronizeSlot(); }
// A span covers at least one cell, so 0 and negative values become 1. Row and column are held at 0
// or above in the same way.
void UGridSlot::SetRowSpan(int32 In) { RowSpan = FMath::Max(1, In); SynchronizeSlot(); }
void UGridSlot::SetColumn(int32 In) { Column = FMath::Max(0, In); SynchronizeSlot(); }
void UGridSlot::SetColumnSpan(int32 In) { ColumnSpan = FMath::Max(1, In); SynchronizeSlot(); }
// The layer only orders drawing, so it is not clamped and may be negative.
void UGridSlot::SetLayer(int32 In) { Layer = In; SynchronizeSlot(); }

void UGridSlot::SynchronizeSlot()
{
	if (SlateSlot)
	{
		SGridPanel::FSlot* S = static_cast<SGridPanel::FSlot*>(SlateSlot);
		// The limits are applied again because the fields can be set without the setters. A Row of
		// -2 with a RowSpan of 0 reaches Slate as row 0 with a span of 1, while the stored fields
		// stay as they are.
		S->Row = FMath::Max(0, Row);
		S->Column = FMath::Max(0, Column);
		S->RowSpanValue = FMath::Max(1, RowSpan);
		S->ColumnSpanValue = FMath::Max(1, ColumnSpan);
		S->LayerValue = Layer;
		// As in the wrap box, the fields above are written directly, so the grid has to be told to
		// lay out again.
		S->GetOwnerWidget()->Invalidate(EInvalidateWidgetReason::Layout);
	}
}

UClass* UGridPanel::GetSlotClass() const { return UGridSlot::StaticClass(); }

UGridSlot* UGridPanel::AddChildToGrid(UWidget* Content, int32 InRow, int32 InColumn)
{
	UGridSlot* S = Cast<UGridSlot>(AddChild(Content));
	// The slot exists only once AddChild has made it, so the cell is set afterwards, and each
	// setter passes it on through SynchronizeSlot. Null is returned when no grid slot came back.
	if (S)
	{
		S->SetRow(InRow);
		S->SetColumn(InColumn);
	}
	return S;
}

TSharedRef<SWidget> UGridPanel::RebuildWidget()
{
	MyGridPanel = SNew(SGridPanel);
	for (UPanelSlot* S : Slots)
	{
		OnSlotAdded(S);
	}
	return TSharedRef<SWidget>(MyGridPanel);
}

void UGridPanel::OnSlotAdded(UPanelSlot* InSlot)
{
	const UGridSlot* Grid = Cast<UGridSlot>(InSlot);
	// Column comes before row, the order in which SGridPanel takes them. A slot of another type
	// would go to cell 0, 0.
	AddPanelSlot(MyGridPanel, InSlot, Grid ? Grid->Column : 0, Grid ? Grid->Row : 0);
}

void UGridPanel::OnSlotRemoved(UPanelSlot* InSlot) { RemovePanelSlot(MyGridPanel, InSlot); }

void UGridPanel::SetColumnFill(int32 ColumnIndex, float Coefficient)
{
	// A negative index is ignored; converted to size_t below, it would turn into a huge one.
	if (ColumnIndex < 0)
	{
		return;
	}
	// Grows the array just far enough and fills the gap with 0: index 3 with a coefficient of 1 on
	// an empty array gives 0, 0, 0, 1. In Slate, 0 means that the column is sized by its content.
	if (size_t(ColumnIndex) >= ColumnFill.size())
	{
		ColumnFill.resize(size_t(ColumnIndex) + 1, 0.f);
	}
	ColumnFill[size_t(ColumnIndex)] = Coefficient;
	if (MyGridPanel)
	{
		MyGridPanel->SetColumnFill(ColumnIndex, Coefficient);
	}
}

void UGridPanel::SetRowFill(int32 RowIndex, float Coefficient)
{
	if (RowIndex < 0)
	{
		return;
	}
	// Rows follow the same scheme as columns. The array grows on demand and is not shrunk, so
	// setting a coefficient back to 0 keeps its entry.
	if (size_t(RowIndex) >= RowFill.size())
	{
		RowFill.resize(size_t(RowIndex) + 1, 0.f);
	}
	RowFill[size_t(RowIndex)] = Coefficient;
	if (MyGridPanel)
	{
		MyGridPanel->SetRowFill(RowIndex, Coefficient);
	}
}

void UGridPanel::SynchronizeProperties()
{
	Super::SynchronizeProperties();
	if (MyGridPanel)
	{
		// A rebuilt grid starts without fill values, so the stored ones are replayed by index.
		// Entries that only fill a gap are pushed too, as 0.
		for (size_t I = 0; I < ColumnFill.size(); ++I)
		{
			MyGridPanel->SetColumnFill(int32(I), ColumnFill[I]);
		}
		for (size_t I = 0; I < RowFill.size(); ++I)
		{
			MyGridPanel->SetRowFill(int32(I), RowFill[I]);
		}
	}
}

void UGridPanel::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	MyGridPanel.reset();
}

// --- Safe zone ---

UClass* USafeZone::GetSlotClass() const { return USafeZoneSlot::StaticClass(); }

TSharedRef<SWidget> USafeZone::RebuildWidget()
{
	MySafeZone = SNew(SSafeZone);
	AttachContent(MySafeZone, GetContentSlot());
	return TSharedRef<SWidget>(MySafeZone);
}

void USafeZone::OnSlotAdded(UPanelSlot* InSlot) { AttachContent(MySafeZone, InSlot); }
void USafeZone::OnSlotRemoved(UPanelSlot*) { DetachContent(MySafeZone); }

void USafeZone::SetSidesToPad(bool InPadLeft, bool InPadRight, bool InPadTop, bool InPadBottom)
{
	PadLeft = InPadLeft;
	PadRight = InPadRight;
	PadTop = InPadTop;
	PadBottom = InPadBottom;
	// The four flags go over in one call, so the Slate safe zone does not pass through a mix of
	// old and new sides.
	if (MySafeZone)
	{
		MySafeZone->SetSidesToPad(PadLeft, PadRight, PadTop, PadBottom);
	}
}

void USafeZone::SynchronizeProperties()
{
	Super::SynchronizeProperties();
	if (MySafeZone)
	{
		// RebuildWidget creates the safe zone without any flags, so sides chosen before the build
		// first reach it here.
		MySafeZone->SetSidesToPad(PadLeft, PadRight, PadTop, PadBottom);
	}
}

void USafeZone::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	MySafeZone.reset();
}
