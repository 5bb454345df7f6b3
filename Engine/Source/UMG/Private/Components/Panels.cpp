#include "Components/Panels.h"

#include "Widgets/Layout/SLayoutWidgets.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SBoxWidgets.h"
#include "Widgets/SOverlay.h"

namespace
{
/** A single-child Slate widget takes the slot's content. */
template <class SlateType>
void AttachContent(const TSharedPtr<SlateType>& Slate, UPanelSlot* InSlot)
{
	UPaddedPanelSlot* Padded = Cast<UPaddedPanelSlot>(InSlot);
	if (Slate && Padded)
	{
		Slate->SetContent(Padded->Content ? Padded->Content->TakeWidget() : SNullWidget::NullWidget);
		Padded->SlateSlot = &Slate->GetChildSlot();
	}
}

template <class SlateType>
void DetachContent(const TSharedPtr<SlateType>& Slate)
{
	if (Slate)
	{
		Slate->SetContent(SNullWidget::NullWidget);
	}
}

/** A multi-slot Slate panel gets a slot for the UMG slot. */
template <class SlateType, class... Args>
void AddPanelSlot(const TSharedPtr<SlateType>& Slate, UPanelSlot* InSlot, Args... SlotArgs)
{
	UPaddedPanelSlot* Padded = Cast<UPaddedPanelSlot>(InSlot);
	if (Slate && Padded)
	{
		auto& SlateSlot = Slate->AddSlot(SlotArgs...);
		SlateSlot.AttachWidget(Padded->Content ? Padded->Content->TakeWidget() : SNullWidget::NullWidget);
		Padded->SlateSlot = &SlateSlot;
	}
}

template <class SlateType>
void RemovePanelSlot(const TSharedPtr<SlateType>& Slate, UPanelSlot* InSlot)
{
	if (Slate && InSlot && InSlot->Content)
	{
		if (const TSharedPtr<SWidget> Widget = InSlot->Content->GetCachedWidget())
		{
			Slate->RemoveSlot(TSharedRef<SWidget>(Widget));
		}
	}
	if (UPaddedPanelSlot* Padded = Cast<UPaddedPanelSlot>(InSlot))
	{
		Padded->SlateSlot = nullptr;
	}
}

/** A content widget's own padding and alignments mirror its slot's. */
template <class WidgetType>
UPaddedPanelSlot* ContentSlotOf(WidgetType* Widget)
{
	return Cast<UPaddedPanelSlot>(Widget->GetContentSlot());
}
} // namespace

// --- Border ---

IMPLEMENT_CLASS(UBorderSlot, CLASS_None)
{
}

