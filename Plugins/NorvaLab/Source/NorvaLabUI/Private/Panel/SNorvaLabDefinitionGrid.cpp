/*
 * Arranges label and value texts in column pairs and counts the lines that find no room. SetLines
 * builds the text blocks; each arrange then measures them, lets ChooseLayout try column counts
 * through TryColumns and ShareWidths, stores the outcome in Layout and places the children by it.
 * GetMoreText, GetValueWrapWidth and ComputeDesiredSize read that stored Layout, so between
 * arranges they speak for the previous one. The choosing functions are static and work on plain
 * numbers, without any widget.
 */
#include "Panel/SNorvaLabDefinitionGrid.h"

#include "Fonts/FontMeasure.h"
#include "Framework/Application/SlateApplication.h"
#include "Layout/ArrangedWidget.h"
#include "Rendering/SlateRenderer.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "NorvaLabDefinitionGrid"

SNorvaLabDefinitionGrid::SNorvaLabDefinitionGrid() : Children(this) {}

SNorvaLabDefinitionGrid::~SNorvaLabDefinitionGrid() = default;

void SNorvaLabDefinitionGrid::Construct(const FArguments& /*InArgs*/)
{
	// The text is bound, not set, so it follows Layout.Hidden as arranges change it. This block
	// must be the first child, because LabelOf and ValueOf skip index 0.
	MoreText = SNew(STextBlock).Text(TAttribute<FText>::CreateSP(SharedThis(this).ToSharedPtr(), &SNorvaLabDefinitionGrid::GetMoreText));
	Children.Add(MoreText.ToSharedRef());
	ApplyStyle();
}

void SNorvaLabDefinitionGrid::SetLines(const TArray<FNorvaLabNoteLine>& InLines)
{
	Lines = InLines;
	// Removing from the end keeps the indices still to be visited valid, and stopping at 1 keeps
	// MoreText.
	for (int32 Index = Children.Num() - 1; Index >= 1; --Index)
	{
		Children.RemoveAt(Index);
	}
	for (const FNorvaLabNoteLine& Line : Lines)
	{
		Children.Add(SNew(STextBlock).Text(Line.Label));
		Children.Add(SNew(STextBlock).Text(Line.Value));
	}
	// The old layout's counts belong to the old lines. With an empty one, ApplyStyle gets a wrap
	// width of 0 for each value, so they stay unwrapped until the next arrange.
	Layout = FNorvaLabDefinitionGridLayout();
	ApplyStyle();
}

void SNorvaLabDefinitionGrid::ApplyStyle()
{
	const auto StyleLabel = [this](STextBlock& Text) {
		Text.SetFont(Style.LabelFont);
		Text.SetColorAndOpacity(Style.LabelColor);
		Text.SetLineHeightPercentage(Style.LineHeight);
		Text.SetApplyLineHeightToBottomLine(false);
		Text.SetOverflowPolicy(ETextOverflowPolicy::Ellipsis);
		Text.SetClipping(EWidgetClipping::ClipToBounds);
	};
	if (MoreText)
	{
		StyleLabel(*MoreText);
	}
	for (int32 Index = 0; Index < LineCount(); ++Index)
	{
		StyleLabel(*LabelOf(Index));
		STextBlock& Value = *ValueOf(Index);
		const bool bMono = Lines[Index].bMono;
		Value.SetFont(bMono ? Style.MonoFont : Style.ValueFont);
		Value.SetColorAndOpacity(Style.ValueColor);
		Value.SetLineHeightPercentage(bMono ? 1.f : Style.LineHeight);
		Value.SetApplyLineHeightToBottomLine(false);
		Value.SetAutoWrapText(false);
		if (Style.bSingleLine)
		{
			Value.SetWrapTextAt(0.f);
			Value.SetOverflowPolicy(ETextOverflowPolicy::Ellipsis);
			Value.SetClipping(EWidgetClipping::ClipToBounds);
		}
		else
		{
			// The wrap width follows the last arrange (see OnArrangeChildren); text blocks break inside a word too wide for it.
			Value.SetWrapTextAt(GetValueWrapWidth(Index));
			// The unset policy and inherited clipping undo what single-line mode set, so the same
			// text blocks can change mode when ApplyStyle runs again.
			Value.SetOverflowPolicy(TOptional<ETextOverflowPolicy>());
			Value.SetClipping(EWidgetClipping::Inherit);
		}
	}
	Invalidate(EInvalidateWidgetReason::Layout);
}

