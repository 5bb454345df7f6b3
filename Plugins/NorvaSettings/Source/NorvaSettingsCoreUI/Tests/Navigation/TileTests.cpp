// Category tiles: the grid's neighbours, list and tile forms, the pending
// badge, summaries composed to fit the tile, entering and focusing, and the
// focus grow that reduced motion turns off.

#include "Navigation/NavigationTestSupport.h"

#include "Components/Button.h"
#include "Components/GridPanel.h"
#include "Components/TextBlock.h"
#include "Navigation/NorvaSettingsCoreUITiles.h"
#include "Widgets/NorvaSettingsCoreUIFocusFrame.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

namespace
{
using namespace NavigationTesting;
using ENav = EUINavigation;

// Tests the tile grid at three depths: neighbour arithmetic on tiles that are never shown, focus
// and clicks through Slate in a window, and the text fitting that summaries use. MakeTiles starts
// the event log before it fills the grid, so setup events would be recorded too. Focusing a tile
// selects it, while a click or Enter enters it. Tests that read geometry or move focus have to
// show the widget first, because both need its Slate widgets.
class FTileTest : public FNavigationTest
{
protected:
	UNorvaSettingsCoreUITiles* MakeTiles(int32 Count, int32 Columns)
	{
		UNorvaSettingsCoreUITiles* Tiles = Create<UNorvaSettingsCoreUITiles>();
		Listen(Tiles);
		Tiles->SetCategories(Categories(Count));
		Tiles->SetTileColumns(Columns, false);
		return Tiles;
	}
	static int32 IndexOf(UNorvaSettingsCoreUITiles* Tiles, UWidget* Widget)
	{
		for (int32 Index = 0; Index < Tiles->Tiles.Num(); ++Index)
		{
			if (Tiles->Tiles[Index] == Widget)
			{
				return Index;
			}
		}
		// A widget that is not a tile gives 100, far above the tile counts used here, so it can be
		// mistaken neither for a tile nor for "no neighbour", which is -1.
		return Widget ? 100 : INDEX_NONE;
	}
};
} // namespace

TEST_F(FTileTest, NeighboursOfTenTilesInFourColumns)
{
	UNorvaSettingsCoreUITiles* Tiles = MakeTiles(10, 4);
	struct FCase
	{
		ENav Direction;
		// Ten tiles in four columns make rows 0-3, 4-7 and 8-9. Down adds 4: from 1 that is tile
		// 5, but from 6 it is 10, past the end, so the last tile is used. Left and Right stop at
		// the row's edge instead of running on into the next row.
		int32 From, To;
	} Cases[] = {
		{ENav::Down, 6, 9},	 // row 1, column 2: no tile below, the last one stands in
		{ENav::Down, 9, -1}, // the last row
		{ENav::Down, 1, 5},
		{ENav::Up, 5, 1},
		{ENav::Up, 2, -1}, // the first row without a widget above
		{ENav::Left, 4, -1},
		{ENav::Left, 5, 4},
		{ENav::Right, 3, -1},
		{ENav::Right, 9, -1}, // the short last row ends here
		{ENav::Right, 8, 9},
		{ENav::Next, 0, -1},
	};
	for (const FCase& C : Cases)
	{
		EXPECT_EQ(IndexOf(Tiles, Tiles->FindNeighbour(C.Direction, C.From)), C.To) << int32(C.Direction) << " from " << C.From;
	}
	// No move above has left the grid for a top neighbour, so no tile has been remembered.
	EXPECT_EQ(Tiles->ReturnIndex, -1);

	UButton* Search = Make<UButton>();
	Tiles->SetTopNeighbour(Search);
	// The lookup has a side effect: going up to the top neighbour stores the tile that was left,
	// here 2, in ReturnIndex.
	EXPECT_EQ(Tiles->FindNeighbour(ENav::Up, 2), Search);
	EXPECT_EQ(Tiles->ReturnIndex, 2);
	Tiles->SetCategories(Categories(10));
	EXPECT_EQ(Tiles->ReturnIndex, 2) << "kept across rebuilds";
}

