#pragma once
// Text of several runs, each in a style of its own: the markup
// "<Name>text</>" draws its text in the decorator style set's text style of
// that name (an unknown name, or text outside tags, in the block's own
// style); "&amp;", "&quot;", "&lt;" and "&gt;" stand for the characters the
// markup uses. Runs wrap together between words at the wrap width (a fixed
// WrapTextAt, the allotted width with AutoWrapText, the smaller of the two
// when both are set; a word wider than a line breaks between characters);
// lines are justified as a whole; with the multi-line ellipsis the last line
// that fits the height (the bottom margin may hold part of it) ends in "…"
// when more follow.

#include "Framework/Text/TextLayout.h"
#include "Styling/SlateStyle.h"
#include "Styling/SlateTypes.h"
#include "Types/SlateEnums.h"
#include "Widgets/SWidget.h"

class FSlateFontMeasure;

class SRichTextBlock : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SRichTextBlock)
		: _Text(FText()), _TextStyle(&FTextBlockStyle::GetDefault()), _DecoratorStyleSet(nullptr), _WrapTextAt(0.f), _AutoWrapText(false),
		  _Justification(ETextJustify::Left), _LineHeightPercentage(1.f), _ApplyLineHeightToBottomLine(true)
	{
	}
		SLATE_ATTRIBUTE(FText, Text)
		SLATE_STYLE_ARGUMENT(FTextBlockStyle, TextStyle)
		SLATE_ARGUMENT(const ISlateStyle*, DecoratorStyleSet)
		SLATE_ATTRIBUTE(float, WrapTextAt)
		SLATE_ATTRIBUTE(bool, AutoWrapText)
		SLATE_ATTRIBUTE(ETextJustify, Justification)
		SLATE_ATTRIBUTE(float, LineHeightPercentage)
		SLATE_ATTRIBUTE(bool, ApplyLineHeightToBottomLine)
		SLATE_ATTRIBUTE(FMargin, Margin)
		SLATE_ARGUMENT(TOptional<ETextOverflowPolicy>, OverflowPolicy)
	SLATE_END_ARGS()

	/** One piece of the text in one style; Style is None for the block's own. Width is set on laid-out lines only. */
	struct FRun
	{
		FString Text;
		FName Style;
		float Width = 0.f;
	};
	/** One laid-out line: its runs, its width without the blanks at its end, the height of its tallest font. */
	struct FLine
	{
		TArray<FRun> Runs;
		float Width = 0.f;
		float FontHeight = 0.f;
	};

	void Construct(const FArguments& InArgs);
	FName GetType() const override { return FName("SRichTextBlock"); }

	void SetText(const FText& InText);
	FText GetText() const { return Text; }
	void SetTextStyle(const FTextBlockStyle& InTextStyle);
	const FTextBlockStyle& GetTextStyle() const { return TextStyle; }
	/** The set must outlive its use by the block (or be replaced first). */
	void SetDecoratorStyleSet(const ISlateStyle* InStyleSet);
	void SetWrapTextAt(float InWrapTextAt);
	float GetWrapTextAt() const { return WrapTextAt; }
	void SetAutoWrapText(bool bInAutoWrap);
	void SetJustification(ETextJustify InJustification);
	void SetLineHeightPercentage(float InPercentage);
	void SetApplyLineHeightToBottomLine(bool bInApply);
	void SetMargin(const FMargin& InMargin);
	const FMargin& GetMargin() const { return Margin; }
	/** Unset: Clip. */
	void SetOverflowPolicy(TOptional<ETextOverflowPolicy> InOverflowPolicy);
	ETextOverflowPolicy GetOverflowPolicy() const { return OverflowPolicy; }
	/** Lays the text out again with the styles as they are now (after a style set changed in place). */
	void Refresh();

	/** The runs of the markup, unescaped. */
	const TArray<FRun>& GetRuns() const { return Runs; }
	/** The lines as laid out now, at the current wrap width. */
	const TArray<FLine>& GetLines() const { return LayoutLines(CurrentWrapWidth()); }
	/** The lines the last paint drew, the ellipsis included. */
	TArray<FString> GetDrawnLinesForTest() const { return DrawnLines; }
	/** The markup as runs (public for tests and the widgets that build markup). */
	static TArray<FRun> ParseMarkup(const FString& Markup);

protected:
	FVector2D ComputeDesiredSize(float) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	const FTextBlockStyle& StyleOf(const FName& Style) const;
	/** The width text wraps at when the block is AllottedWidth wide; 0 for no wrapping. */
	float WrapWidthFor(float AllottedWidth) const;
	float CurrentWrapWidth() const { return WrapWidthFor(LastAllottedWidth); }
	/** Laid out once per text, style and wrap width; kept until one of them changes. */
	const TArray<FLine>& LayoutLines(float WrapWidth) const;
	float TrimmedWidth(const FLine& Line) const;
	float LineStep(const FLine& Line) const { return Line.FontHeight * LineHeightPercentage; }
	float LinesHeight(const TArray<FLine>& Lines) const;
	void Relayout();

	FText Text;
	TArray<FRun> Runs;
	FTextBlockStyle TextStyle;
	const ISlateStyle* DecoratorStyleSet = nullptr;
	float WrapTextAt = 0.f;
	bool bAutoWrapText = false;
	ETextJustify Justification = ETextJustify::Left;
	float LineHeightPercentage = 1.f;
	bool bApplyLineHeightToBottomLine = true;
	FMargin Margin;
	ETextOverflowPolicy OverflowPolicy = ETextOverflowPolicy::Clip;
	mutable float LastAllottedWidth = 0.f;
	mutable TArray<FLine> Lines;
	mutable float LinesWrapWidth = 0.f;
	/** The font service the lines were measured with: a renderer installed later measures differently. */
	mutable const FSlateFontMeasure* LinesMeasure = nullptr;
	mutable bool bLinesValid = false;
	mutable TArray<FString> DrawnLines;
};
