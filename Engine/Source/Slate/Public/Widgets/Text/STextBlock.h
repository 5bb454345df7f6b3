#pragma once
// A run of text: measured by the font service, wrapped at a width (or
// automatically at its allotted width), justified, drawn one element per line
// (with its drop shadow below when the shadow has colour and an offset).
// The text can be drawn upper- or lower-cased (transform policy), and lines
// wider than the widget can end in an ellipsis (overflow policy); the desired
// size is always that of the whole text. Each line is the font's line height
// times the line-height percentage, the last one too unless told otherwise.
//
// Text, colour, shadow colour and shadow offset may be bound to getters: they
// are read again every frame and the widget changes only when they did.

#include "Fonts/FontMeasure.h"
#include "Styling/SlateTypes.h"
#include "Widgets/SWidget.h"

class STextBlock : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(STextBlock)
		: _Text(FText()), _Font(FTextBlockStyle::GetDefault().Font), _ColorAndOpacity(FLinearColor::White), _WrapTextAt(0.f),
		  _AutoWrapText(false), _Justification(ETextJustify::Left), _LineHeightPercentage(1.f), _ApplyLineHeightToBottomLine(true),
		  _TransformPolicy(ETextTransformPolicy::None)
	{
	}
		SLATE_ATTRIBUTE(FText, Text)
		SLATE_STYLE_ARGUMENT(FTextBlockStyle, TextStyle)
		SLATE_ATTRIBUTE(FSlateFontInfo, Font)
		SLATE_ATTRIBUTE(FSlateColor, ColorAndOpacity)
		SLATE_ATTRIBUTE(FVector2D, ShadowOffset)
		SLATE_ATTRIBUTE(FLinearColor, ShadowColorAndOpacity)
		SLATE_ATTRIBUTE(float, WrapTextAt)
		SLATE_ATTRIBUTE(bool, AutoWrapText)
		SLATE_ATTRIBUTE(ETextJustify, Justification)
		SLATE_ATTRIBUTE(float, LineHeightPercentage)
		SLATE_ATTRIBUTE(bool, ApplyLineHeightToBottomLine)
		SLATE_ATTRIBUTE(FMargin, Margin)
		SLATE_ATTRIBUTE(ETextTransformPolicy, TransformPolicy)
		SLATE_ARGUMENT(TOptional<ETextOverflowPolicy>, OverflowPolicy)
		SLATE_ARGUMENT(int32, MaxLines)
	SLATE_END_ARGS()

	STextBlock();
	void Construct(const FArguments& InArgs);
	FName GetType() const override { return FName("STextBlock"); }

	/** The text as given (before its transform); a bound text is read now. */
	FText GetText() const { return BoundText.Get(); }
	void SetText(const TAttribute<FText>& InText);
	void SetFont(const FSlateFontInfo& InFont);
	const FSlateFontInfo& GetFont() const { return Font; }
	void SetColorAndOpacity(const TAttribute<FSlateColor>& InColor);
	void SetShadowOffset(const TAttribute<FVector2D>& InShadowOffset);
	void SetShadowColorAndOpacity(const TAttribute<FLinearColor>& InShadowColorAndOpacity);
	FVector2D GetShadowOffset() const { return CachedShadowOffset; }
	FLinearColor GetShadowColorAndOpacity() const { return CachedShadowColor; }
	void SetWrapTextAt(float InWrapTextAt);
	void SetAutoWrapText(bool bInAutoWrap);
	void SetJustification(ETextJustify InJustification);
	void SetLineHeightPercentage(float InPercentage);
	/** Off: the last line is the font's line height, whatever the percentage. */
	void SetApplyLineHeightToBottomLine(bool bInApplyLineHeightToBottomLine);
	void SetMargin(const FMargin& InMargin);
	void SetTransformPolicy(ETextTransformPolicy InTransformPolicy);
	ETextTransformPolicy GetTransformPolicy() const { return TransformPolicy; }
	/** Unset: Clip. */
	void SetOverflowPolicy(TOptional<ETextOverflowPolicy> InOverflowPolicy);
	ETextOverflowPolicy GetOverflowPolicy() const { return OverflowPolicy; }
	/** 0: no limit. */
	void SetMaxLines(int32 InMaxLines);
	/** The lines of the last layout (wrapped at the last width, transformed, before any ellipsis). */
	TArray<FString> GetWrappedLinesForTest() const;

	/** The text a transform policy makes of a text (case mapping follows the current culture). */
	static FString ApplyTransformPolicy(const FText& InText, ETextTransformPolicy InPolicy);
	/** The line itself when it fits Width, else its longest start that fits with an ellipsis after it; bForce adds the ellipsis anyway. */
	static FString FitLineWithEllipsis(const FString& Line, const FSlateFontInfo& InFont, float Width, bool bForce, const FSlateFontMeasure& Measure);

protected:
	FVector2D ComputeDesiredSize(float) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	float WrapWidthFor(float AllottedWidth) const;
	const TArray<FWrappedTextLine>& LayoutLines(float WrapWidth) const;
	float TextHeightFor(int32 LineCount) const;
	/** Reads the bound attributes into the cached values; what changed, as the invalidation it needs. */
	EInvalidateWidgetReason UpdateBoundValues() const;
	void UpdateBindingTimer();
	EActiveTimerReturnType PollBoundAttributes(double InCurrentTime, float InDeltaTime);
	bool HasBoundAttributes() const;

	TAttribute<FText> BoundText;
	TAttribute<FSlateColor> ColorAndOpacity = FSlateColor(FLinearColor::White);
	TAttribute<FVector2D> ShadowOffset = FVector2D::ZeroVector;
	TAttribute<FLinearColor> ShadowColorAndOpacity = FLinearColor::Transparent;
	FSlateFontInfo Font;
	float WrapTextAt = 0.f;
	bool bAutoWrapText = false;
	ETextJustify Justification = ETextJustify::Left;
	float LineHeightPercentage = 1.f;
	bool bApplyLineHeightToBottomLine = true;
	FMargin Margin;
	ETextTransformPolicy TransformPolicy = ETextTransformPolicy::None;
	ETextOverflowPolicy OverflowPolicy = ETextOverflowPolicy::Clip;
	int32 MaxLines = 0;

	// What the bound attributes gave at the last read, and the text as drawn.
	mutable FString CachedSourceText;
	mutable FString DisplayText;
	mutable FSlateColor CachedColor = FLinearColor::White;
	mutable FVector2D CachedShadowOffset = FVector2D::ZeroVector;
	mutable FLinearColor CachedShadowColor = FLinearColor::Transparent;
	TSharedPtr<FActiveTimerHandle> BindingTimer;

	mutable TArray<FWrappedTextLine> CachedLines;
	mutable float CachedWrapWidth = -2.f;
	mutable uint64 CachedKey = 0;
	mutable float LastAllottedWidth = 0.f;
};