TEST_F(FTileTest, ColumnsListFormAndThePendingBadge)
{
	UNorvaSettingsCoreUITiles* Tiles = MakeTiles(3, 4);
	// A column count of 0 is raised to 1, so the grid has a column to place tiles in.
	Tiles->SetTileColumns(0, false);
	EXPECT_EQ(Tiles->Columns, 1);
	EXPECT_FALSE(Tiles->Tiles[0]->bList);
	// The list form overrides the three columns asked for and uses one.
	Tiles->SetTileColumns(3, true);
	EXPECT_EQ(Tiles->Columns, 1);
	EXPECT_TRUE(Tiles->Tiles[0]->bList);
	// The size check keeps an empty ColumnFill from being indexed; it then yields 0 and the
	// comparison fails cleanly.
	EXPECT_EQ(Tiles->TileGrid->ColumnFill.Num() > 0 ? Tiles->TileGrid->ColumnFill[0] : 0.f, 1.f) << "the list's column fills";
	EXPECT_EQ(IndexOf(Tiles, Tiles->FindNeighbour(ENav::Down, 0)), 1);

	TArray<FNorvaSettingsCoreUICategory> List = Categories(3);
	List[1].PendingCount = 1;
	List[2].PendingCount = 3;
	Tiles->SetCategories(List);
	EXPECT_EQ(Tiles->Tiles[0]->PendingBadge->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(Tiles->Tiles[1]->PendingBadge->GetVisibility(), ESlateVisibility::HitTestInvisible);
	EXPECT_EQ(Tiles->Tiles[1]->PendingText->GetText().ToString(), FString("1 change"));
	EXPECT_EQ(Tiles->Tiles[2]->PendingText->GetText().ToString(), FString("3 changes"));
}

TEST_F(FTileTest, ClicksAndAcceptEnterWhileFocusOnlySelects)
{
	UNorvaSettingsCoreUITiles* Tiles = MakeTiles(5, 4);
	Show(Tiles->TakeWidget(), FVector2D(1600.0, 700.0));
	// Focus alone moves the selection to 2 and fires only the focus event.
	FSlateApplication::Get().SetUserFocus(0, Tiles->Tiles[2]->GetCachedWidget(), EFocusCause::Navigation);
	EXPECT_EQ(Events, TArray<FString>({"Focused 2"}));
	EXPECT_EQ(Tiles->GetSelectedCategory(), 2);
	FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(EKeys::Enter, FModifierKeysState(), 0, false, 0, 0));
	// Tile 4 is alone in the second row. The point is turned into absolute coordinates because the
	// mouse helpers work in them.
	const FVector2D At = Tiles->Tiles[4]->GetCachedGeometry().LocalToAbsolute(FVector2D(30.0, 30.0));
	WidgetTesting::Press(At);
	WidgetTesting::Release(At);
	EXPECT_EQ(Events, TArray<FString>({"Focused 2", "Entered 2", "Focused 4", "Entered 4"})) << "never Chosen";
	EXPECT_EQ(Tiles->GetSelectedCategory(), 4);

	// Down from the first row's tile 1 goes to tile 4 below it, through Slate's navigation.
	FSlateApplication::Get().SetUserFocus(0, Tiles->Tiles[1]->GetCachedWidget(), EFocusCause::Navigation);
	// With five tiles, 1 + 4 = 5 is past the end, so the last tile takes its place although it
	// sits in column 0.
	FSlateApplication::Get().NavigateFromWidget(0, ENav::Down);
	EXPECT_EQ(FSlateApplication::Get().GetUserFocusedWidget(0), Tiles->Tiles[4]->GetCachedWidget());
}

TEST_F(FTileTest, AFocusedTileGrowsUnlessMotionIsReduced)
{
	UNorvaSettingsCoreUITiles* Tiles = MakeTiles(2, 4);
	Show(Tiles->TakeWidget(), FVector2D(1000.0, 400.0));
	UNorvaSettingsCoreUITile* Tile = Tiles->Tiles[0];
	FSlateApplication::Get().SetUserFocus(0, Tile->GetCachedWidget(), EFocusCause::Navigation);
	// Thirty frames of 0.02 s give 0.6 s, enough for the grow to settle at its end scale before it
	// is compared.
	for (int32 Frame = 0; Frame < 30; ++Frame)
	{
		Loop.Tick(0.02f);
	}
	EXPECT_NEAR(Tile->RenderTransform.Scale.X, 1.03, 1e-4);
	EXPECT_TRUE(Tile->FocusFrame->IsFocusShown());

	ThemeTesting::Preference(TEXT("norva.ui.motion")).Set(TEXT("0"), ECVF_SetByConsole);
	// Called by hand so that the tile takes up the changed preference before it is focused again.
	Tile->OnThemeChanged();
	// The tile already has focus, so focus has to leave and return for it to handle a new one. No
	// frame is ticked before the check, so the scale must be 1.0 at once.
	FSlateApplication::Get().SetUserFocus(0, Tiles->Tiles[1]->GetCachedWidget(), EFocusCause::Navigation);
	FSlateApplication::Get().SetUserFocus(0, Tile->GetCachedWidget(), EFocusCause::Navigation);
	EXPECT_EQ(Tile->RenderTransform.Scale.X, 1.0) << "reduced motion: no grow";
}

