// The definition grid under Slate's fixed font metrics (a character is half
// the font size wide, a line 1.5 sizes high): columns and the "+{0} more"
// cell in single-line mode, the fair share of widths, stacked content mode,
// rows against the bottom edge, mono values and the empty grid.

#include "Panel/NorvaLabDefinitionGrid.h"

#include "Framework/Application/SlateApplication.h"
#include "Layout/ArrangedWidget.h"
#include "UObject/Package.h"
#include "UObject/StrongObjectPtr.h"
#include "Widgets/Text/STextBlock.h"

#include <gtest/gtest.h>

namespace
{
FNorvaLabNoteLine Line(const char* Label, const char* Value, bool bMono = false)
{
	FNorvaLabNoteLine Made;
	Made.Label = FText::FromString(Label);
	Made.Value = FText::FromString(Value);
	Made.bMono = bMono;
	return Made;
}

/** Size 10: 5 units a character, 15 a line. */
FNorvaLabDefinitionGridStyle TestStyle(bool bSingleLine)
{
	FNorvaLabDefinitionGridStyle Style;
	Style.LabelFont = Style.ValueFont = Style.MonoFont = FSlateFontInfo(nullptr, 10.f);
	Style.bSingleLine = bSingleLine;
	return Style;
}

class FDefinitionGridTest : public ::testing::Test
{
protected:
	void SetUp() override { FSlateApplication::Create(); }
	void TearDown() override
	{
		Grid.reset();
		FSlateApplication::Shutdown();
	}

	void Make(const FNorvaLabDefinitionGridStyle& Style, const TArray<FNorvaLabNoteLine>& Lines)
	{
		Grid = SNew(SNorvaLabDefinitionGrid);
		Grid->Style = Style;
		Grid->ApplyStyle();
		Grid->SetLines(Lines);
	}
	/** Two layout passes, as two frames: texts that follow the layout (the more cell, wrap widths) are measured again. */
	FArrangedChildren Arrange(const FVector2D& Size)
	{
		FArrangedChildren Arranged(EVisibility::Visible);
		for (int32 Pass = 0; Pass < 2; ++Pass)
		{
			Grid->SlatePrepass(1.f);
			Arranged = FArrangedChildren(EVisibility::Visible);
			Grid->ArrangeChildren(FGeometry::MakeRoot(Size, FSlateLayoutTransform()), Arranged);
		}
		return Arranged;
	}
	/** The arranged place of child Index (0: the more cell, 2i + 1: label i, 2i + 2: value i). */
	static const FArrangedWidget* Find(const FArrangedChildren& Arranged, const TSharedRef<STextBlock>& Child)
	{
		for (const FArrangedWidget& Widget : Arranged)
		{
			if (Widget.Widget == Child)
			{
				return &Widget;
			}
		}
		return nullptr;
	}
	static FVector2D At(const FArrangedWidget* Widget) { return Widget ? Widget->Geometry.GetAbsolutePosition() : FVector2D(-1.0, -1.0); }
	static FVector2D SizeOf(const FArrangedWidget* Widget) { return Widget ? Widget->Geometry.GetLocalSize() : FVector2D(-1.0, -1.0); }

	TSharedPtr<SNorvaLabDefinitionGrid> Grid;
};
} // namespace

TEST_F(FDefinitionGridTest, SevenLinesInTwoRowsShowFiveAndTheMoreCellInTheThirdColumn)
{
	TArray<FNorvaLabNoteLine> Lines;
	for (int32 Index = 1; Index <= 7; ++Index)
	{
		Lines.Add(Line(*FString::Printf("L%d", Index), *FString::Printf("v%d", Index)));
	}
	Make(TestStyle(true), Lines);
	const FArrangedChildren Arranged = Arrange(FVector2D(600.0, 40.0));
	const FNorvaLabDefinitionGridLayout& Layout = Grid->Layout;
	ASSERT_EQ(Layout.Columns.Num(), 3) << "ceil(7 / 3) = 3 rows do not fit: three columns with one cell kept";
	EXPECT_EQ(Layout.Rows, 2);
	EXPECT_EQ(Layout.Shown, 5);
	EXPECT_EQ(Layout.Hidden, 2);
	EXPECT_TRUE(Layout.bFits);
	EXPECT_EQ(Layout.Columns[2].FirstEntry, 4);
	EXPECT_EQ(Layout.Columns[2].EntryCount, 1);
	EXPECT_EQ(Grid->GetMoreText().ToString(), "+2 more");
	// The more cell: the third column's second row, its text against the row's bottom.
	const FArrangedWidget* More = Find(Arranged, Grid->MoreText.ToSharedRef());
	ASSERT_NE(More, nullptr);
	EXPECT_NEAR(At(More).X, Layout.Columns[2].X, 1e-3);
	EXPECT_NEAR(At(More).Y, 20.0 + 20.0 - 15.0, 1e-3);
	EXPECT_NEAR(SizeOf(More).X, Layout.Columns[2].LabelWidth + 12.0 + Layout.Columns[2].ValueWidth, 1e-3);
	// Hidden lines are not arranged; line 5 (the last shown) sits in column 3, row 1.
	EXPECT_EQ(Find(Arranged, Grid->Children[2 * 5 + 1]), nullptr);
	EXPECT_NEAR(At(Find(Arranged, Grid->Children[2 * 4 + 1])).X, Layout.Columns[2].X, 1e-3);
	EXPECT_EQ(Arranged.Num(), 2 * 5 + 1);

	// Four lines in the same room: two columns of two, the least count that holds them all.
	Make(TestStyle(true), {Lines[0], Lines[1], Lines[2], Lines[3]});
	Arrange(FVector2D(600.0, 40.0));
	EXPECT_EQ(Grid->Layout.Columns.Num(), 2);
	EXPECT_EQ(Grid->Layout.Rows, 2);
	EXPECT_EQ(Grid->Layout.Hidden, 0);
	EXPECT_TRUE(Grid->GetMoreText().IsEmpty());
}

