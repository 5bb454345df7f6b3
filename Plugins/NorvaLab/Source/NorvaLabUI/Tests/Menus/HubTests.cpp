// The product hub: a tile per product in 1 to 4 columns with its progress
// line, the grid's navigation down to the shared buttons and back up to the
// last focused tile, a chosen tile opening its product's menu, Back, and
// tiles made again when the registered products change.

#include "Components/TextBlock.h"
#include "Menus/HubTestTypes.h"
#include "Menus/MenuTestFixture.h"
#include "Menus/NorvaLabHub.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"
#include "Widgets/NorvaSettingsCoreUIPromptBar.h"

namespace
{
// Index N holds test product N + 1, so StartWith(2) registers products 1 and 2 and leaves
// ProductClasses[2] free to be registered later. Seven classes are enough to fill one row of four
// and part of a second.
UClass* const ProductClasses[] = {UHubTestProduct1::StaticClass(), UHubTestProduct2::StaticClass(), UHubTestProduct3::StaticClass(),
	UHubTestProduct4::StaticClass(), UHubTestProduct5::StaticClass(), UHubTestProduct6::StaticClass(), UHubTestProduct7::StaticClass()};

class FHubTest : public FMenuTest
{
protected:
	/** Starts with the first Count test products and opens the hub. */
	UNorvaLabHub* StartWith(int32 Count)
	{
		// Count may be at most 7, the length of ProductClasses.
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Register(ProductClasses[Index]);
		}
		// The checks here are EXPECT because gtest's ASSERT macros cannot be used in a function
		// that returns a value. The test that called has to assert the returned hub before using
		// it.
		EXPECT_TRUE(Start());
		Frames(2);
		// Screens that the start opened are closed first, so the hub opened next lies at the
		// bottom of the stack with nothing to go back to.
		Stack()->CloseAllScreens();
		UNorvaLabHub* Hub = Menus()->OpenHub();
		EXPECT_TRUE(Hub);
		Frames(1);
		return Hub;
	}
	// Sends a key-down for user 0 through Slate, so the key takes the same way through focus and
	// navigation as a real press. No key-up follows.
	bool Key(const FKey& Key) { return FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(Key, FModifierKeysState(), 0, false, 0, 0)); }
	static TSharedPtr<SWidget> Focused() { return FSlateApplication::Get().GetUserFocusedWidget(0); }
	// Index must be a valid tile. The result is null when the tile is of another class, which the
	// first test asserts against.
	static UNorvaLabHubTile* TileOf(const UNorvaLabHub* Hub, int32 Index) { return Cast<UNorvaLabHubTile>(Hub->ProductTiles->Tiles[Index]); }
};
} // namespace

// The parameter is a pair: the number of products to register, then the number of columns expected
// for them.
class FHubColumnsTest : public FHubTest, public ::testing::WithParamInterface<std::pair<int32, int32>>
{
};