TEST_F(FTileTest, SummariesFillLinesGreedilyAndDropWhatDoesNotFit)
{
	const FSlateFontInfo Font = FNorvaSettingsCoreUIThemeView().GetFont(ENorvaSettingsCoreUITextRole::Caption);
	ASSERT_TRUE(FSlateApplication::Get().GetRenderer()) << "the summary needs Slate's font measure";
	const FText A = FText::FromString("Vsync"), B = FText::FromString("120 Hz"), C = FText::FromString("HDR");
	// The wider of the two parts. A limit of One + 1 therefore holds either part alone, but not
	// both with the separator between them.
	const float One = FMath::Max(NorvaSettingsCoreUI::MeasureTextWidth(A, Font), NorvaSettingsCoreUI::MeasureTextWidth(B, Font));
	const FString Sep = " \xC2\xB7 ";
	using NorvaSettingsCoreUI::ComposeTileSummary;
	// The empty part is left out together with its separator, so the result has one separator, not
	// two in a row.
	EXPECT_EQ(ComposeTileSummary({A, FText::GetEmpty(), B}, Font, 1000.f, 2).ToString(), FString("Vsync") + Sep + "120 Hz");
	// The second part does not fit beside the first and starts line two. "HDR" does not fit there
	// either, and the limit of two lines leaves it no place.
	EXPECT_EQ(ComposeTileSummary({A, B, C}, Font, One + 1.f, 2).ToString(), FString("Vsync\n120 Hz")) << "one part a line, C dropped";
	const FText Wide = FText::FromString("A part far too wide to fit");
	EXPECT_EQ(ComposeTileSummary({Wide, A}, Font, One + 1.f, 2).ToString(), FString("Vsync")) << "the wide part is skipped";
	// Showing a part that is too wide is preferred to an empty summary.
	EXPECT_EQ(ComposeTileSummary({Wide}, Font, One + 1.f, 2).ToString(), Wide.ToString()) << "every part too wide: the first";
	// A width of 0 switches fitting off instead of rejecting every part.
	EXPECT_EQ(ComposeTileSummary({A, B}, Font, 0.f, 2).ToString(), FString("Vsync") + Sep + "120 Hz") << "no width: one joined line";
}

TEST_F(FTileTest, ATilesBoxHoldsBothLinesOfItsSummaryAsTheLayoutMeasuresThem)
{
	TArray<FNorvaSettingsCoreUICategory> List = Categories(1);
	List[0].Icon = ENorvaSettingsCoreUIIcon::None;
	List[0].Summary = FText::FromString("Subtitles on\nLarge text");
	for (const ENorvaSettingsCoreUIDensity Density : {ENorvaSettingsCoreUIDensity::Compact, ENorvaSettingsCoreUIDensity::Standard, ENorvaSettingsCoreUIDensity::Large})
	{
		// Set before the tiles are made, so each pass builds and measures its tile at its own
		// density.
		Theme->SetDensity(Density);
		UNorvaSettingsCoreUITiles* Tiles = MakeTiles(1, 1);
		Tiles->SetCategories(List);
		// Taken after SetCategories, which may replace the tile that MakeTiles created.
		UNorvaSettingsCoreUITile* Tile = Tiles->Tiles[0];
		Show(Tiles->TakeWidget(), FVector2D(800.0, 600.0));
		// One more Slate tick, so that the desired size and the geometry read below come from a
		// finished layout.
		FSlateApplication::Get().Tick(0.f);
		// Checked first, because a tile that allowed only one line would make the height
		// comparison meaningless.
		ASSERT_EQ(Tile->GetSummaryLines(Tile->GetThemeView()), 2) << int32(Density);
		const TSharedPtr<SWidget> Summary = Tile->SummaryText->GetCachedWidget();
		ASSERT_TRUE(Summary);
		// Needed is the height the text asks for and Given is what the tile's layout granted. If
		// Given were smaller, the second line would be cut; the 0.01 absorbs rounding.
		const double Needed = Summary->GetDesiredSize().Y;
		const double Given = Tile->SummaryText->GetCachedGeometry().GetLocalSize().Y;
		EXPECT_GE(Given + 0.01, Needed) << int32(Density) << ": both lines fit in " << Given << " of " << Needed;
	}
}
