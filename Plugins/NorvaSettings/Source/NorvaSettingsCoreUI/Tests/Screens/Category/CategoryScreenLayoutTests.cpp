// The category screen's layout: area classes, the layout pass, row layout,
// the title line, where the search field and the keyboard go, the part
// rectangles, and a change of template that keeps focus and parts.

#include "CategoryScreenTestSupport.h"

#include "Navigation/NorvaSettingsCoreUIRail.h"
#include "Screens/NorvaSettingsCoreUIArea.h"
#include "Navigation/NorvaSettingsCoreUISwitcher.h"
#include "Navigation/NorvaSettingsCoreUITiles.h"
#include "Templates/NorvaSettingsCoreUITemplate.h"
#include "Components/Panels.h"
#include "Narration/NorvaSettingsCoreUINarrationItem.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"
#include "Widgets/NorvaSettingsCoreUIPlayerBadge.h"
#include "Widgets/NorvaSettingsCoreUIPortal.h"
#include "Widgets/NorvaSettingsCoreUITextField.h"

using namespace CategoryScreenTesting;
using EWidth = ENorvaSettingsCoreUIWidthClass;
using EHeight = ENorvaSettingsCoreUIHeightClass;

// The tests open a screen in a named layout, change its size, traits or search state, and check
// where each part went. Parts sit in portals, so their place is read by asking which portal holds
// them, and a change of layout moves them without building them again.
class CategoryScreenLayoutTest : public FCategoryScreenTest
{
protected:
	static void Resize(UTestCategoryScreen* Screen, const FVector2D& Size)
	{
		// Writes the size and calls the handler directly, so the layout pass has run by the time
		// this returns and no window has to be resized.
		Screen->AreaSize = Size;
		Screen->OnAreaChanged();
	}
	// Gives the portal that holds the part, or null when the part is placed nowhere.
	static UWidget* PlaceOf(const UWidget* Part)
	{
		return UNorvaSettingsCoreUIPortal::FindPortalOf(Part);
	}
};

TEST(CategoryScreenAreaTest, MakeAreaClassesTheSizeInLayoutUnits)
{
	// For 600 x 300 the scale is the smaller of 600/640 and 300/360, so 0.8333, and the layout
	// uses the 640 x 360 floor. For 1920 x 540 the region is 540 * 16/9 = 960 wide, which is
	// Narrow. Measured against a full height of 1080 it is 1920 wide, which is Wide, and its
	// aspect is 1920/540.
	const struct
	{
		FVector2D Size;
		float MaxAspect, MinHeight;
		FVector2D LayoutSize;
		float Scale, RegionWidth, RegionAspect;
		EWidth Width;
		EHeight Height;
	} Cases[] = {
		{{1920, 1080}, 16.f / 9.f, 0.f, {1920, 1080}, 1.f, 1920.f, 16.f / 9.f, EWidth::Wide, EHeight::Tall},
		{{600, 300}, 2.37f, 0.f, {640, 360}, 0.8333f, 640.f, 2.37f, EWidth::Tiny, EHeight::Tiny},
		{{1280, 720}, 0.f, 0.f, {1280, 720}, 1.f, 1280.f, 0.f, EWidth::Regular, EHeight::Short},
		// A split-screen half measured against the full view's height: wide enough for its full width.
		{{1920, 540}, 16.f / 9.f, 1080.f, {1920, 540}, 1.f, 1920.f, 1080.f * 16.f / 9.f / 540.f, EWidth::Wide, EHeight::Short},
		{{1920, 540}, 16.f / 9.f, 0.f, {1920, 540}, 1.f, 960.f, 16.f / 9.f, EWidth::Narrow, EHeight::Short},
		// A scaled-down area ignores the minimum height.
		{{600, 300}, 16.f / 9.f, 1000.f, {640, 360}, 0.8333f, 640.f, 16.f / 9.f, EWidth::Tiny, EHeight::Tiny},
		{{0, 720}, 16.f / 9.f, 0.f, {0, 0}, 1.f, 0.f, 0.f, EWidth::Wide, EHeight::Tall},
	};
	for (const auto& Case : Cases)
	{
		const FNorvaSettingsCoreUIArea Area = NorvaSettingsCoreUI::MakeArea(Case.Size, Case.MaxAspect, Case.MinHeight);
		const FString At = FString::Printf(TEXT("%s x %s min %s"), *LexToString(Case.Size.X), *LexToString(Case.Size.Y), *LexToString(Case.MinHeight));
		EXPECT_EQ(Area.LayoutSize, Case.LayoutSize) << *At;
		// The expected scale is written with four decimals, so an exact comparison with 300/360
		// would fail.
		EXPECT_NEAR(Area.Scale, Case.Scale, 1e-4) << *At;
		EXPECT_NEAR(Area.RegionWidth, Case.RegionWidth, 1e-3) << *At;
		EXPECT_NEAR(Area.RegionAspect, Case.RegionAspect, 1e-4) << *At;
		EXPECT_EQ(Area.Width, Case.Width) << *At;
		EXPECT_EQ(Area.Height, Case.Height) << *At;
	}
}

