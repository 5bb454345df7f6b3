/*
 * Implements three widgets without children, a text block, an image and a spacer, each holding
 * properties in front of one Slate widget. RebuildWidget creates that Slate widget bare, so
 * SynchronizeProperties has to run afterwards to give it content and look. Setters store a value
 * and push it if the Slate widget exists. The text and shadow colour of a text block can also come
 * from bound delegates, which their setters unbind so that the explicit value wins.
 */
#include "Components/Image.h"
#include "Components/Spacer.h"
#include "Components/TextBlock.h"

#include "Styling/SlateTypes.h"
#include "Widgets/SBoxWidgets.h"
#include "Widgets/Text/STextBlock.h"

// --- Text block ---

namespace
{
/** A Slate attribute that reads the widget's binding while it has one, else the property's value (the engine's property binding). */
template <class T, class DelegateType>
TAttribute<T> PropertyBinding(UWidget* Owner, const DelegateType& Delegate, const T& Value)
{
	// Without a binding the attribute is a plain constant. A delegate bound later is therefore not
	// noticed until SynchronizeProperties builds the attribute again.
	if (!Delegate.IsBound())
	{
		return Value;
	}
	// Slate may hold the attribute longer than the widget lives, hence the weak pointer. Bound
	// points at a delegate that must be a member of Owner, so Weak has to be tested before Bound
	// is touched.
	TWeakObjectPtr<UWidget> Weak = Owner;
	const DelegateType* Bound = &Delegate;
	// The test runs at each read. If the delegate is unbound later, the reader gets the Value
	// captured here, not what the property holds by then.
	return TAttribute<T>::CreateLambda([Weak, Bound, Value]() { return Weak.IsValid() && Bound->IsBound() ? Bound->Execute() : Value; });
}
} // namespace

UTextBlock::UTextBlock()
{
	// Only the font is taken from the default style, and its size is then replaced by 24.
	Font = FTextBlockStyle::GetDefault().Font;
	Font.Size = 24.f;
	// The text itself takes no pointer hits, so a click on a label reaches the button behind it.
	Visibility = ESlateVisibility::SelfHitTestInvisible;
}

TSharedRef<SWidget> UTextBlock::RebuildWidget()
{
	MyTextBlock = SNew(STextBlock);
	return TSharedRef<SWidget>(MyTextBlock);
}

void UTextBlock::SynchronizeProperties()
{
	Super::SynchronizeProperties();
	if (MyTextBlock)
	{
		MyTextBlock->SetText(PropertyBinding(this, TextDelegate, Text));
		MyTextBlock->SetFont(Font);
		MyTextBlock->SetColorAndOpacity(ColorAndOpacity);
		MyTextBlock->SetShadowOffset(ShadowOffset);
		MyTextBlock->SetShadowColorAndOpacity(PropertyBinding(this, ShadowColorAndOpacityDelegate, ShadowColorAndOpacity));
		MyTextBlock->SetAutoWrapText(AutoWrapText);
		MyTextBlock->SetWrapTextAt(WrapTextAt);
		MyTextBlock->SetJustification(Justification);
		MyTextBlock->SetMargin(Margin);
		MyTextBlock->SetLineHeightPercentage(LineHeightPercentage);
		MyTextBlock->SetApplyLineHeightToBottomLine(ApplyLineHeightToBottomLine);
		MyTextBlock->SetTransformPolicy(TextTransformPolicy);
		MyTextBlock->SetOverflowPolicy(TextOverflowPolicy);
	}
}

void UTextBlock::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	MyTextBlock.reset();
}

void UTextBlock::SetText(FText InText)
{
	Text = InText;
	// A binding left in place would put its own value back over this text at the next
	// SynchronizeProperties.
	TextDelegate.Unbind();
	if (MyTextBlock)
	{
		MyTextBlock->SetText(Text);
	}
}

// Asks Slate first, because text supplied by a binding is not written to the Text property.
FText UTextBlock::GetText() const { return MyTextBlock ? MyTextBlock->GetText() : Text; }

void UTextBlock::SetColorAndOpacity(FSlateColor InColorAndOpacity)
{
	ColorAndOpacity = InColorAndOpacity;
	if (MyTextBlock)
	{
		MyTextBlock->SetColorAndOpacity(ColorAndOpacity);
	}
}

void UTextBlock::SetShadowOffset(FVector2D InShadowOffset)
{
	ShadowOffset = InShadowOffset;
	if (MyTextBlock)
	{
		MyTextBlock->SetShadowOffset(ShadowOffset);
	}
}

void UTextBlock::SetShadowColorAndOpacity(FLinearColor InShadowColorAndOpacity)
{
	ShadowColorAndOpacity = InShadowColorAndOpacity;
	// As in SetText, the binding has to go or it would replace this colour at the next
	// synchronize.
	ShadowColorAndOpacityDelegate.Unbind();
	if (MyTextBlock)
	{
		MyTextBlock->SetShadowColorAndOpacity(ShadowColorAndOpacity);
	}
}