TEST_F(FDefinitionGridTest, WidthsAreAFairShareWithTheSurplusSpread)
{
	const auto Expect = [](const TArray<float>& Wanted, float Space, const TArray<float>& Expected, const char* Why) {
		const TArray<float> Widths = SNorvaLabDefinitionGrid::ShareWidths(Wanted, Space);
		ASSERT_EQ(Widths.Num(), Expected.Num()) << Why;
		for (int32 Index = 0; Index < Widths.Num(); ++Index)
		{
			EXPECT_NEAR(Widths[Index], Expected[Index], 1e-3) << Why << " column " << Index;
		}
	};
	Expect({50.f, 60.f}, 200.f, {95.f, 105.f}, "all wants met: the surplus goes evenly to all");
	Expect({50.f, 300.f, 40.f}, 300.f, {50.f, 210.f, 40.f}, "the one that wants more than its share gets what is left");
	Expect({200.f, 300.f}, 100.f, {50.f, 50.f}, "none met: equal shares");
	Expect({10.f}, -5.f, {0.f}, "no space");

	// In a layout: two columns whose values want 10 each share the room left after labels and gaps.
	FNorvaLabDefinitionGridMeasures Measures;
	Measures.LabelWidths = {20.f, 20.4f, 30.f};
	Measures.ValueWidths = {10.f, 10.f, 10.f};
	Measures.AvailableWidth = 200.f;
	Measures.MaxRows = 2;
	const FNorvaLabDefinitionGridLayout Layout = SNorvaLabDefinitionGrid::ChooseLayout(Measures);
	ASSERT_EQ(Layout.Columns.Num(), 2);
	EXPECT_FLOAT_EQ(Layout.Columns[0].LabelWidth, 21.f) << "label widths round up";
	const float Space = 200.f - 24.f - (12.f + 21.f) - (12.f + 30.f);
	EXPECT_FLOAT_EQ(Layout.Columns[0].ValueWidth, Space / 2.f);
	EXPECT_FLOAT_EQ(Layout.Columns[1].X, 21.f + 12.f + Space / 2.f + 24.f);
	// One row too narrow for any line pair: the one cell left goes to the more cell.
	Measures.AvailableWidth = 40.f;
	Measures.MaxRows = 1;
	const FNorvaLabDefinitionGridLayout Narrow = SNorvaLabDefinitionGrid::ChooseLayout(Measures);
	EXPECT_TRUE(Narrow.bFits);
	EXPECT_EQ(Narrow.Columns.Num(), 1);
	EXPECT_EQ(Narrow.Shown, 0);
	EXPECT_EQ(Narrow.Hidden, 3);
}

