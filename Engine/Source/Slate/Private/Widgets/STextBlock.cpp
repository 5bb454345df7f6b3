#include "Widgets/Text/STextBlock.h"

#include "Fonts/FontMeasure.h"
#include "Misc/StringUtils.h"

#include <functional>

const FTextBlockStyle& FTextBlockStyle::GetDefault()
{
	static const FTextBlockStyle Default = [] {
		FTextBlockStyle S;
		S.Font = FSlateFontInfo(nullptr, 10.f, FName("Regular"));
		return S;
	}();
	return Default;
}

const FEditableTextStyle& FEditableTextStyle::GetDefault()
{
	static const FEditableTextStyle Default = [] {
		FEditableTextStyle S;
		S.Font = FTextBlockStyle::GetDefault().Font;
		return S;
	}();
	return Default;
}

void STextBlock::Construct(const FArguments& InArgs)
{
	if (InArgs._TextStyle)
	{
		Font = InArgs._TextStyle->Font;
		ColorAndOpacity = InArgs._TextStyle->ColorAndOpacity;
		ShadowOffset = InArgs._TextStyle->ShadowOffset;
		ShadowColor = InArgs._TextStyle->ShadowColorAndOpacity;
	}
	if (!InArgs._TextStyle || InArgs._Font.IsSet())
	{
		Font = InArgs._Font.Get(Font);
	}
	Text = InArgs._Text.Get();
	ColorAndOpacity = InArgs._ColorAndOpacity.Get(ColorAndOpacity);
	WrapTextAt = InArgs._WrapTextAt.Get(0.f);
	bAutoWrapText = InArgs._AutoWrapText.Get(false);
	Justification = InArgs._Justification.Get(ETextJustify::Left);
	LineHeightPercentage = InArgs._LineHeightPercentage.Get(1.f);
	Margin = InArgs._Margin.Get(FMargin());
	MaxLines = InArgs._MaxLines;
}

