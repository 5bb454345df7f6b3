#pragma once
// A run of text: measured by the font service, wrapped at a width (or
// automatically at its allotted width), justified, drawn one element per line.

#include "Fonts/FontMeasure.h"
#include "Styling/SlateTypes.h"
#include "Widgets/SWidget.h"

class STextBlock : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(STextBlock)
		: _Text(FText()), _Font(FTextBlockStyle::GetDefault().Font), _ColorAndOpacity(FLinearColor::White), _WrapTextAt(0.f),
		  _AutoWrapText(false), _Justification(ETextJustify::Left), _LineHeightPercentage(1.f)
	{
	}
		SLATE_ATTRIBUTE(FText, Text)
		SLATE_STYLE_ARGUMENT(FTextBlockStyle, TextStyle)
		SLATE_ATTRIBUTE(FSlateFontInfo, Font)
		SLATE_ATTRIBUTE(FSlateColor, ColorAndOpacity)
		SLATE_ATTRIBUTE(float, WrapTextAt)
		SLATE_ATTRIBUTE(bool, AutoWrapText)
		SLATE_ATTRIBUTE(ETextJustify, Justification)
		SLATE_ATTRIBUTE(float, LineHeightPercentage)
		SLATE_ATTRIBUTE(FMargin, Margin)
		SLATE_ARGUMENT(int32, MaxLines)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);
	FName GetType() const override { return FName("STextBlock"); }

	const FText& GetText() const { return Text; }
	void SetText(const FText& InText);
	void SetFont(const FSlateFontInfo& InFont);
	const FSlateFontInfo& GetFont() const { return Font; }
	void SetColorAndOpacity(const FSlateColor& InColor);
	void SetWrapTextAt(float InWrapTextAt);
	void SetAutoWrapText(bool bInAutoWrap);
	void SetJustification(ETextJustify InJustification);
	void SetLineHeightPercentage(float InPercentage);
	void SetMargin(const FMargin& InMargin);
	/** 0: no limit. */
	void SetMaxLines(int32 InMaxLines);
	/** The lines of the last layout (wrapped at the last width). */
	TArray<FString> GetWrappedLinesForTest() const;

protected:
	FVector2D ComputeDesiredSize(float) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	float WrapWidthFor(float AllottedWidth) const;
	const TArray<FWrappedTextLine>& LayoutLines(float WrapWidth) const;

	FText Text;
	FSlateFontInfo Font;
	FSlateColor ColorAndOpacity = FLinearColor::White;
	float WrapTextAt = 0.f;
	bool bAutoWrapText = false;
	ETextJustify Justification = ETextJustify::Left;
	float LineHeightPercentage = 1.f;
	FMargin Margin;
	int32 MaxLines = 0;
	FVector2D ShadowOffset = FVector2D::ZeroVector;
	FLinearColor ShadowColor = FLinearColor::Transparent;

	mutable TArray<FWrappedTextLine> CachedLines;
	mutable float CachedWrapWidth = -2.f;
	mutable uint64 CachedKey = 0;
	mutable float LastAllottedWidth = 0.f;
};