IMPLEMENT_CLASS(UBorder, CLASS_None)
{
	UPROPERTY_REG(ContentColorAndOpacity, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	UPROPERTY_REG(BrushColor, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	UPROPERTY_REG(Padding, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	UPROPERTY_REG(HorizontalAlignment, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	UPROPERTY_REG(VerticalAlignment, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	UFUNCTION_REG(SetContentColorAndOpacity, FUNC_BlueprintCallable, "InContentColorAndOpacity");
	UFUNCTION_REG(SetBrushColor, FUNC_BlueprintCallable, "InBrushColor");
	UFUNCTION_REG(SetPadding, FUNC_BlueprintCallable, "InPadding");
	UFUNCTION_REG(SetHorizontalAlignment, FUNC_BlueprintCallable, "InHorizontalAlignment");
	UFUNCTION_REG(SetVerticalAlignment, FUNC_BlueprintCallable, "InVerticalAlignment");
}

UClass* UBorder::GetSlotClass() const { return UBorderSlot::StaticClass(); }

TSharedRef<SWidget> UBorder::RebuildWidget()
{
	MyBorder = SNew(SBorder);
	AttachContent(MyBorder, GetContentSlot());
	return TSharedRef<SWidget>(MyBorder);
}

void UBorder::OnSlotAdded(UPanelSlot* InSlot)
{
	// A new slot starts with what was set on the border so far.
	if (UPaddedPanelSlot* Padded = Cast<UPaddedPanelSlot>(InSlot))
	{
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

IMPLEMENT_CLASS(USizeBoxSlot, CLASS_None)
{
}

IMPLEMENT_CLASS(USizeBox, CLASS_None)
{
	UPROPERTY_REG(WidthOverride, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	UPROPERTY_REG(HeightOverride, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	UPROPERTY_REG(MinDesiredWidth, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	UPROPERTY_REG(MinDesiredHeight, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	UPROPERTY_REG(MaxDesiredWidth, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	UPROPERTY_REG(MaxDesiredHeight, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	UPROPERTY_REG(MinAspectRatio, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	UPROPERTY_REG(MaxAspectRatio, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	UPROPERTY_REG(bOverride_WidthOverride, CPF_Edit);
	UPROPERTY_REG(bOverride_HeightOverride, CPF_Edit);
	UPROPERTY_REG(bOverride_MinDesiredWidth, CPF_Edit);
	UPROPERTY_REG(bOverride_MinDesiredHeight, CPF_Edit);
	UPROPERTY_REG(bOverride_MaxDesiredWidth, CPF_Edit);
	UPROPERTY_REG(bOverride_MaxDesiredHeight, CPF_Edit);
	UPROPERTY_REG(bOverride_MinAspectRatio, CPF_Edit);
	UPROPERTY_REG(bOverride_MaxAspectRatio, CPF_Edit);
	UFUNCTION_REG(SetWidthOverride, FUNC_BlueprintCallable, "InWidthOverride");
	UFUNCTION_REG(ClearWidthOverride, FUNC_BlueprintCallable);
	UFUNCTION_REG(SetHeightOverride, FUNC_BlueprintCallable, "InHeightOverride");
	UFUNCTION_REG(ClearHeightOverride, FUNC_BlueprintCallable);
	UFUNCTION_REG(SetMinDesiredWidth, FUNC_BlueprintCallable, "InMinDesiredWidth");
	UFUNCTION_REG(ClearMinDesiredWidth, FUNC_BlueprintCallable);
	UFUNCTION_REG(SetMinDesiredHeight, FUNC_BlueprintCallable, "InMinDesiredHeight");
	UFUNCTION_REG(ClearMinDesiredHeight, FUNC_BlueprintCallable);
	UFUNCTION_REG(SetMaxDesiredWidth, FUNC_BlueprintCallable, "InMaxDesiredWidth");
	UFUNCTION_REG(ClearMaxDesiredWidth, FUNC_BlueprintCallable);
	UFUNCTION_REG(SetMaxDesiredHeight, FUNC_BlueprintCallable, "InMaxDesiredHeight");
	UFUNCTION_REG(ClearMaxDesiredHeight, FUNC_BlueprintCallable);
	UFUNCTION_REG(SetMinAspectRatio, FUNC_BlueprintCallable, "InMinAspectRatio");
	UFUNCTION_REG(SetMaxAspectRatio, FUNC_BlueprintCallable, "InMaxAspectRatio");
}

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
#define NORVA_SIZEBOX_CLEAR(Name, Member, SlateSetter)                                         \
	void USizeBox::Clear##Name()                                                              \
	{                                                                                         \
		bOverride_##Member = false;                                                           \
		if (MySizeBox)                                                                        \
		{                                                                                     \
			MySizeBox->SlateSetter(FOptionalSize());                                          \
		}                                                                                     \
	}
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

IMPLEMENT_CLASS(UOverlaySlot, CLASS_None)
{
}

IMPLEMENT_CLASS(UOverlay, CLASS_None)
{
	UFUNCTION_REG(AddChildToOverlay, FUNC_BlueprintCallable, "Content");
}

UClass* UOverlay::GetSlotClass() const { return UOverlaySlot::StaticClass(); }
UOverlaySlot* UOverlay::AddChildToOverlay(UWidget* Content) { return Cast<UOverlaySlot>(AddChild(Content)); }

TSharedRef<SWidget> UOverlay::RebuildWidget()
{
	MyOverlay = SNew(SOverlay);
	for (UPanelSlot* S : Slots)
	{
		OnSlotAdded(S);
	}
	return TSharedRef<SWidget>(MyOverlay);
}

void UOverlay::OnSlotAdded(UPanelSlot* InSlot) { AddPanelSlot(MyOverlay, InSlot, INDEX_NONE); }
void UOverlay::OnSlotRemoved(UPanelSlot* InSlot) { RemovePanelSlot(MyOverlay, InSlot); }

void UOverlay::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	MyOverlay.reset();
}

// --- Boxes ---

IMPLEMENT_CLASS(UBoxPanelSlot, CLASS_Abstract)
{
}

void UBoxPanelSlot::SetSize(FSlateChildSize InSize)
{
	Size = InSize;
	SynchronizeSlot();
}

void UBoxPanelSlot::SynchronizeSlot()
{
	if (SlateSlot)
	{
		static_cast<SBoxPanel::FSlot*>(SlateSlot)->SetSizeRule(
			Size.SizeRule == ESlateSizeRule::Fill ? ESizeRule::Stretch : ESizeRule::Auto, Size.Value);
	}
}

IMPLEMENT_CLASS(UHorizontalBoxSlot, CLASS_None)
{
}
IMPLEMENT_CLASS(UVerticalBoxSlot, CLASS_None)
{
}
IMPLEMENT_CLASS(UBoxPanelWidget, CLASS_Abstract)
{
}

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

IMPLEMENT_CLASS(UHorizontalBox, CLASS_None)
{
	UFUNCTION_REG(AddChildToHorizontalBox, FUNC_BlueprintCallable, "Content");
}
UClass* UHorizontalBox::GetSlotClass() const { return UHorizontalBoxSlot::StaticClass(); }
TSharedRef<SWidget> UHorizontalBox::RebuildWidget() { return BuildBox(SNew(SHorizontalBox)); }
UHorizontalBoxSlot* UHorizontalBox::AddChildToHorizontalBox(UWidget* Content) { return Cast<UHorizontalBoxSlot>(AddChild(Content)); }

IMPLEMENT_CLASS(UVerticalBox, CLASS_None)
{
	UFUNCTION_REG(AddChildToVerticalBox, FUNC_BlueprintCallable, "Content");
}
UClass* UVerticalBox::GetSlotClass() const { return UVerticalBoxSlot::StaticClass(); }
TSharedRef<SWidget> UVerticalBox::RebuildWidget() { return BuildBox(SNew(SVerticalBox)); }
UVerticalBoxSlot* UVerticalBox::AddChildToVerticalBox(UWidget* Content) { return Cast<UVerticalBoxSlot>(AddChild(Content)); }

// --- Scroll box ---

IMPLEMENT_CLASS(UScrollBoxSlot, CLASS_None)
{
}

IMPLEMENT_CLASS(UScrollBox, CLASS_None)
{
	UPROPERTY_REG(Orientation, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	UFUNCTION_REG(SetScrollOffset, FUNC_BlueprintCallable, "NewScrollOffset");
	UFUNCTION_REG(GetScrollOffset, FUNC_BlueprintCallable);
	UFUNCTION_REG(GetScrollOffsetOfEnd, FUNC_BlueprintCallable);
	UFUNCTION_REG(ScrollToStart, FUNC_BlueprintCallable);
	UFUNCTION_REG(ScrollToEnd, FUNC_BlueprintCallable);
}

UClass* UScrollBox::GetSlotClass() const { return UScrollBoxSlot::StaticClass(); }

TSharedRef<SWidget> UScrollBox::RebuildWidget()
{
	MyScrollBox = SNew(SScrollBox);
	for (UPanelSlot* S : Slots)
	{
		OnSlotAdded(S);
	}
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
		MyScrollBox->SetScrollOffset(DesiredScrollOffset);
	}
}

void UScrollBox::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	MyScrollBox.reset();
}

void UScrollBox::SetScrollOffset(float NewScrollOffset)
{
	DesiredScrollOffset = NewScrollOffset;
	if (MyScrollBox)
	{
		MyScrollBox->SetScrollOffset(NewScrollOffset);
	}
}

float UScrollBox::GetScrollOffset() const { return MyScrollBox ? MyScrollBox->GetScrollOffset() : DesiredScrollOffset; }
float UScrollBox::GetScrollOffsetOfEnd() const { return MyScrollBox ? MyScrollBox->GetScrollOffsetOfEnd() : 0.f; }
void UScrollBox::ScrollToStart() { SetScrollOffset(0.f); }
void UScrollBox::ScrollToEnd() { SetScrollOffset(GetScrollOffsetOfEnd()); }

void UScrollBox::ScrollWidgetIntoView(UWidget* WidgetToFind, bool AnimateScroll, EDescendantScrollDestination ScrollDestination, float Padding)
{
	if (MyScrollBox && WidgetToFind)
	{
		MyScrollBox->ScrollDescendantIntoView(WidgetToFind->GetCachedWidget(), AnimateScroll, ScrollDestination, Padding);
		DesiredScrollOffset = MyScrollBox->GetScrollOffset();
	}
}

// --- Wrap box ---

IMPLEMENT_CLASS(UWrapBoxSlot, CLASS_None)
{
	UPROPERTY_REG(bFillEmptySpace, CPF_Edit | CPF_BlueprintVisible);
	UPROPERTY_REG(bForceNewLine, CPF_Edit | CPF_BlueprintVisible);
	UFUNCTION_REG(SetFillEmptySpace, FUNC_BlueprintCallable, "InbFillEmptySpace");
	UFUNCTION_REG(SetNewLine, FUNC_BlueprintCallable, "InForceNewLine");
}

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
		SWrapBox::FSlot* S = static_cast<SWrapBox::FSlot*>(SlateSlot);
		S->bFillEmptySpace = bFillEmptySpace;
		S->bForceNewLine = bForceNewLine;
		S->GetOwnerWidget()->Invalidate(EInvalidateWidgetReason::Layout);
	}
}

IMPLEMENT_CLASS(UWrapBox, CLASS_None)
{
	UPROPERTY_REG(InnerSlotPadding, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	UPROPERTY_REG(WrapSize, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	UPROPERTY_REG(bExplicitWrapSize, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	UFUNCTION_REG(SetInnerSlotPadding, FUNC_BlueprintCallable, "InPadding");
	UFUNCTION_REG(AddChildToWrapBox, FUNC_BlueprintCallable, "Content");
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
		MyWrapBox->SetUseAllottedSize(!bExplicitWrapSize);
		MyWrapBox->SetWrapSize(WrapSize);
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

IMPLEMENT_CLASS(UGridSlot, CLASS_None)
{
	UPROPERTY_REG(Row, CPF_Edit | CPF_BlueprintVisible);
	UPROPERTY_REG(RowSpan, CPF_Edit | CPF_BlueprintVisible);
	UPROPERTY_REG(Column, CPF_Edit | CPF_BlueprintVisible);
	UPROPERTY_REG(ColumnSpan, CPF_Edit | CPF_BlueprintVisible);
	UPROPERTY_REG(Layer, CPF_Edit | CPF_BlueprintVisible);
	UFUNCTION_REG(SetRow, FUNC_BlueprintCallable, "InRow");
	UFUNCTION_REG(SetRowSpan, FUNC_BlueprintCallable, "InRowSpan");
	UFUNCTION_REG(SetColumn, FUNC_BlueprintCallable, "InColumn");
	UFUNCTION_REG(SetColumnSpan, FUNC_BlueprintCallable, "InColumnSpan");
	UFUNCTION_REG(SetLayer, FUNC_BlueprintCallable, "InLayer");
}

void UGridSlot::SetRow(int32 In) { Row = FMath::Max(0, In); SynchronizeSlot(); }
void UGridSlot::SetRowSpan(int32 In) { RowSpan = FMath::Max(1, In); SynchronizeSlot(); }
void UGridSlot::SetColumn(int32 In) { Column = FMath::Max(0, In); SynchronizeSlot(); }
void UGridSlot::SetColumnSpan(int32 In) { ColumnSpan = FMath::Max(1, In); SynchronizeSlot(); }
void UGridSlot::SetLayer(int32 In) { Layer = In; SynchronizeSlot(); }

void UGridSlot::SynchronizeSlot()
{
	if (SlateSlot)
	{
		SGridPanel::FSlot* S = static_cast<SGridPanel::FSlot*>(SlateSlot);
		S->Row = FMath::Max(0, Row);
		S->Column = FMath::Max(0, Column);
		S->RowSpanValue = FMath::Max(1, RowSpan);
		S->ColumnSpanValue = FMath::Max(1, ColumnSpan);
		S->LayerValue = Layer;
		S->GetOwnerWidget()->Invalidate(EInvalidateWidgetReason::Layout);
	}
}

IMPLEMENT_CLASS(UGridPanel, CLASS_None)
{
	UPROPERTY_REG(ColumnFill, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	UPROPERTY_REG(RowFill, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	UFUNCTION_REG(AddChildToGrid, FUNC_BlueprintCallable, "Content", "InRow", "InColumn");
	UFUNCTION_REG(SetColumnFill, FUNC_BlueprintCallable, "ColumnIndex", "Coefficient");
	UFUNCTION_REG(SetRowFill, FUNC_BlueprintCallable, "RowIndex", "Coefficient");
}

UClass* UGridPanel::GetSlotClass() const { return UGridSlot::StaticClass(); }

UGridSlot* UGridPanel::AddChildToGrid(UWidget* Content, int32 InRow, int32 InColumn)
{
	UGridSlot* S = Cast<UGridSlot>(AddChild(Content));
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
	AddPanelSlot(MyGridPanel, InSlot, Grid ? Grid->Column : 0, Grid ? Grid->Row : 0);
}

void UGridPanel::OnSlotRemoved(UPanelSlot* InSlot) { RemovePanelSlot(MyGridPanel, InSlot); }

void UGridPanel::SetColumnFill(int32 ColumnIndex, float Coefficient)
{
	if (ColumnIndex < 0)
	{
		return;
	}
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

IMPLEMENT_CLASS(USafeZoneSlot, CLASS_None)
{
}

IMPLEMENT_CLASS(USafeZone, CLASS_None)
{
	UPROPERTY_REG(PadLeft, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	UPROPERTY_REG(PadRight, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	UPROPERTY_REG(PadTop, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	UPROPERTY_REG(PadBottom, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	UFUNCTION_REG(SetSidesToPad, FUNC_BlueprintCallable, "InPadLeft", "InPadRight", "InPadTop", "InPadBottom");
}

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
		MySafeZone->SetSidesToPad(PadLeft, PadRight, PadTop, PadBottom);
	}
}

void USafeZone::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	MySafeZone.reset();
}
