#pragma once
// Term and definition lines as label and value columns, laid out by the
// panel itself. Single-line mode: rows of one fixed height against the
// bottom edge, up to MaxColumns column pairs, "+{0} more" for what does not
// fit. Content mode: one column pair whose values wrap, each label stacked
// above its value when the pair does not fit the width.

#include "CoreMinimal.h"
#include "Events/NorvaLabCardSource.h"
#include "Fonts/SlateFontInfo.h"
#include "Layout/Children.h"
#include "Styling/SlateColor.h"
#include "Widgets/SWidget.h"

class STextBlock;

/** Fonts, colours and metrics of a grid; copied whole from its owner. */
struct FNorvaLabDefinitionGridStyle
{
	/** Labels and the "+{0} more" cell. */
	FSlateFontInfo LabelFont;
	FSlateFontInfo ValueFont;
	/** Values of lines with bMono. */
	FSlateFontInfo MonoFont;
	FSlateColor LabelColor;
	FSlateColor ValueColor;
	/** Line-height percentage of labels, the more cell and values that are not mono (mono values use 1). */
	float LineHeight = 1.f;
	/** Single-line mode: the height of every row. */
	float RowHeight = 20.f;
	float LabelGap = 12.f;
	float ColumnGap = 24.f;
	/** Content mode, stacked: space between two entries. */
	float StackGap = 8.f;
	/** The least value width a column pair must get. */
	float MinValueWidth = 120.f;
	/** Single-line mode: most column pairs. */
	int32 MaxColumns = 3;
	bool bSingleLine = true;
};

struct FNorvaLabDefinitionGridColumn
{
	int32 FirstEntry = 0;
	int32 EntryCount = 0;
	float X = 0.f;
	float LabelWidth = 0.f;
	float ValueWidth = 0.f;
};

/** Entry i of the shown lines sits in column i / Rows, row i mod Rows. */
struct FNorvaLabDefinitionGridLayout
{
	TArray<FNorvaLabDefinitionGridColumn> Columns;
	int32 Rows = 0;
	int32 Shown = 0;
	int32 Hidden = 0;
	bool bFits = false;
	/** Label above value. */
	bool bStacked = false;
};

/** What the layout is chosen from. */
struct FNorvaLabDefinitionGridMeasures
{
	TArray<float> LabelWidths;
	TArray<float> ValueWidths;
	float MoreWidth = 0.f;
	float AvailableWidth = 0.f;
	/** 0: no limit. */
	int32 MaxRows = 0;
	float LabelGap = 12.f;
	float ColumnGap = 24.f;
	float MinValueWidth = 120.f;
	int32 MaxColumns = 3;
};

class SNorvaLabDefinitionGrid : public SPanel
{
public:
	SLATE_BEGIN_ARGS(SNorvaLabDefinitionGrid) {}
	SLATE_END_ARGS()

	SNorvaLabDefinitionGrid();
	~SNorvaLabDefinitionGrid() override;

	void Construct(const FArguments& InArgs);
	FName GetType() const override { return FName("SNorvaLabDefinitionGrid"); }

	/** Rebuilds the label and value texts for the lines. */
	void SetLines(const TArray<FNorvaLabNoteLine>& InLines);
	/** Pushes Style into every text. */
	void ApplyStyle();
	/** "+{0} more" with the lines the last layout left out; empty when none. */
	FText GetMoreText() const;
	/** The value's wrap width in content mode, from the last layout; 0 for a line not shown. */
	float GetValueWrapWidth(int32 EntryIndex) const;

	FNorvaLabDefinitionGridLayout ComputeLayout(const FVector2D& AllottedSize) const;
	static FNorvaLabDefinitionGridLayout ChooseLayout(const FNorvaLabDefinitionGridMeasures& Measures);
	static bool TryColumns(const FNorvaLabDefinitionGridMeasures& Measures, int32 EntryCount, int32 ColumnCount, int32 RowCount, int32 ShownCount,
		FNorvaLabDefinitionGridLayout& OutLayout);
	/** A max-min fair share of Space: no width above its wanted one unless every one is met, then the rest spread evenly. */
	static TArray<float> ShareWidths(const TArray<float>& Wanted, float Space);

	FChildren* GetChildren() override { return &Children; }

	FNorvaLabDefinitionGridStyle Style;
	TArray<FNorvaLabNoteLine> Lines;
	TSharedPtr<STextBlock> MoreText;
	/** MoreText first, then per line its label (2i + 1) and value (2i + 2). */
	TSlotlessChildren<STextBlock> Children;
	/** Computed at the last arrange. */
	mutable FNorvaLabDefinitionGridLayout Layout;

protected:
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

private:
	TSharedRef<STextBlock> LabelOf(int32 Index) const { return Children[2 * Index + 1]; }
	TSharedRef<STextBlock> ValueOf(int32 Index) const { return Children[2 * Index + 2]; }
	int32 LineCount() const { return FMath::Min(Lines.Num(), (Children.Num() - 1) / 2); }
	/** Single-line mode: the rows that fit the height (at least 1). */
	int32 RowsThatFit(float Height) const;
};