FText SNorvaLabDefinitionGrid::GetMoreText() const
{
	if (Layout.Hidden < 1)
	{
		return FText::GetEmpty();
	}
	return FText::Format(LOCTEXT("More", "+{0} more"), FText::AsNumber(Layout.Hidden));
}

float SNorvaLabDefinitionGrid::GetValueWrapWidth(int32 EntryIndex) const
{
	if (EntryIndex < 0 || EntryIndex >= Layout.Shown || Layout.Rows <= 0)
	{
		return 0.f;
	}
	// Entries run down each column first: with 3 rows, entry 4 is in column 1.
	const int32 Column = EntryIndex / Layout.Rows;
	// The floor of 1 matters because a wrap width of 0 means no wrapping, which would let the
	// value run out of a column that has no room.
	return Layout.Columns.IsValidIndex(Column) ? FMath::Max(1.f, Layout.Columns[Column].ValueWidth) : 0.f;
}

int32 SNorvaLabDefinitionGrid::RowsThatFit(float Height) const
{
	// The half unit absorbs rounding in the allotted height: with rows of 20, a height of 59.6
	// still counts as 3 rows. A row height of zero gives 1 instead of a division by zero.
	return Style.RowHeight > 0.f ? FMath::Max(1, FMath::FloorToInt((Height + 0.5f) / Style.RowHeight)) : 1;
}

FNorvaLabDefinitionGridLayout SNorvaLabDefinitionGrid::ComputeLayout(const FVector2D& AllottedSize) const
{
	// Without a running Slate application there is no font measure, and the values' desired widths
	// are used instead.
	const FSlateRenderer* Renderer = FSlateApplication::IsInitialized() ? FSlateApplication::Get().GetRenderer() : nullptr;
	const FSlateFontMeasure* Measure = Renderer ? &*Renderer->GetFontMeasureService() : nullptr;
	FNorvaLabDefinitionGridMeasures Measures;
	for (int32 Index = 0; Index < LineCount(); ++Index)
	{
		Measures.LabelWidths.Add(float(LabelOf(Index)->GetDesiredSize().X));
		const TSharedRef<STextBlock> Value = ValueOf(Index);
		// Content mode wants the value's unwrapped width, not what its last wrap made of it.
		Measures.ValueWidths.Add(!Style.bSingleLine && Measure ? float(Measure->Measure(Value->GetText(), Value->GetFont(), 1.f).X)
															   : float(Value->GetDesiredSize().X));
	}
	Measures.MoreWidth = MoreText ? float(MoreText->GetDesiredSize().X) : 0.f;
	Measures.AvailableWidth = float(AllottedSize.X);
	// The 0 means no row limit and is also what sends ChooseLayout down its content branch.
	// Single-line mode always passes at least 1.
	Measures.MaxRows = Style.bSingleLine ? RowsThatFit(float(AllottedSize.Y)) : 0;
	Measures.LabelGap = Style.LabelGap;
	Measures.ColumnGap = Style.ColumnGap;
	Measures.MinValueWidth = Style.MinValueWidth;
	Measures.MaxColumns = Style.MaxColumns;
	return ChooseLayout(Measures);
}

