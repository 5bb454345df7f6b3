/*
 * Keeps an editable text's content and options as properties and mirrors them into a Slate
 * SEditableText. Setters store first and push if the Slate widget exists. User input flows the
 * other way, through the change and commit handlers.
 */
#include "Components/EditableText.h"

#include "Widgets/Input/SEditableText.h"

UEditableText::UEditableText() : WidgetStyle(FEditableTextStyle::GetDefault()) {}

TSharedRef<SWidget> UEditableText::RebuildWidget()
{
	// Only the minimum width and the callbacks are given here; text, hint, font, colour and flags
	// follow in SynchronizeProperties.
	MyEditableText = SNew(SEditableText)
		.MinDesiredWidth(MinimumDesiredWidth)
		.OnTextChanged(FOnTextChanged::CreateUObject(this, &UEditableText::HandleOnTextChanged))
		.OnTextCommitted(FOnTextCommitted::CreateUObject(this, &UEditableText::HandleOnTextCommitted));
	return TSharedRef<SWidget>(MyEditableText);
}

void UEditableText::SynchronizeProperties()
{
	Super::SynchronizeProperties();
	if (MyEditableText)
	{
		MyEditableText->SetText(Text);
		MyEditableText->SetHintText(HintText);
		MyEditableText->SetFont(WidgetStyle.Font);
		MyEditableText->SetColorAndOpacity(WidgetStyle.ColorAndOpacity);
		MyEditableText->SetIsReadOnly(IsReadOnly);
		MyEditableText->SetIsPassword(IsPassword);
	}
}

void UEditableText::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	MyEditableText.reset();
}

// The Slate widget answers while it exists, the stored copy before the build and after a release.
FText UEditableText::GetText() const { return MyEditableText ? MyEditableText->GetText() : Text; }

void UEditableText::SetText(FText InText)
{
	Text = InText;
	if (MyEditableText)
	{
		MyEditableText->SetText(Text);
	}
}

void UEditableText::SetHintText(FText InHintText)
{
	HintText = InHintText;
	if (MyEditableText)
	{
		MyEditableText->SetHintText(HintText);
	}
}

void UEditableText::SetIsReadOnly(bool InbIsReadyOnly)
{
	IsReadOnly = InbIsReadyOnly;
	if (MyEditableText)
	{
		MyEditableText->SetIsReadOnly(IsReadOnly);
	}
}

void UEditableText::SetIsPassword(bool InbIsPassword)
{
	IsPassword = InbIsPassword;
	if (MyEditableText)
	{
		MyEditableText->SetIsPassword(IsPassword);
	}
}

void UEditableText::SetFont(FSlateFontInfo InFontInfo)
{
	// Replaces the font alone; the colour in WidgetStyle stays.
	WidgetStyle.Font = InFontInfo;
	if (MyEditableText)
	{
		MyEditableText->SetFont(WidgetStyle.Font);
	}
}

void UEditableText::HandleOnTextChanged(const FText& InText)
{
	// Stored before the broadcast, so a listener that triggers a synchronize pushes the new text
	// and not the old one.
	Text = InText;
	OnTextChanged.Broadcast(InText);
}

void UEditableText::HandleOnTextCommitted(const FText& InText, ETextCommit CommitMethod)
{
	Text = InText;
	OnTextCommitted.Broadcast(InText, CommitMethod);
}