void UTextBlock::SetFont(FSlateFontInfo InFontInfo)
{
	Font = InFontInfo;
	if (MyTextBlock)
	{
		MyTextBlock->SetFont(Font);
	}
}

void UTextBlock::SetAutoWrapText(bool InAutoTextWrap)
{
	AutoWrapText = InAutoTextWrap;
	if (MyTextBlock)
	{
		MyTextBlock->SetAutoWrapText(InAutoTextWrap);
	}
}

void UTextBlock::SetWrapTextAt(float InWrapTextAt)
{
	WrapTextAt = InWrapTextAt;
	if (MyTextBlock)
	{
		MyTextBlock->SetWrapTextAt(InWrapTextAt);
	}
}

void UTextBlock::SetJustification(ETextJustify InJustification)
{
	Justification = InJustification;
	if (MyTextBlock)
	{
		MyTextBlock->SetJustification(InJustification);
	}
}

void UTextBlock::SetMargin(FMargin InMargin)
{
	Margin = InMargin;
	if (MyTextBlock)
	{
		MyTextBlock->SetMargin(InMargin);
	}
}

void UTextBlock::SetLineHeightPercentage(float InLineHeightPercentage)
{
	LineHeightPercentage = InLineHeightPercentage;
	if (MyTextBlock)
	{
		MyTextBlock->SetLineHeightPercentage(InLineHeightPercentage);
	}
}

void UTextBlock::SetApplyLineHeightToBottomLine(bool InApplyLineHeightToBottomLine)
{
	ApplyLineHeightToBottomLine = InApplyLineHeightToBottomLine;
	if (MyTextBlock)
	{
		MyTextBlock->SetApplyLineHeightToBottomLine(InApplyLineHeightToBottomLine);
	}
}

void UTextBlock::SetTextTransformPolicy(ETextTransformPolicy InTransformPolicy)
{
	TextTransformPolicy = InTransformPolicy;
	if (MyTextBlock)
	{
		MyTextBlock->SetTransformPolicy(InTransformPolicy);
	}
}

void UTextBlock::SetTextOverflowPolicy(ETextOverflowPolicy InOverflowPolicy)
{
	TextOverflowPolicy = InOverflowPolicy;
	if (MyTextBlock)
	{
		MyTextBlock->SetOverflowPolicy(InOverflowPolicy);
	}
}

// --- Image ---

TSharedRef<SWidget> UImage::RebuildWidget()
{
	MyImage = SNew(SImage);
	return TSharedRef<SWidget>(MyImage);
}

void UImage::SynchronizeProperties()
{
	Super::SynchronizeProperties();
	if (MyImage)
	{
		// The brush goes over by address, so it has to be the member and not a temporary.
		MyImage->SetImage(&Brush);
		MyImage->SetColorAndOpacity(ColorAndOpacity);
		MyImage->SetDesiredSizeOverride(DesiredSizeOverride);
	}
}

void UImage::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	MyImage.reset();
}

void UImage::SetColorAndOpacity(FLinearColor InColorAndOpacity)
{
	ColorAndOpacity = InColorAndOpacity;
	if (MyImage)
	{
		MyImage->SetColorAndOpacity(ColorAndOpacity);
	}
}

void UImage::SetOpacity(float InOpacity)
{
	// Changes alpha only: (1, 0.5, 0, 1) with an opacity of 0.25 becomes (1, 0.5, 0, 0.25). The
	// value is not clamped here.
	FLinearColor C = ColorAndOpacity;
	C.A = InOpacity;
	SetColorAndOpacity(C);
}

void UImage::SetBrush(const FSlateBrush& InBrush)
{
	Brush = InBrush;
	if (MyImage)
	{
		MyImage->SetImage(&Brush);
	}
}

void UImage::SetBrushTintColor(FLinearColor TintColor)
{
	// Tints a copy and passes it through SetBrush, which stores and pushes it in one place. The
	// other brush settings carry over.
	FSlateBrush NewBrush = Brush;
	NewBrush.TintColor = TintColor;
	SetBrush(NewBrush);
}

void UImage::SetDesiredSizeOverride(FVector2D DesiredSize)
{
	DesiredSizeOverride = DesiredSize;
	if (MyImage)
	{
		MyImage->SetDesiredSizeOverride(DesiredSizeOverride);
	}
}

// --- Spacer ---

TSharedRef<SWidget> USpacer::RebuildWidget()
{
	MySpacer = SNew(SSpacer);
	return TSharedRef<SWidget>(MySpacer);
}

void USpacer::SynchronizeProperties()
{
	Super::SynchronizeProperties();
	if (MySpacer)
	{
		MySpacer->SetSize(Size);
	}
}

void USpacer::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	MySpacer.reset();
}

void USpacer::SetSize(FVector2D InSize)
{
	Size = InSize;
	if (MySpacer)
	{
		MySpacer->SetSize(InSize);
	}
}
