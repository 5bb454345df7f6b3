/*
 * Puts a button widget's properties in front of a Slate SButton and passes the Slate events on to
 * the widget's own delegates. Setters store the value first and push it only while an SButton
 * exists, so earlier changes reach Slate with the next build and synchronize. The single child
 * goes through its slot, which keeps its own link to the same SButton and pushes padding and
 * alignment itself.
 */
#include "Components/Button.h"

#include "Widgets/Input/SButton.h"

// --- Slot ---

void UButtonSlot::BuildSlot(TSharedRef<SButton> InButton)
{
	// Has to be set before SynchronizeProperties, whose setters reach the SButton only through
	// this link.
	Button = InButton;
	SynchronizeProperties();
	InButton->SetContent(Content ? Content->TakeWidget() : SNullWidget::NullWidget);
}

void UButtonSlot::SetPadding(FMargin InPadding)
{
	Padding = InPadding;
	// The link is weak, so the slot does not keep the SButton alive. Once it has expired, only the
	// stored value changes.
	if (const TSharedPtr<SButton> B = Button.lock())
	{
		B->SetContentPadding(InPadding);
	}
}

void UButtonSlot::SetHorizontalAlignment(EHorizontalAlignment InHorizontalAlignment)
{
	HorizontalAlignment = InHorizontalAlignment;
	if (const TSharedPtr<SButton> B = Button.lock())
	{
		B->SetHAlign(InHorizontalAlignment);
	}
}

void UButtonSlot::SetVerticalAlignment(EVerticalAlignment InVerticalAlignment)
{
	VerticalAlignment = InVerticalAlignment;
	if (const TSharedPtr<SButton> B = Button.lock())
	{
		B->SetVAlign(InVerticalAlignment);
	}
}

void UButtonSlot::SynchronizeProperties()
{
	// Each stored value is fed back through its own setter, which leaves the field as it was and
	// pushes it to Slate.
	SetPadding(Padding);
	SetHorizontalAlignment(HorizontalAlignment);
	SetVerticalAlignment(VerticalAlignment);
}

void UButtonSlot::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	Button.reset();
}

// --- Button ---

UButton::UButton() : WidgetStyle(FButtonStyle::GetDefault()) {}

UClass* UButton::GetSlotClass() const { return UButtonSlot::StaticClass(); }

TSharedRef<SWidget> UButton::RebuildWidget()
{
	// The two colours are not passed here, so they arrive with SynchronizeProperties. IsFocusable
	// goes the other way: it is handed over at construction and not pushed there.
	MyButton = SNew(SButton)
		.ButtonStyle(&WidgetStyle)
		.ClickMethod(ClickMethod)
		.TouchMethod(TouchMethod)
		.PressMethod(PressMethod)
		.IsFocusable(IsFocusable)
		.OnClicked(FOnClicked::CreateUObject(this, &UButton::SlateHandleClicked))
		.OnPressed(FSimpleDelegate::CreateUObject(this, &UButton::SlateHandlePressed))
		.OnReleased(FSimpleDelegate::CreateUObject(this, &UButton::SlateHandleReleased))
		.OnHovered(FSimpleDelegate::CreateUObject(this, &UButton::SlateHandleHovered))
		.OnUnhovered(FSimpleDelegate::CreateUObject(this, &UButton::SlateHandleUnhovered));
	// A child added before the SButton existed was skipped by OnSlotAdded, so it is attached now.
	if (UButtonSlot* ContentSlot = Cast<UButtonSlot>(GetContentSlot()))
	{
		ContentSlot->BuildSlot(TSharedRef<SButton>(MyButton));
	}
	return TSharedRef<SWidget>(MyButton);
}

void UButton::OnSlotAdded(UPanelSlot* InSlot)
{
	if (UButtonSlot* ButtonSlot = Cast<UButtonSlot>(InSlot); ButtonSlot && MyButton)
	{
		ButtonSlot->BuildSlot(TSharedRef<SButton>(MyButton));
	}
}

void UButton::OnSlotRemoved(UPanelSlot*)
{
	// The SButton itself stays and shows the null widget until another slot is built into it.
	if (MyButton)
	{
		MyButton->SetContent(SNullWidget::NullWidget);
	}
}

void UButton::SynchronizeProperties()
{
	Super::SynchronizeProperties();
	if (MyButton)
	{
		MyButton->SetButtonStyle(&WidgetStyle);
		MyButton->SetColorAndOpacity(ColorAndOpacity);
		MyButton->SetBorderBackgroundColor(BackgroundColor);
		MyButton->SetClickMethod(ClickMethod);
		MyButton->SetTouchMethod(TouchMethod);
		MyButton->SetPressMethod(PressMethod);
	}
}

void UButton::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	MyButton.reset();
}

void UButton::SetStyle(const FButtonStyle& InStyle)
{
	WidgetStyle = InStyle;
	// The pointer is the same one as at build time; only the style behind it has changed.
	if (MyButton)
	{
		MyButton->SetButtonStyle(&WidgetStyle);
	}
}

void UButton::SetColorAndOpacity(FLinearColor InColorAndOpacity)
{
	ColorAndOpacity = InColorAndOpacity;
	if (MyButton)
	{
		MyButton->SetColorAndOpacity(InColorAndOpacity);
	}
}

void UButton::SetBackgroundColor(FLinearColor InBackgroundColor)
{
	BackgroundColor = InBackgroundColor;
	if (MyButton)
	{
		MyButton->SetBorderBackgroundColor(InBackgroundColor);
	}
}

bool UButton::IsPressed() const { return MyButton && MyButton->IsPressed(); }

void UButton::SetClickMethod(EButtonClickMethod::Type InClickMethod)
{
	ClickMethod = InClickMethod;
	if (MyButton)
	{
		MyButton->SetClickMethod(InClickMethod);
	}
}

void UButton::SetTouchMethod(EButtonTouchMethod::Type InTouchMethod)
{
	TouchMethod = InTouchMethod;
	if (MyButton)
	{
		MyButton->SetTouchMethod(InTouchMethod);
	}
}

void UButton::SetPressMethod(EButtonPressMethod::Type InPressMethod)
{
	PressMethod = InPressMethod;
	if (MyButton)
	{
		MyButton->SetPressMethod(InPressMethod);
	}
}

FReply UButton::SlateHandleClicked()
{
	OnClicked.Broadcast();
	// The click counts as handled even when nothing is bound to OnClicked, so it does not bubble
	// on to parent widgets.
	return FReply::Handled();
}

void UButton::SlateHandlePressed() { OnPressed.Broadcast(); }
void UButton::SlateHandleReleased() { OnReleased.Broadcast(); }
void UButton::SlateHandleHovered() { OnHovered.Broadcast(); }
void UButton::SlateHandleUnhovered() { OnUnhovered.Broadcast(); }