TEST_P(FHubColumnsTest, OneTilePerProductInUpToFourColumnsWithItsProgressLine)
{
	const int32 Products = GetParam().first;
	UNorvaLabHub* Hub = StartWith(Products);
	ASSERT_TRUE(Hub && Hub->ProductTiles);
	EXPECT_EQ(Hub->ProductTiles->Columns, GetParam().second);
	// The counts are asserted because the lines below index into both arrays.
	ASSERT_EQ(Hub->ProductTiles->Tiles.Num(), Products);
	ASSERT_EQ(Hub->GetProducts().Num(), Products);
	UNorvaLabHubTile* First = TileOf(Hub, 0);
	ASSERT_TRUE(First && First->ProgressText);
	EXPECT_EQ(First->Category.Name.ToString(), "HubTestProduct1");
	EXPECT_EQ(First->Category.Summary.ToString(), "A product to try");
	EXPECT_EQ(First->Category.Id, FName("HubTestProduct1"));
	EXPECT_EQ(First->Category.Icon, ENorvaSettingsCoreUIIcon::Check);
	EXPECT_EQ(First->ProgressText->GetText().ToString(), "2 of 5 chapters");
	EXPECT_EQ(First->ProgressText->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
	// The extra height goes with the progress line: above zero for a tile that shows one, zero for
	// a tile whose line is collapsed.
	EXPECT_GT(First->GetExtraHeight(), 0.f);
	// With a single product there is no tile 1 to look at.
	if (Products > 1)
	{
		UNorvaLabHubTile* Second = TileOf(Hub, 1);
		EXPECT_EQ(Second->Category.Icon, ENorvaSettingsCoreUIIcon::None) << "a category that names no icon";
		EXPECT_EQ(Second->ProgressText->GetVisibility(), ESlateVisibility::Collapsed) << "no progress, no line";
		EXPECT_FLOAT_EQ(Second->GetExtraHeight(), 0.f);
	}
	TArray<FString> Labels;
	for (const UNorvaSettingsCoreUIButton* Button : Hub->GetSharedButtons())
	{
		Labels.Add(Button->Label.ToString());
	}
	// The order matters beyond this test: the navigation test takes button 0 as Explore and button
	// 1 as its right neighbour.
	EXPECT_EQ(Labels, TArray<FString>({"Explore", "Layout and Theme", "Players", "Quit"}));
	EXPECT_EQ(Hub->GetSharedButtons()[0]->Variant, ENorvaSettingsCoreUIButtonVariant::Primary);
	ASSERT_EQ(Hub->PromptBar->GetEntries().Num(), 1) << "Select only: the hub is a root screen";
	EXPECT_EQ(Hub->PromptBar->GetEntries()[0].Id, FName("Select"));
}

// The columns follow the product count up to four: 1 product gives 1 column, 2 give 2, and 7 give
// 4, in rows of four and three.
INSTANTIATE_TEST_SUITE_P(Products, FHubColumnsTest, ::testing::Values(std::make_pair(1, 1), std::make_pair(2, 2), std::make_pair(7, 4)));

TEST_F(FHubTest, TilesNavigateInTheGridDownToTheSharedRowAndBackUpToTheLastFocusedTile)
{
	UNorvaLabHub* Hub = StartWith(7);
	ASSERT_TRUE(Hub);
	const TArray<UNorvaSettingsCoreUITile*>& Tiles = Hub->ProductTiles->Tiles;
	UWidget* Explore = Hub->GetSharedButtons()[0];
	struct FCase
	{
		EUINavigation Direction;
		int32 From;
		int32 To; // a tile, -1 none, -2 the first shared button
	};
	// Seven tiles in four columns make the rows 0 to 3 and 4 to 6. Down adds four: 0 goes to 4,
	// while 3 would go to 7, which does not exist, so it leaves for the shared row just as the
	// bottom row does. Left and Right stay within a row, so 3 does not run on to 4 and 4 does not
	// run back to 3. Next is not a grid direction and gives null.
	const FCase Cases[] = {
		{EUINavigation::Down, 0, 4},
		{EUINavigation::Down, 3, -2},
		{EUINavigation::Down, 4, -2},
		{EUINavigation::Down, 6, -2},
		{EUINavigation::Up, 5, 1},
		{EUINavigation::Up, 2, -1},
		{EUINavigation::Left, 0, -1},
		{EUINavigation::Left, 4, -1},
		{EUINavigation::Left, 5, 4},
		{EUINavigation::Right, 3, -1},
		{EUINavigation::Right, 4, 5},
		{EUINavigation::Right, 6, -1},
		{EUINavigation::Next, 0, -1},
	};
	for (const FCase& Case : Cases)
	{
		UWidget* Expected = Case.To >= 0 ? Tiles[Case.To] : Case.To == -2 ? Explore : nullptr;
		EXPECT_EQ(Hub->NavigateFromTile(Case.Direction, Case.From), Expected) << "from " << Case.From << " way " << int32(Case.Direction);
	}

	// The cases above only asked for targets. From here real key events move the focus, so the
	// steps depend on each other.
	Hub->FocusDesiredTarget();
	ASSERT_EQ(Focused(), Tiles[0]->GetCachedWidget()) << "the first tile before any focus change";
	// The first Down goes from tile 0 to tile 4, the second from tile 4 to Explore.
	Key(EKeys::Down);
	Key(EKeys::Down);
	EXPECT_EQ(Focused(), Explore->GetCachedWidget()) << "down from the second row";
	// The hub still remembers tile 4 while a shared button has the focus, and the Up at the end
	// relies on that.
	EXPECT_EQ(Hub->GetFocusedTile(), 4);
	Key(EKeys::Down);
	EXPECT_EQ(Focused(), Explore->GetCachedWidget()) << "down on a shared button stays";
	Key(EKeys::Left);
	EXPECT_EQ(Focused(), Explore->GetCachedWidget()) << "left on the first shared button stays";
	Key(EKeys::Right);
	EXPECT_EQ(Focused(), Hub->GetSharedButtons()[1]->GetCachedWidget());
	// Up is pressed on the second shared button and still reaches tile 4: the remembered tile
	// decides, not the button's position.
	Key(EKeys::Up);
	EXPECT_EQ(Focused(), Tiles[4]->GetCachedWidget()) << "up to the tile that last had focus";
}

TEST_F(FHubTest, AChosenTileOpensItsProductsMenuAndBackComesHere)
{
	UNorvaLabHub* Hub = StartWith(2);
	ASSERT_TRUE(Hub);
	// Back counts as handled even though no screen closes, since the hub is the root.
	EXPECT_TRUE(Hub->HandleBack());
	EXPECT_EQ(Stack()->GetTopScreen(), Hub) << "Back on the hub does nothing";

	// The broadcast stands for choosing tile 1. The index counts in the tiles and in GetProducts()
	// alike, so both must keep the same order.
	Hub->ProductTiles->OnCategoryEntered.Broadcast(1);
	UNorvaLabMainMenu* Menu = Cast<UNorvaLabMainMenu>(Stack()->GetTopScreen());
	ASSERT_TRUE(Menu);
	EXPECT_EQ(Menu->Product.Get(), Hub->GetProducts()[1].Get());
	EXPECT_TRUE(Menu->bFromHub);
	EXPECT_EQ(Menu->TitleText->GetText().ToString(), "HubTestProduct2");
	// Choosing a tile also remembers it, without a focus change from the keyboard. That is why the
	// hub's focus target is tile 1 once the menu has closed.
	EXPECT_EQ(Hub->GetFocusedTile(), 1);
	EXPECT_TRUE(Menu->HandleBack());
	EXPECT_EQ(Stack()->GetTopScreen(), Hub);
	EXPECT_EQ(Hub->GetFocusTarget(), Hub->ProductTiles->Tiles[1]);
}

TEST_F(FHubTest, TilesAreMadeAgainWhenTheProductsChange)
{
	UNorvaLabHub* Hub = StartWith(2);
	ASSERT_TRUE(Hub);
	// Registered while the hub is open; the hub has to notice by itself within the next frame, as
	// nothing opens it again.
	Register(ProductClasses[2]);
	Frames(1);
	ASSERT_EQ(Hub->ProductTiles->Tiles.Num(), 3);
	ASSERT_EQ(Hub->GetProducts().Num(), 3);
	// The list holds weak pointers, so an entry for a destroyed instance would still be counted
	// above but is not valid here.
	for (const TWeakObjectPtr<UNorvaLabProduct>& Product : Hub->GetProducts())
	{
		EXPECT_TRUE(Product.IsValid()) << "the new instances, not the ones the change replaced";
	}
	EXPECT_EQ(Hub->ProductTiles->Columns, 3);
	// Tile 0 belongs to a product that was there before the change, so this checks that its tile
	// leads to the current instance too.
	Hub->ProductTiles->OnCategoryEntered.Broadcast(0);
	const UNorvaLabMainMenu* Menu = Cast<UNorvaLabMainMenu>(Stack()->GetTopScreen());
	ASSERT_TRUE(Menu) << "choosing a tile opens its product";
	EXPECT_EQ(Menu->Product.Get(), Hub->GetProducts()[0].Get());
}