// Picks a layout from measured widths. In single-line mode it looks for the fewest columns that
// show every line, and failing that for the most columns that fit with some lines hidden. In
// content mode it uses one column and stacks it when the pair is too narrow.
FNorvaLabDefinitionGridLayout SNorvaLabDefinitionGrid::ChooseLayout(const FNorvaLabDefinitionGridMeasures& Measures)
{
	FNorvaLabDefinitionGridLayout Result;
	const int32 N = FMath::Min(Measures.LabelWidths.Num(), Measures.ValueWidths.Num());
	if (N == 0)
	{
		return Result;
	}
	// Division rounded up: 7 lines in 3 columns need 3 rows.
	const auto RowsFor = [N](int32 Columns) { return (N + Columns - 1) / Columns; };
	if (Measures.MaxRows > 0)
	{
		const int32 MostColumns = FMath::Max(1, FMath::Min(Measures.MaxColumns, N));
		for (int32 Columns = 1; Columns <= MostColumns; ++Columns)
		{
			if (RowsFor(Columns) <= Measures.MaxRows)
			{
				if (TryColumns(Measures, N, Columns, RowsFor(Columns), N, Result))
				{
					return Result;
				}
				// Only the smallest column count that meets the row limit is tried with all lines.
				// If its widths fail, the search goes on below, where lines may be hidden.
				break;
			}
		}
		// Not all lines fit: as many columns as can stand, one cell kept for "+{0} more".
		for (int32 Columns = MostColumns; Columns >= 1; --Columns)
		{
			const int32 Cells = Columns * Measures.MaxRows;
			// With 10 lines, 3 columns and 3 rows there are 9 cells: 8 lines are shown, the ninth
			// cell is kept and 2 lines are hidden. When the cells suffice, all lines are shown.
			if (TryColumns(Measures, N, Columns, Measures.MaxRows, Cells < N ? Cells - 1 : N, Result))
			{
				break;
			}
		}
		// If no attempt fitted, this is the single-column one with bFits false, so there is still
		// something to arrange.
		return Result;
	}
	// TryColumns fills its result even when it fails, and that column is reused here. For example,
	// 200 wide with a label of 100 and a gap of 12 leaves 88, too little for a value that must get
	// 120, so label and value each take the full 200.
	if (!TryColumns(Measures, N, 1, N, N, Result) && Result.Columns.Num() == 1)
	{
		FNorvaLabDefinitionGridColumn& Column = Result.Columns[0];
		Column.X = 0.f;
		Column.LabelWidth = Column.ValueWidth = FMath::Max(Measures.AvailableWidth, 0.f);
		Result.bFits = true;
		Result.bStacked = true;
	}
	return Result;
}

// Builds the layout for one given column and row count and returns whether each value gets its
// least width. OutLayout is overwritten in either case, and ChooseLayout relies on that after a
// failure. RowCount must be positive for the columns to advance.
bool SNorvaLabDefinitionGrid::TryColumns(const FNorvaLabDefinitionGridMeasures& Measures, int32 EntryCount, int32 ColumnCount, int32 RowCount,
	int32 ShownCount, FNorvaLabDefinitionGridLayout& OutLayout)
{
	OutLayout = FNorvaLabDefinitionGridLayout();
	OutLayout.Rows = RowCount;
	OutLayout.Shown = ShownCount;
	OutLayout.Hidden = EntryCount - ShownCount;
	TArray<float> Wanted;
	float Need = 0.f, Fixed = 0.f;
	for (int32 K = 0; K < ColumnCount; ++K)
	{
		const int32 First = K * RowCount;
		// A column holds a shown line or the "+{0} more" cell.
		if (First >= ShownCount + (OutLayout.Hidden > 0 ? 1 : 0))
		{
			// With 4 lines shown in rows of 3, a third column would start at entry 6 and hold
			// nothing, so it is dropped and costs no gap.
			break;
		}
		FNorvaLabDefinitionGridColumn Column;
		Column.FirstEntry = First;
		Column.EntryCount = FMath::Max(0, FMath::Min(ShownCount - First, RowCount));
		float Label = 0.f, Value = 0.f;
		for (int32 Index = First; Index < First + Column.EntryCount; ++Index)
		{
			Label = FMath::Max(Label, Measures.LabelWidths[Index]);
			Value = FMath::Max(Value, Measures.ValueWidths[Index]);
		}
		Column.LabelWidth = FMath::CeilToFloat(Label);
		// This is the column with the free cell after the last shown line. The more cell spans
		// label, gap and value, so the value width only has to cover what the first two leave
		// over.
		if (OutLayout.Hidden > 0 && First + Column.EntryCount == ShownCount && Column.EntryCount < RowCount)
		{
			Value = FMath::Max(Value, Measures.MoreWidth - Column.LabelWidth - Measures.LabelGap);
		}
		// A short value needs no more than it wants: one wanting 40 counts as 40, one wanting 300
		// counts as MinValueWidth.
		Need += FMath::Min(Measures.MinValueWidth, Value);
		Fixed += Measures.LabelGap + Column.LabelWidth;
		Wanted.Add(Value);
		OutLayout.Columns.Add(Column);
	}
	// For two columns in 400 with labels of 50 and 60, label gaps of 12 and a column gap of 24,
	// the values share 400 - 24 - 134 = 242.
	const float Space = Measures.AvailableWidth - FMath::Max(OutLayout.Columns.Num() - 1, 0) * Measures.ColumnGap - Fixed;
	const TArray<float> Widths = ShareWidths(Wanted, Space);
	float X = 0.f;
	for (int32 K = 0; K < OutLayout.Columns.Num(); ++K)
	{
		FNorvaLabDefinitionGridColumn& Column = OutLayout.Columns[K];
		Column.X = X;
		Column.ValueWidth = Widths[K];
		X += Column.LabelWidth + Measures.LabelGap + Column.ValueWidth + Measures.ColumnGap;
	}
	// The small tolerance stops float rounding from rejecting an exact fit.
	OutLayout.bFits = Need <= Space + 0.0001f;
	return OutLayout.bFits;
}