TEST_F(FDefinitionGridTest, ContentModeStacksLabelsAboveValuesWhenThePairDoesNotFit)
{
	Make(TestStyle(false), {Line("Label", "A fairly long value"), Line("Key", "Short")});
	// Label 25 + gap 12 + min(120, 95) does not fit 100: stacked, both as wide as the grid.
	FArrangedChildren Arranged = Arrange(FVector2D(100.0, 400.0));
	EXPECT_TRUE(Grid->Layout.bStacked);
	EXPECT_TRUE(Grid->Layout.bFits);
	const FArrangedWidget* Label = Find(Arranged, Grid->Children[1]);
	const FArrangedWidget* Value = Find(Arranged, Grid->Children[2]);
	EXPECT_EQ(At(Label), FVector2D(0.0, 0.0));
	EXPECT_EQ(At(Value), FVector2D(0.0, 15.0)) << "below its label";
	EXPECT_EQ(SizeOf(Value).X, 100.0);
	EXPECT_EQ(At(Find(Arranged, Grid->Children[3])), FVector2D(0.0, 15.0 + 15.0 + 8.0)) << "the stack gap between entries";
	EXPECT_NEAR(Grid->GetDesiredSize().Y, 30.0 + 8.0 + 30.0, 1e-3) << "stacked heights, as the last layout was";

	// Wide enough: side by side, the value wrapping at its column's width.
	Arranged = Arrange(FVector2D(400.0, 400.0));
	EXPECT_FALSE(Grid->Layout.bStacked);
	const FNorvaLabDefinitionGridColumn& Column = Grid->Layout.Columns[0];
	EXPECT_EQ(At(Find(Arranged, Grid->Children[2])), FVector2D(Column.LabelWidth + 12.0, 0.0));
	EXPECT_FLOAT_EQ(Grid->GetValueWrapWidth(0), Column.ValueWidth);
	EXPECT_FLOAT_EQ(Grid->GetValueWrapWidth(5), 0.f) << "no such line";
	EXPECT_EQ(Grid->Children[2]->GetOverflowPolicy(), ETextOverflowPolicy::Clip) << "content values have no ellipsis";
}

TEST_F(FDefinitionGridTest, SingleLineRowsSitAgainstTheBottomEdge)
{
	Make(TestStyle(true), {Line("A", "one"), Line("B", "two")});
	// 70 high: three rows of 20 fit, so the rows start 10 down and each text sits on its row's bottom.
	const FArrangedChildren Arranged = Arrange(FVector2D(300.0, 70.0));
	EXPECT_EQ(Grid->Layout.Columns.Num(), 1);
	EXPECT_NEAR(At(Find(Arranged, Grid->Children[1])).Y, 10.0 + 20.0 - 15.0, 1e-3);
	EXPECT_NEAR(At(Find(Arranged, Grid->Children[3])).Y, 30.0 + 20.0 - 15.0, 1e-3);
	EXPECT_NEAR(At(Find(Arranged, Grid->Children[4])).X, 5.0 + 12.0, 1e-3) << "the value after its label and the gap";
	EXPECT_EQ(Grid->Children[2]->GetOverflowPolicy(), ETextOverflowPolicy::Ellipsis);
	EXPECT_EQ(Grid->GetDesiredSize(), FVector2D(5.0 + 12.0 + 15.0, 40.0)) << "one row height per line";
}

TEST_F(FDefinitionGridTest, MonoValuesIgnoreTheLineHeight)
{
	FNorvaLabDefinitionGridStyle Style = TestStyle(false);
	Style.LineHeight = 2.f;
	Style.MonoFont = FSlateFontInfo(nullptr, 10.f, FName("Mono"));
	Make(Style, {Line("Code", "a\nb", true), Line("Text", "a\nb")});
	Arrange(FVector2D(400.0, 400.0));
	EXPECT_EQ(Grid->Children[2]->GetFont().TypefaceFontName, FName("Mono"));
	EXPECT_EQ(Grid->Children[4]->GetFont().TypefaceFontName, FName("Regular"));
	EXPECT_NEAR(Grid->Children[2]->GetDesiredSize().Y, 15.0 + 15.0, 1e-3) << "line height 1";
	EXPECT_NEAR(Grid->Children[4]->GetDesiredSize().Y, 30.0 + 15.0, 1e-3) << "the style's line height, not on the bottom line";
}

TEST_F(FDefinitionGridTest, AGridWithoutLinesTakesNoRoom)
{
	UNorvaLabDefinitionGrid* Widget = NewObject<UNorvaLabDefinitionGrid>(GetTransientPackage());
	const TStrongObjectPtr<UObject> Keep(Widget);
	Widget->Style = TestStyle(true);
	Widget->TakeWidget();
	ASSERT_TRUE(Widget->MyGrid);
	Grid = Widget->MyGrid;
	const FArrangedChildren Arranged = Arrange(FVector2D(300.0, 100.0));
	EXPECT_EQ(Grid->GetDesiredSize(), FVector2D(0.0, 0.0));
	EXPECT_EQ(Arranged.Num(), 0);
	EXPECT_TRUE(Grid->GetMoreText().IsEmpty());

	// The owner's lines reach the panel on synchronise; a release drops it.
	Widget->Lines = {Line("A", "one")};
	Widget->SynchronizeProperties();
	EXPECT_EQ(Grid->Children.Num(), 3);
	Widget->ReleaseSlateResources(true);
	EXPECT_FALSE(Widget->MyGrid);
}