void STextBlock::SetText(const FText& InText)
{
	if (!Text.IdenticalTo(InText) && Text.ToString() != InText.ToString())
	{
		Text = InText;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	else
	{
		Text = InText;
	}
}

void STextBlock::SetFont(const FSlateFontInfo& InFont)
{
	SetAndInvalidate(Font, InFont, EInvalidateWidgetReason::Layout);
}

void STextBlock::SetColorAndOpacity(const FSlateColor& InColor)
{
	SetAndInvalidate(ColorAndOpacity, InColor, EInvalidateWidgetReason::Paint);
}

void STextBlock::SetWrapTextAt(float In) { SetAndInvalidate(WrapTextAt, In, EInvalidateWidgetReason::Layout); }
void STextBlock::SetAutoWrapText(bool In) { SetAndInvalidate(bAutoWrapText, In, EInvalidateWidgetReason::Layout); }
void STextBlock::SetJustification(ETextJustify In) { SetAndInvalidate(Justification, In, EInvalidateWidgetReason::Paint); }
void STextBlock::SetLineHeightPercentage(float In) { SetAndInvalidate(LineHeightPercentage, In, EInvalidateWidgetReason::Layout); }
void STextBlock::SetMaxLines(int32 In) { SetAndInvalidate(MaxLines, In, EInvalidateWidgetReason::Layout); }

void STextBlock::SetMargin(const FMargin& InMargin)
{
	SetAndInvalidate(Margin, InMargin, EInvalidateWidgetReason::Layout);
}

float STextBlock::WrapWidthFor(float AllottedWidth) const
{
	// Auto wrap uses the width the parent gave at the last arrange; an explicit width wins when smaller.
	float Width = WrapTextAt > 0.f ? WrapTextAt : 0.f;
	if (bAutoWrapText && AllottedWidth > 0.f)
	{
		const float Auto = FMath::Max(1.f, AllottedWidth - Margin.GetTotalHorizontal());
		Width = Width > 0.f ? FMath::Min(Width, Auto) : Auto;
	}
	return Width;
}

const TArray<FWrappedTextLine>& STextBlock::LayoutLines(float WrapWidth) const
{
	FSlateFontMeasure& Measure = FSlateFontMeasure::GetActive();
	const FString& S = Text.ToString();
	const uint64 Key = std::hash<FString>()(S) ^ (uint64(reinterpret_cast<uintptr_t>(&Measure)) << 1) ^ uint64(Font.Size * 64.f)
		^ (std::hash<FString>()(Font.TypefaceFontName.ToString()) << 3) ^ uint64(Font.LetterSpacing)
		^ (uint64(reinterpret_cast<uintptr_t>(Font.GetCompositeFont())) << 5);
	if (Key != CachedKey || WrapWidth != CachedWrapWidth)
	{
		CachedLines = WrapTextLines(S, Font, WrapWidth, Measure);
		if (MaxLines > 0 && int32(CachedLines.size()) > MaxLines)
		{
			CachedLines.resize(size_t(MaxLines));
		}
		CachedKey = Key;
		CachedWrapWidth = WrapWidth;
	}
	return CachedLines;
}

TArray<FString> STextBlock::GetWrappedLinesForTest() const
{
	TArray<FString> Out;
	for (const FWrappedTextLine& L : LayoutLines(WrapWidthFor(LastAllottedWidth)))
	{
		Out.push_back(L.Text);
	}
	return Out;
}

FVector2D STextBlock::ComputeDesiredSize(float) const
{
	if (Text.IsEmpty())
	{
		return Margin.GetDesiredSize() + FVector2D(0.0, double(FSlateFontMeasure::GetActive().GetMaxCharacterHeight(Font)) * LineHeightPercentage);
	}
	const TArray<FWrappedTextLine>& Lines = LayoutLines(WrapWidthFor(LastAllottedWidth));
	float Width = 0.f;
	for (const FWrappedTextLine& L : Lines)
	{
		Width = FMath::Max(Width, L.Width);
	}
	const float LineHeight = float(FSlateFontMeasure::GetActive().GetMaxCharacterHeight(Font)) * LineHeightPercentage;
	return FVector2D(Width, LineHeight * float(Lines.size())) + Margin.GetDesiredSize();
}

int32 STextBlock::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&, FSlateWindowElementList& OutDrawElements,
	int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	const float Allotted = float(AllottedGeometry.GetLocalSize().X);
	if (bAutoWrapText && Allotted != LastAllottedWidth)
	{
		// The next prepass asks for the height of the new wrapping.
		LastAllottedWidth = Allotted;
		const_cast<STextBlock*>(this)->Invalidate(EInvalidateWidgetReason::Layout);
	}
	LastAllottedWidth = Allotted;
	const TArray<FWrappedTextLine>& Lines = LayoutLines(WrapWidthFor(Allotted));
	const float LineHeight = float(FSlateFontMeasure::GetActive().GetMaxCharacterHeight(Font)) * LineHeightPercentage;
	const FLinearColor Color = InWidgetStyle.GetColorAndOpacityTint() * ColorAndOpacity.GetColor(InWidgetStyle);
	const float InnerWidth = Allotted - Margin.GetTotalHorizontal();
	float Y = Margin.Top;
	for (const FWrappedTextLine& L : Lines)
	{
		float X = Margin.Left;
		if (Justification == ETextJustify::Center)
		{
			X += (InnerWidth - L.Width) * 0.5f;
		}
		else if (Justification == ETextJustify::Right)
		{
			X += InnerWidth - L.Width;
		}
		if (!L.Text.empty())
		{
			if (ShadowColor.A > 0.f && !ShadowOffset.IsZero())
			{
				FSlateDrawElement::MakeText(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(FVector2D(X, Y) + ShadowOffset,
					FVector2D(L.Width, LineHeight)), L.Text, Font, GetDrawEffects(bParentEnabled), ShadowColor * InWidgetStyle.GetColorAndOpacityTint());
			}
			FSlateDrawElement::MakeText(OutDrawElements, LayerId + 1, AllottedGeometry.ToPaintGeometry(FVector2D(X, Y), FVector2D(L.Width, LineHeight)),
				L.Text, Font, GetDrawEffects(bParentEnabled), Color);
		}
		Y += LineHeight;
	}
	return LayerId + 1;
}