TArray<float> SNorvaLabDefinitionGrid::ShareWidths(const TArray<float>& Wanted, float Space)
{
	TArray<float> Widths;
	TArray<int32> Open;
	for (int32 Index = 0; Index < Wanted.Num(); ++Index)
	{
		Widths.Add(0.f);
		Open.Add(Index);
	}
	float Remaining = FMath::Max(Space, 0.f);
	// Each pass gives the columns that want no more than an equal share exactly their wish, and
	// the rest share again. Wanted {50, 200, 100} in 300 starts with a share of 100, closes the
	// third and the first, and leaves 150 for the second. A pass closes at least one column or
	// returns, so the loop ends.
	while (Open.Num() > 0)
	{
		const float Share = Remaining / float(Open.Num());
		bool bClosed = false;
		for (int32 At = Open.Num() - 1; At >= 0; --At)
		{
			const int32 Index = Open[At];
			if (Wanted[Index] <= Share)
			{
				Widths[Index] = Wanted[Index];
				Remaining -= Wanted[Index];
				Open.RemoveAt(At);
				bClosed = true;
			}
		}
		if (!bClosed)
		{
			for (const int32 Index : Open)
			{
				Widths[Index] = Share;
			}
			return Widths;
		}
	}
	// Reached only when each wish was met: {50, 100} in 210 leaves 60, so the widths become {80,
	// 130}.
	if (Remaining > 0.f && Widths.Num() > 0)
	{
		const float Extra = Remaining / float(Widths.Num());
		for (float& Width : Widths)
		{
			Width += Extra;
		}
	}
	return Widths;
}