TEST_F(CategoryScreenLayoutTest, ALayoutPassLeavesTheCategoryLevelWhenTheTraitsNoLongerHaveTwoLevelsAndIsNeverReentered)
{
	SetLayout("Rail");
	UTestCategoryScreen* Screen = Open(Make());
	ASSERT_TRUE(Screen->IsAtCategories()) << "the wide rail starts at its categories";
	EXPECT_EQ(Screen->ActiveNavigation, Screen->RailList);
	// At 900 x 700 the rail no longer has two levels, so the category level has to be left and the
	// switcher takes over the navigation. Staying there would leave the player on a level that the
	// layout does not show.
	Resize(Screen, FVector2D(900, 700));
	EXPECT_FALSE(Screen->Traits.bTwoLevels);
	EXPECT_FALSE(Screen->IsAtCategories());
	EXPECT_FALSE(Screen->Template->GetContext().bCategoryLevel);
	EXPECT_EQ(Screen->ActiveNavigation, Screen->CategorySwitcher);
	Resize(Screen, FVector2D(1920, 1080));
	EXPECT_FALSE(Screen->IsAtCategories()) << "coming back does not enter the level again";

	// A pass asked for while one runs does nothing.
	Screen->bReenterLayout = true;
	// Fits counts the layout passes. With bReenterLayout set, the screen asks for another pass
	// from inside the running one, so a rise of exactly one shows that the inner call was turned
	// away.
	const int32 Fits = Screen->Fits;
	Screen->UpdateLayout();
	EXPECT_EQ(Screen->Fits, Fits + 1);
	Screen->bReenterLayout = false;
}

TEST_F(CategoryScreenLayoutTest, RowsStackTheirValueBelow640UnitsWithTheShareAsValueWidth)
{
	UTestCategoryScreen* Screen = Open(Make());
	UNorvaSettingsCoreUIRow* Row = Screen->ListRows[0];
	// The value column is the row width times the share: 600 * 0.4 = 240 and 640 * 0.4 = 256.
	// Stacking starts below 640, so 639 stacks and 640 does not. A width of 0 means that the row
	// is not measured yet, and it must not count as narrow.
	const struct
	{
		float RowWidth, Share;
		bool bStacked;
		float Width;
	} Cases[] = {{600.f, 0.4f, true, 240.f}, {640.f, 0.4f, false, 256.f}, {0.f, 0.4f, false, 0.f}, {639.f, 0.f, true, 0.f}};
	for (const auto& Case : Cases)
	{
		Screen->Traits.RowWidth = Case.RowWidth;
		Screen->Traits.ValueShare = Case.Share;
		// The opposite of what the row holds now, so the check below passes only if ApplyRowLayout
		// really wrote the value.
		Screen->Traits.bOptionDots = !Row->bTemplateOptionDots;
		const bool bDots = Screen->Traits.bOptionDots;
		Screen->ApplyRowLayout(Row);
		EXPECT_EQ(Row->bStackedValue, Case.bStacked) << Case.RowWidth;
		EXPECT_FLOAT_EQ(Row->ValueColumnWidth, Case.Width) << Case.RowWidth;
		EXPECT_EQ(Row->bTemplateOptionDots, bDots);
	}
}

