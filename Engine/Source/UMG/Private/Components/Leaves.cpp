#include "Components/Image.h"
#include "Components/Spacer.h"
#include "Components/TextBlock.h"

#include "Styling/SlateTypes.h"
#include "Widgets/SBoxWidgets.h"
#include "Widgets/Text/STextBlock.h"

// --- Text block ---

IMPLEMENT_CLASS(UTextBlock, CLASS_None)
{
	UPROPERTY_REG(Text, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	UPROPERTY_REG(AutoWrapText, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	UPROPERTY_REG(WrapTextAt, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	UPROPERTY_REG(Justification, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	UPROPERTY_REG(Margin, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	UPROPERTY_REG(LineHeightPercentage, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	UFUNCTION_REG(SetText, FUNC_BlueprintCallable, "InText");
	UFUNCTION_REG(GetText, FUNC_BlueprintCallable);
	UFUNCTION_REG(SetAutoWrapText, FUNC_BlueprintCallable, "InAutoTextWrap");
	UFUNCTION_REG(SetWrapTextAt, FUNC_BlueprintCallable, "InWrapTextAt");
	UFUNCTION_REG(SetJustification, FUNC_BlueprintCallable, "InJustification");
	UFUNCTION_REG(SetMargin, FUNC_BlueprintCallable, "InMargin");
}

UTextBlock::UTextBlock()
{
	Font = FTextBlockStyle::GetDefault().Font;
	Font.Size = 24.f;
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
		MyTextBlock->SetText(Text);
		MyTextBlock->SetFont(Font);
		MyTextBlock->SetColorAndOpacity(ColorAndOpacity);
		MyTextBlock->SetAutoWrapText(AutoWrapText);
		MyTextBlock->SetWrapTextAt(WrapTextAt);
		MyTextBlock->SetJustification(Justification);
		MyTextBlock->SetMargin(Margin);
		MyTextBlock->SetLineHeightPercentage(LineHeightPercentage);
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
	if (MyTextBlock)
	{
		MyTextBlock->SetText(Text);
	}
}

void UTextBlock::SetColorAndOpacity(FSlateColor InColorAndOpacity)
{
	ColorAndOpacity = InColorAndOpacity;
	if (MyTextBlock)
	{
		MyTextBlock->SetColorAndOpacity(ColorAndOpacity);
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

// --- Image ---

IMPLEMENT_CLASS(UImage, CLASS_None)
{
	UPROPERTY_REG(ColorAndOpacity, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	UFUNCTION_REG(SetColorAndOpacity, FUNC_BlueprintCallable, "InColorAndOpacity");
	UFUNCTION_REG(SetOpacity, FUNC_BlueprintCallable, "InOpacity");
	UFUNCTION_REG(SetBrushTintColor, FUNC_BlueprintCallable, "TintColor");
	UFUNCTION_REG(SetDesiredSizeOverride, FUNC_BlueprintCallable, "DesiredSize");
}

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

IMPLEMENT_CLASS(USpacer, CLASS_None)
{
	UPROPERTY_REG(Size, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	UFUNCTION_REG(SetSize, FUNC_BlueprintCallable, "InSize");
}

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