// Recomputes the layout for the given size, stores it in the mutable Layout and then places the
// texts, which is why a const method changes what the other methods return. Lines beyond
// Layout.Shown are not added, so they are not painted.
void SNorvaLabDefinitionGrid::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	const FVector2D Size = AllottedGeometry.GetLocalSize();
	Layout = ComputeLayout(Size);
	if (!Style.bSingleLine)
	{
		// The values wrap at their column's width from now on (read again at their next layout).
		for (int32 Index = 0; Index < LineCount(); ++Index)
		{
			ValueOf(Index)->SetWrapTextAt(GetValueWrapWidth(Index));
		}
	}
	const int32 Rows = Layout.Rows;
	TArray<float> RowTop;
	// The extra entry gives the content loop a place for the bottom of the last row.
	RowTop.SetNum(FMath::Max(Rows, 0) + 1);
	if (Style.bSingleLine)
	{
		// The offset counts the rows that fit, not those in use. At height 70 with rows of 20 the
		// first top is 10, and when only two rows are used the third stays empty below them.
		RowTop[0] = FMath::Max(float(Size.Y) - float(RowsThatFit(float(Size.Y))) * Style.RowHeight, 0.f);
		for (int32 Row = 1; Row <= Rows; ++Row)
		{
			RowTop[Row] = RowTop[Row - 1] + Style.RowHeight;
		}
	}
	else
	{
		for (int32 Row = 0; Row < Rows; ++Row)
		{
			float Height = 0.f;
			for (int32 Index = Row; Index < Layout.Shown; Index += Rows)
			{
				const float Label = float(LabelOf(Index)->GetDesiredSize().Y), Value = float(ValueOf(Index)->GetDesiredSize().Y);
				Height = FMath::Max(Height, Layout.bStacked ? Label + Value : FMath::Max(Label, Value));
			}
			// The gap goes between stacked entries, not after the last.
			RowTop[Row + 1] = RowTop[Row] + Height + (Layout.bStacked && Row + 1 < Rows ? Style.StackGap : 0.f);
		}
	}
	const auto Place = [&](const TSharedRef<STextBlock>& Text, float X, float Top, float Width) {
		const EVisibility Visibility = Text->GetVisibility();
		if (!ArrangedChildren.Accepts(Visibility))
		{
			return;
		}
		const float Height = float(Text->GetDesiredSize().Y);
		// Single-line texts sit on the lower edge of their row, so labels and values of different
		// heights end on the same line.
		const float Y = Style.bSingleLine ? Top + Style.RowHeight - Height : Top;
		ArrangedChildren.AddWidget(Visibility, FArrangedWidget(Text, AllottedGeometry.MakeChild(FVector2D(X, Y), FVector2D(Width, Height))));
	};
	for (int32 Index = 0; Index < Layout.Shown && Rows > 0; ++Index)
	{
		const int32 ColumnIndex = Index / Rows;
		if (!Layout.Columns.IsValidIndex(ColumnIndex) || Index >= LineCount())
		{
			continue;
		}
		const FNorvaLabDefinitionGridColumn& Column = Layout.Columns[ColumnIndex];
		const float Top = RowTop[Index % Rows];
		Place(LabelOf(Index), Column.X, Top, FMath::Max(Column.LabelWidth, 0.f));
		if (Layout.bStacked)
		{
			const TSharedRef<STextBlock> Value = ValueOf(Index);
			if (ArrangedChildren.Accepts(Value->GetVisibility()))
			{
				const FVector2D At(Column.X, Top + LabelOf(Index)->GetDesiredSize().Y);
				ArrangedChildren.AddWidget(Value->GetVisibility(),
					FArrangedWidget(Value, AllottedGeometry.MakeChild(At, FVector2D(FMath::Max(Column.ValueWidth, 0.f), Value->GetDesiredSize().Y))));
			}
		}
		else
		{
			Place(ValueOf(Index), Column.X + Column.LabelWidth + Style.LabelGap, Top, FMath::Max(Column.ValueWidth, 0.f));
		}
	}
	if (Layout.Hidden > 0 && Rows > 0 && Layout.Columns.Num() > 0 && MoreText)
	{
		const FNorvaLabDefinitionGridColumn& Last = Layout.Columns.Last();
		// The kept cell follows the last shown line: 8 lines in rows of 3 put it in row 2 of the
		// last column.
		Place(MoreText.ToSharedRef(), Last.X, RowTop[Layout.Shown % Rows], FMath::Max(Last.LabelWidth + Style.LabelGap + Last.ValueWidth, 0.f));
	}
}

// Asks for the width of one column pair, with the value capped at MinValueWidth, so long values do
// not push the panel wide. Single-line height counts one row per line, even though an arrange with
// several columns may use fewer. In content mode the height depends on whether the last arrange
// stacked.
FVector2D SNorvaLabDefinitionGrid::ComputeDesiredSize(float /*LayoutScaleMultiplier*/) const
{
	const int32 Count = LineCount();
	if (Count == 0)
	{
		return FVector2D::ZeroVector;
	}
	float Label = 0.f, Value = 0.f, Height = 0.f;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		const FVector2D LabelSize = LabelOf(Index)->GetDesiredSize(), ValueSize = ValueOf(Index)->GetDesiredSize();
		Label = FMath::Max(Label, float(LabelSize.X));
		Value = FMath::Max(Value, float(ValueSize.X));
		if (Style.bSingleLine)
		{
			Height += Style.RowHeight;
		}
		else if (Layout.bStacked)
		{
			Height += float(LabelSize.Y + ValueSize.Y) + (Index + 1 < Count ? Style.StackGap : 0.f);
		}
		else
		{
			Height += float(FMath::Max(LabelSize.Y, ValueSize.Y));
		}
	}
	return FVector2D(Label + Style.LabelGap + FMath::Min(Style.MinValueWidth, Value), Height);
}

#undef LOCTEXT_NAMESPACE
