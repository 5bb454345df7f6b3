#pragma once
// Text with styled runs: "<Name>run</>" draws the run in the decorator style
// set's text style of that name, the rest in the block's text style; the
// entities &amp; &quot; &lt; &gt; stand for their characters. Runs wrap
// together at word boundaries and lines are justified as a whole.

#include "CoreMinimal.h"
#include "Styling/SlateStyle.h"
#include "Styling/SlateTypes.h"
#include "Widgets/SWidget.h"

class SRichTextBlock : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SRichTextBlock)
		: _TextStyle(&FTextBlockStyle::GetDefault()), _DecoratorStyleSet(nullptr), _WrapTextAt(0.f), _Justification(ETextJustify::Left),
		  _LineHeightPercentage(1.f), _ApplyLineHeightToBottomLine(true)
	{
	}
		SLATE_ARGUMENT(FText, Text)
		SLATE_STYLE_ARGUMENT(FTextBlockStyle, TextStyle)
		SLATE_ARGUMENT(const FSlateStyleSet*, DecoratorStyleSet)
		SLATE_ARGUMENT(float, WrapTextAt)
		SLATE_ARGUMENT(ETextJustify, Justification)
		SLATE_ARGUMENT(float, LineHeightPercentage)
		SLATE_ARGUMENT(bool, ApplyLineHeightToBottomLine)
	SLATE_END_ARGS()

	/** One run of one style on one line. */
	struct FRun
	{
		FString Text;
		/** Empty for the block's own style. */
		FName Style;
		float Width = 0.f;
	};
	struct FLine
	{
		TArray<FRun> Runs;
		float Width = 0.f;
	};

	void Construct(const FArguments& InArgs);
	FName GetType() const override { return FName("SRichTextBlock"); }

	void SetText(const FText& InText);
	const FText& GetText() const { return Text; }
	void SetTextStyle(const FTextBlockStyle& InTextStyle);
	const FTextBlockStyle& GetTextStyle() const { return TextStyle; }
	/** The set must outlive its use (the owner keeps it). */
	void SetDecoratorStyleSet(const FSlateStyleSet* InStyleSet);
	void SetWrapTextAt(float InWrapTextAt);
	float GetWrapTextAt() const { return WrapTextAt; }
	void SetJustification(ETextJustify InJustification);
	void SetLineHeightPercentage(float InPercentage);
	void SetApplyLineHeightToBottomLine(bool bInApply);
	/** Lays the text out again (after a change of the style set's styles). */
	void Refresh();

	/** The runs of the markup, before wrapping. */
	static TArray<FRun> ParseMarkup(const FString& Markup);
	/** The lines as laid out now. */
	const TArray<FLine>& GetLines() const;

protected:
	FVector2D ComputeDesiredSize(float) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	const FTextBlockStyle& StyleOf(const FName& Name) const;
	float LineHeightOf(const FLine& Line) const;
	float LineWidthOf(const FLine& Line) const;
	float FontHeightOf(const FLine& Line) const;

	FText Text;
	FTextBlockStyle TextStyle;
	const FSlateStyleSet* StyleSet = nullptr;
	float WrapTextAt = 0.f;
	ETextJustify Justification = ETextJustify::Left;
	float LineHeightPercentage = 1.f;
	bool bApplyLineHeightToBottomLine = true;
	mutable TArray<FLine> Lines;
	mutable bool bLinesValid = false;
};