TEST_F(CategoryScreenLayoutTest, TheHeaderTitlesByItsStyleAndShowsTheBadgeOnlyForSeveralPlayers)
{
	// Starting at category 1 opens the Hub on a category page, so its title is the category's name
	// with a back button. The other layouts keep the screen's title, and the Rail adds the
	// category's name as a title of its own.
	const struct
	{
		const char* Layout;
		const char* Title;
		ETextJustify Justify;
		bool bBack, bCategoryTitle;
	} Cases[] = {
		{"Tabs", "Settings", ETextJustify::Left, false, false},
		{"Hub", "B", ETextJustify::Left, true, false},
		{"Drawer", "Settings", ETextJustify::Center, false, false},
		{"Rail", "Settings", ETextJustify::Left, false, true},
	};
	for (const auto& Case : Cases)
	{
		SetLayout(Case.Layout);
		UTestCategoryScreen* Screen = Make();
		Screen->ScreenTitle = FText::FromString("Settings");
		Screen->StartAtCategory(1);
		Open(Screen);
		EXPECT_EQ(Screen->TitleText->GetText().ToString(), FString(Case.Title)) << Case.Layout;
		EXPECT_EQ(Screen->TitleText->Justification, Case.Justify) << Case.Layout;
		EXPECT_EQ(Screen->TouchBackButton->GetVisibility() != ESlateVisibility::Collapsed, Case.bBack) << Case.Layout << ": the page header's back button";
		EXPECT_EQ(Screen->CategoryTitle->GetVisibility() != ESlateVisibility::Collapsed, Case.bCategoryTitle) << Case.Layout;
		// The category title's text is kept up to date even in the layouts that collapse it.
		EXPECT_EQ(Screen->CategoryTitle->GetText().ToString(), FString("B")) << Case.Layout;
		EXPECT_EQ(Screen->PlayerBadge->GetVisibility(), ESlateVisibility::Collapsed) << Case.Layout << ": one player";
		Stack->CloseAllScreens();
	}

	SetLayout("Tabs");
	// The second player joins before the screen opens, so the first layout pass already counts
	// two.
	AddPlayer();
	UTestCategoryScreen* Screen = Open(Make());
	EXPECT_EQ(Screen->Template->GetContext().PlayerCount, 2);
	EXPECT_NE(Screen->PlayerBadge->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(PlaceOf(Screen->PlayerBadge), Screen->Traits.bBadgeInFooter ? Screen->FooterBadgePortal : Screen->HeaderBadgePortal);
}

TEST_F(CategoryScreenLayoutTest, AThemePreviewStandsInForThePlayersInputAndPlayerCount)
{
	UTestCategoryScreen* Screen = Open(Make());
	EXPECT_FALSE(Screen->bUsingTouch);
	EXPECT_EQ(Screen->TouchBackButton->GetVisibility(), ESlateVisibility::Collapsed);

	FNorvaSettingsCoreUIThemePreview Preview;
	Preview.Layout = FName("Tabs");
	Preview.InputMethod = ENorvaSettingsCoreInputMethod::Touch;
	// Six is more than a screen can be split for, which tests the limit of four.
	Preview.PlayerCount = 6;
	Preview.PlayerSlot = 1;
	Preview.bInteractive = true;
	UNorvaSettingsCoreUIThemeSubsystem::Get()->SetPreview(Screen, Preview);
	Screen->RefreshTheme();
	EXPECT_TRUE(Screen->bUsingTouch);
	// Fetched after the refresh, because a new layout can put another template in place and this
	// reference belongs to the current one.
	const FNorvaSettingsCoreUITemplateContext& Context = Screen->Template->GetContext();
	EXPECT_TRUE(Context.bTouch);
	EXPECT_EQ(Context.PlayerCount, 4) << "at most four players";
	EXPECT_EQ(Context.DockSide, ENorvaSettingsCoreUIDrawerSide::Right) << "an odd slot of more than two players";
	// With more than two players the view is twice as high as one player's area, so the widest
	// aspect is taken of 2160 units and divided by the area's own 1080. A largest aspect of 2
	// would give 4.
	EXPECT_NEAR(Context.Area.RegionAspect, 2.f * 1080.f * Screen->GetThemeView().GetSizes().MaxLayoutAspect / 1080.f, 1e-3)
		<< "measured against twice the height";
	EXPECT_NE(Screen->TouchBackButton->GetVisibility(), ESlateVisibility::Collapsed) << "touch shows the back button";
	EXPECT_NE(Screen->PlayerBadge->GetVisibility(), ESlateVisibility::Collapsed);
	// The theme subsystem holds the preview, not the screen, so it is taken out again here.
	UNorvaSettingsCoreUIThemeSubsystem::Get()->ClearPreview(Screen);
}

TEST_F(CategoryScreenLayoutTest, ANavigationWidgetTooWideForTheTitleLineGoesUnderItAndTheRestartNoticeCanMoveIt)
{
	SetLayout("Hub");
	UTestCategoryScreen* Screen = Make();
	Screen->bMayNeedRestart = true;
	// The Hub opened at a category shows the switcher; its category level would show the tiles
	// instead.
	Screen->StartAtCategory(0);
	Open(Screen);
	ASSERT_TRUE(Screen->Traits.bNavigationOnTitleLine);
	ASSERT_EQ(Screen->ActiveNavigation, Screen->CategorySwitcher);
	EXPECT_EQ(Screen->HeaderNavigationPortal->GetTarget(), Screen->CategorySwitcher) << "a short title leaves room";
	EXPECT_EQ(Screen->HeaderNavigationLine->GetVisibility(), ESlateVisibility::Collapsed);

	// The longest category name that still lets the switcher stay on the title line.
	FString Name, Fitting;
	// Adds a word at a time until the switcher leaves the title line. Fitting stays one step
	// behind Name, so at the break it holds the longest name that fits and Name the first that
	// does not.
	for (int32 Words = 1; Words < 60; ++Words)
	{
		Name += TEXT("Word ");
		Screen->Given[0].Name = FText::FromString(Name);
		Screen->RefreshAll();
		Screen->UpdateLayout();
		if (Screen->HeaderNavigationPortal->GetTarget() != Screen->CategorySwitcher)
		{
			break;
		}
		Fitting = Name;
	}
	ASSERT_FALSE(Fitting.IsEmpty());
	// The two are equal if the loop ran to its limit without finding a name that is too long.
	ASSERT_NE(Fitting, Name) << "some name is too long for the line";
	EXPECT_EQ(Screen->HeaderNavigationLine->GetTarget(), Screen->CategorySwitcher);
	EXPECT_NE(Screen->HeaderNavigationLine->GetVisibility(), ESlateVisibility::Collapsed);

	Screen->Given[0].Name = FText::FromString(Fitting);
	Screen->RefreshAll();
	Screen->UpdateLayout();
	// This name leaves less than one more word of room, so the notice is enough to push the
	// switcher down. RefreshAll alone has to notice this, as no layout pass is asked for here.
	ASSERT_EQ(Screen->HeaderNavigationPortal->GetTarget(), Screen->CategorySwitcher);
	Screen->bNeedsRestart = true;
	Screen->RefreshAll();
	EXPECT_EQ(Screen->HeaderNavigationLine->GetTarget(), Screen->CategorySwitcher) << "the notice took the room";
	EXPECT_EQ(Screen->NoticeText->GetVisibility(), ESlateVisibility::HitTestInvisible);
}

TEST_F(CategoryScreenLayoutTest, TheSearchFieldGoesWhereTheFormAndTheSearchStateSay)
{
	// Wide areas have a field in the header or the rail at all times. The smallest area shows an
	// entry button instead, and once the search opens the field takes the navigation's slot.
	const struct
	{
		const char* Layout;
		FVector2D Size;
		uint8 State;
		/** "header", "rail", "navigation" or "" (nowhere). */
		const char* Place;
		bool bEntry;
	} Cases[] = {
		{"Tabs", {1920, 1080}, 0, "header", false},
		{"Tabs", {1920, 1080}, 1, "header", false},
		{"Rail", {1920, 1080}, 0, "rail", false},
		{"Rail", {1920, 1080}, 2, "rail", false},
		{"Tabs", {600, 300}, 0, "", true},
		{"Tabs", {600, 300}, 1, "navigation", false},
		{"Hub", {1920, 1080}, 1, "header", false},
	};
	for (const auto& Case : Cases)
	{
		SetLayout(Case.Layout);
		UTestCategoryScreen* Screen = Make();
		Screen->StartAtCategory(0);
		Open(Screen);
		Screen->bSearchAvailable = true;
		// The state is written directly, so placing the field is tested without a real search.
		// Resize then runs the layout pass that reads it.
		Screen->SearchState = Case.State;
		Resize(Screen, Case.Size);
		const FString At = FString::Printf(TEXT("%s %s state %s"), *FString(Case.Layout), *LexToString(Case.Size.X), *LexToString(Case.State));
		const UWidget* Place = PlaceOf(Screen->SearchField);
		const FString Expected(Case.Place);
		// The casts give the branches one common pointer type, which the conditional operator
		// needs.
		const UWidget* Wanted = Expected == "header" ? static_cast<UWidget*>(Screen->HeaderFieldPortal)
			: Expected == "rail"					 ? static_cast<UWidget*>(Screen->RailFieldPortal)
			: Expected == "navigation"				 ? static_cast<UWidget*>(Screen->SlotPortals.FindChecked(FName("Navigation")))
													 : nullptr;
		EXPECT_EQ(Place, Wanted) << *At;
		EXPECT_EQ(Screen->SearchEntry->GetVisibility() != ESlateVisibility::Collapsed, Case.bEntry) << *At;
		EXPECT_EQ(Screen->HeaderFieldBox->GetVisibility() != ESlateVisibility::Collapsed, Expected == "header") << *At;
		EXPECT_EQ(Screen->RailFieldPortal->GetVisibility() != ESlateVisibility::Collapsed, Expected == "rail") << *At;
		if (FString(Case.Layout) == "Hub")
		{
			EXPECT_EQ(PlaceOf(Screen->CategorySwitcher), nullptr) << "typing takes the switcher off the title line";
		}
		// No real search stands behind the state, so it goes back to 0 before the screen closes.
		Screen->SearchState = 0;
		Stack->CloseAllScreens();
	}
}

TEST_F(CategoryScreenLayoutTest, TheDrawersSearchEntryKeepsWhatItDrawsInsideItsBoxAndThePanel)
{
	SetLayout("Drawer");
	UTestCategoryScreen* Screen = Open(Make());
	Screen->bSearchAvailable = true;
	for (const FVector2D Size : {FVector2D(1920, 1080), FVector2D(1280, 720)})
	{
		Resize(Screen, Size);
		Tick();
		const FString At = LexToString(Size.X);
		ASSERT_EQ(Screen->Traits.SearchEntryForm, ENorvaSettingsCoreUISearchEntryForm::Button) << *At;
		ASSERT_NE(Screen->SearchEntry->GetVisibility(), ESlateVisibility::Collapsed) << *At;
		// What the entry draws fits its square box, and the header's actions fit the drawer's header.
		Screen->HeaderActions->ForceLayoutPrepass();
		// Desired sizes are only as fresh as the last prepass, which is why one is forced just
		// before they are read.
		const double Entry = Screen->SearchEntry->GetDesiredSize().X;
		EXPECT_GT(Entry, 0.0) << *At;
		// Half a unit of slack allows for rounding in the layout, while content that really sticks
		// out still fails.
		EXPECT_LE(Screen->SearchEntry->Background->GetContent()->GetDesiredSize().X, Entry + 0.5) << *At;
		EXPECT_LE(Screen->HeaderActions->GetDesiredSize().X, Screen->Traits.HeaderWidth + 0.5) << *At;
		// In its button form the entry must still tell the narration its name.
		FNorvaSettingsCoreUINarrationItem Item;
		Screen->SearchEntry->DescribeForNarration(Item);
		EXPECT_EQ(Item.Name.ToString(), FString("Search")) << *At;
	}
}

TEST_F(CategoryScreenLayoutTest, TheOpenKeyboardTakesTheFooterAndOnTheSmallestScreensTheList)
{
	// The keyboard costs a medium area its footer and the smallest one its list too, while a
	// full-size area keeps both.
	const struct
	{
		FVector2D Size;
		bool bKeyboard, bFooter, bList;
	} Cases[] = {
		{{1920, 1080}, true, true, true},
		{{900, 600}, true, false, true},
		{{900, 600}, false, true, true},
		{{600, 300}, true, false, false},
		{{600, 300}, false, true, true},
	};
	// One screen goes through all the cases, so the parts taken away by the keyboard must also
	// come back when it closes.
	UTestCategoryScreen* Screen = Open(Make());
	for (const auto& Case : Cases)
	{
		Screen->bKeyboardShown = Case.bKeyboard;
		Resize(Screen, Case.Size);
		const FString At = LexToString(Case.Size.X) + (Case.bKeyboard ? TEXT(" with keyboard") : TEXT(""));
		EXPECT_EQ(Screen->FooterBar->GetVisibility() != ESlateVisibility::Collapsed, Case.bFooter) << *At;
		EXPECT_EQ(Screen->ListPanel->GetVisibility() != ESlateVisibility::Collapsed, Case.bList) << *At;
	}
	Screen->bKeyboardShown = false;
}

TEST_F(CategoryScreenLayoutTest, PartRectanglesCoverTheShownHeaderPartsAndTheTitleOnlyWhereItHasLetters)
{
	UTestCategoryScreen* Screen = Make();
	Screen->ScreenTitle = FText::FromString("Settings");
	Open(Screen);
	// The rectangles come from cached geometry, which exists only after a frame has arranged the
	// widgets.
	Tick();
	TArray<FNorvaSettingsCoreUIScreenPartRect> Rects;
	Screen->CollectPartRects(Rects);
	// Finds a part by its top left corner alone, within half a unit, and gives the first match.
	// The pointer leads into Rects, so it must not be used after the array is reset.
	auto RectOf = [&](const UWidget* Widget) -> const FNorvaSettingsCoreUIScreenPartRect*
	{
		const FVector2D At = Widget->GetCachedGeometry().GetAbsolutePosition();
		return Rects.FindByPredicate([&](const FNorvaSettingsCoreUIScreenPartRect& R) { return FVector2D(R.Rect.Left, R.Rect.Top).Equals(At, 0.5); });
	};
	const FNorvaSettingsCoreUIScreenPartRect* Title = RectOf(Screen->TitleText);
	ASSERT_TRUE(Title);
	// Flag 1 marks a part that belongs to the header; the Hub's tiles further down have 0.
	EXPECT_EQ(Title->Flags, 1);
	EXPECT_LT(Title->Rect.Right - Title->Rect.Left, Screen->TitleText->GetCachedGeometry().GetAbsoluteSize().X) << "the title line is wider than its letters";
	EXPECT_GT(Title->Rect.Right - Title->Rect.Left, 50.0);
	const FNorvaSettingsCoreUIScreenPartRect* Tabs = RectOf(Screen->TabStrip);
	ASSERT_TRUE(Tabs);
	EXPECT_EQ(Tabs->Flags, 1);
	// A collapsed widget can keep a corner that happens to match another part, so a match counts
	// only if the notice also has a width.
	EXPECT_FALSE(RectOf(Screen->NoticeText) && Screen->NoticeText->GetCachedGeometry().GetAbsoluteSize().X > 0.0) << "a collapsed notice is no part";
	for (const FNorvaSettingsCoreUIScreenPartRect& Rect : Rects)
	{
		EXPECT_GT(Rect.Rect.Right, Rect.Rect.Left);
		EXPECT_GT(Rect.Rect.Bottom, Rect.Rect.Top);
	}

	// The hub's tiles are a part without the header flag.
	Stack->CloseAllScreens();
	SetLayout("Hub");
	UTestCategoryScreen* Hub = Open(Make());
	Tick();
	Rects.Reset();
	Hub->CollectPartRects(Rects);
	ASSERT_TRUE(Hub->HubTiles);
	const FNorvaSettingsCoreUIScreenPartRect* Tiles = RectOf(Hub->HubTiles);
	ASSERT_TRUE(Tiles);
	EXPECT_EQ(Tiles->Flags, 0);
}

TEST_F(CategoryScreenLayoutTest, ALayoutChangeSwapsTheTemplateAndKeepsFocusAndParts)
{
	UTestCategoryScreen* Screen = Open(Make());
	// Neither the category nor the row is the default one, so finding both again after the swap
	// cannot be chance.
	Screen->ShowCategory(1, true);
	Screen->FocusRow(Screen->Row("B.3"), EFocusCause::SetDirectly);
	Tick();
	// The pointers are kept to compare identity afterwards: the template must be a new object,
	// while the list and the header must be the same ones.
	UNorvaSettingsCoreUITemplate* Before = Screen->Template;
	UScrollBox* List = Screen->ContentList;
	UWidget* Header = Screen->HeaderBar;
	// Counts how often the content was built, so an equal number afterwards shows that the rows
	// were moved and not made again.
	const int32 Builds = Screen->Builds;

	SetLayout("Rail");
	Tick();
	EXPECT_NE(Screen->Template, Before);
	EXPECT_EQ(Screen->LayoutName, FName("Rail"));
	EXPECT_FALSE(Before->GetParent()) << "the old template left the tree";
	EXPECT_EQ(Screen->ContentList, List);
	EXPECT_EQ(Screen->HeaderBar, Header);
	EXPECT_EQ(Screen->Builds, Builds) << "parts move; nothing is rebuilt";
	EXPECT_EQ(PlaceOf(Screen->ContentRegion), Screen->SlotPortals.FindChecked(FName("Content")));
	EXPECT_EQ(PlaceOf(Screen->HeaderBar), Screen->SlotPortals.FindChecked(FName("Header")));
	EXPECT_EQ(Screen->ActiveNavigation, Screen->RailList);
	// The rail was not the active navigation before, so it has to be given the selected category
	// during the swap.
	EXPECT_EQ(Screen->RailList->GetSelectedCategory(), 1);
	EXPECT_EQ(FocusedItem(Screen), FName("B.3"));
}

TEST_F(CategoryScreenLayoutTest, AClosedScreenTakesItsSlateWidgetsAndObjectsWithIt)
{
	// Kept past their screen, the spinners' and the safe zone's timers would pile up with every opening.
	TArray<TWeakPtr<SWidget>> ClosedRoots;
	// Weak pointers let the test watch the screens without keeping them alive itself.
	TArray<TWeakObjectPtr<UTestCategoryScreen>> ClosedScreens;
	int32 TimersAfterFirst = INDEX_NONE;
	for (int32 Index = 0; Index < 3; ++Index)
	{
		UTestCategoryScreen* Screen = Open(Make());
		ASSERT_NE(Screen->GetRootWidget(), nullptr);
		ClosedRoots.Add(Screen->GetRootWidget()->GetCachedWidget());
		ClosedScreens.Add(Screen);
		ASSERT_TRUE(Stack->CloseScreen(Screen));
		Tick();
		// The collection frees the closed screen's objects and with them their hold on the Slate
		// widgets. The frames around it let the closing and the release finish before the timers
		// are counted.
		CollectGarbage();
		Tick();
		const int32 Timers = SWidget::GetWidgetsWithActiveTimers().Num();
		// The first round sets the mark, since widgets outside the screen may have timers of their
		// own. Later rounds must come back to the same number, so a single timer left behind per
		// opening is enough to fail.
		TimersAfterFirst = Index == 0 ? Timers : TimersAfterFirst;
		EXPECT_EQ(Timers, TimersAfterFirst) << "widgets with timers after closing screen " << Index;
	}
	for (int32 Index = 0; Index < ClosedRoots.Num(); ++Index)
	{
		EXPECT_FALSE(ClosedRoots[Index].IsValid()) << "the Slate tree of closed screen " << Index << " is alive";
		EXPECT_FALSE(ClosedScreens[Index].IsValid()) << "closed screen " << Index << " was not collected";
	}
}
