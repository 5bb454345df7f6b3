// The category screen's categories, list and lifecycle: what a rebuild
// keeps, what each category remembers, where a start category lands, how a
// refresh follows the categories' Ids, and what the first and later
// showings do.

#include "CategoryScreenTestSupport.h"

#include "Blueprint/WidgetTree.h"
#include "Components/ScrollBox.h"
#include "Widgets/NorvaSettingsCoreUIPromptBar.h"

using namespace CategoryScreenTesting;

// Drives a test screen through builds, rebuilds, refreshes, category changes and stack pops, then
// reads its selection, rows, focus and remembered items back. A test that needs special rows or a
// start category sets them on the created screen before Open, because the build reads them. After
// that, edits to Given reach Categories when the screen refreshes, either through RefreshAll or by
// being shown again. The Builds counter tells a list that was kept from one that was made anew
// with the same content.
class CategoryScreenModelTest : public FCategoryScreenTest
{
};

TEST_F(CategoryScreenModelTest, RebuildKeepsScrollAndFocusOnlyWhileTheSameCategoryIdIsListed)
{
	UTestCategoryScreen* Screen = Open(Make(30));
	ASSERT_TRUE(Screen->ContentList);
	ASSERT_EQ(Screen->ListRows.Num(), 30);
	Screen->FocusRow(Screen->Row("A.12"), EFocusCause::SetDirectly);
	Screen->ContentList->SetScrollOffset(200.f);
	Tick();
	ASSERT_EQ(FocusedItem(Screen), FName("A.12"));
	// The offset is read back rather than taken as 200, since the scroll box may limit it. It must
	// be above zero, or the comparison after the rebuild would also hold for a list that jumped to
	// the top.
	const float Offset = Screen->ContentList->GetScrollOffset();
	ASSERT_GT(Offset, 0.f);

	// Counting builds proves that new rows were made; without it, kept focus could just mean that
	// RebuildList did nothing.
	const int32 Builds = Screen->Builds;
	Screen->RebuildList();
	Tick();
	EXPECT_EQ(Screen->Builds, Builds + 1);
	EXPECT_EQ(FocusedItem(Screen), FName("A.12")) << "focus stays on the same item's new row";
	EXPECT_EQ(FocusedRowItem(Screen), FName("A.12"));
	EXPECT_FLOAT_EQ(Screen->ContentList->GetScrollOffset(), Offset);

	// The same index now holds another category: nothing is kept.
	Screen->Categories[0].Id = FName("Other");
	// The Id was changed in Categories itself, so no refresh can map the old category first:
	// RebuildList meets a different Id at index 0 and drops both focus and scroll.
	Screen->RebuildList();
	Tick();
	EXPECT_EQ(FocusedItem(Screen), NAME_None);
	EXPECT_FLOAT_EQ(Screen->ContentList->GetScrollOffset(), 0.f);
	EXPECT_EQ(Screen->ListCategoryId, FName("Other"));
}

TEST_F(CategoryScreenModelTest, EachCategoryRemembersItsLastFocusedRow)
{
	UTestCategoryScreen* Screen = Open(Make());
	EXPECT_EQ(FocusedRowItem(Screen), FName("A.0")) << "first shown, focusable row";
	Screen->FocusRow(Screen->Row("A.3"), EFocusCause::SetDirectly);
	Screen->ShowCategory(1, true);
	// B has not been visited yet, so it has no remembered row and starts at its first one.
	EXPECT_EQ(FocusedItem(Screen), FName("B.0"));
	Screen->FocusRow(Screen->Row("B.2"), EFocusCause::SetDirectly);
	Screen->ShowCategory(0, true);
	EXPECT_EQ(FocusedItem(Screen), FName("A.3"));
	Screen->ShowCategory(1, true);
	EXPECT_EQ(FocusedItem(Screen), FName("B.2"));

	// A remembered row that is hidden falls back to the first shown row.
	Screen->Hidden.Add(FName("A.3"));
	// Coming from B, the list is built again for A with A.3 hidden. The fallback is A.0, the first
	// shown row, not a neighbour of A.3.
	Screen->ShowCategory(0, true);
	EXPECT_EQ(FocusedItem(Screen), FName("A.0"));
}

TEST_F(CategoryScreenModelTest, AStartCategoryAskedBeforeTheBuildOpensThereEvenWhereTheLayoutStartsAtTheCategories)
{
	SetLayout("Hub");
	// This screen is the control: with no start category the hub opens at its categories, so the
	// different result below comes from StartAtCategory.
	UTestCategoryScreen* Plain = Open(Make());
	EXPECT_TRUE(Plain->IsAtCategories()) << "the hub starts at its categories";
	Stack->CloseAllScreens();

	UTestCategoryScreen* Screen = Make();
	// Before the build the index is only stored. The build uses it and sets PendingStartCategory
	// back to -1, which means none is waiting.
	Screen->StartAtCategory(2);
	EXPECT_EQ(Screen->PendingStartCategory, 2);
	Open(Screen);
	EXPECT_FALSE(Screen->IsAtCategories());
	EXPECT_EQ(Screen->GetSelectedCategory(), 2);
	EXPECT_EQ(Screen->ListCategory, 2);
	EXPECT_EQ(Screen->PendingStartCategory, -1);
	EXPECT_EQ(FocusedRowItem(Screen), FName("C.0"));

	// Out of range before the build: clamped at the build.
	UTestCategoryScreen* Far = Make();
	// Make gives three categories, so 9 becomes 2, the last valid index.
	Far->StartAtCategory(9);
	Open(Far);
	EXPECT_EQ(Far->GetSelectedCategory(), 2);
}

TEST_F(CategoryScreenModelTest, ARefreshFollowsTheCategoriesIdsForSelectionRememberedRowsAndList)
{
	// Each case starts with B selected at index 1 and A.1 remembered for index 0. With Ids, {X, A,
	// B, C} moves the selection to 2 and A's row to 1 and keeps the list. Without Ids only the
	// index counts: 1 stays selected but now means A, so the list is rebuilt, and A.1 stays under
	// 0.
	const struct
	{
		const char* Case;
		bool bIds;
		TArray<const char*> After;
		int32 Selected;
		bool bRebuilt;
		/** The new index of category A's remembered row; -1 when it is gone. */
		int32 RememberedA;
	} Cases[] = {
		{"inserted before the selection", true, {"X", "A", "B", "C"}, 2, false, 1},
		{"inserted before the selection, no Ids", false, {"X", "A", "B", "C"}, 1, true, 0},
		{"reordered, same count", true, {"C", "A", "B"}, 2, false, 1},
		{"selected one replaced, same count", true, {"A", "Z", "C"}, 1, true, 0},
		{"removed before the selection", true, {"B", "C"}, 0, false, -1},
	};
	for (const auto& Case : Cases)
	{
		UTestCategoryScreen* Screen = Open(Make(3, Case.bIds));
		Screen->FocusRow(Screen->Row("A.1"), EFocusCause::SetDirectly);
		Screen->ShowCategory(1, true);
		Screen->FocusRow(Screen->Row("B.2"), EFocusCause::SetDirectly);
		// Taken after the switch to B, so that only a build caused by RefreshAll counts.
		const int32 Builds = Screen->Builds;

		// The copy keeps the old entries alive while Given is emptied and refilled from them.
		TArray<FNorvaSettingsCoreUICategory> Old = Screen->Given;
		Screen->Given.Reset();
		for (const char* Name : Case.After)
		{
			// Matching goes by name because the case without Ids has nothing else to tell the
			// categories apart.
			const FNorvaSettingsCoreUICategory* Same = Old.FindByPredicate([&](const FNorvaSettingsCoreUICategory& C) { return C.Name.ToString() == Name; });
			if (Same)
			{
				Screen->Given.Add(*Same);
			}
			else
			{
				Screen->AddCategory(Name, Case.bIds ? FName(Name) : NAME_None, 3);
			}
		}
		Screen->RefreshAll();
		EXPECT_EQ(Screen->GetSelectedCategory(), Case.Selected) << Case.Case;
		EXPECT_EQ(Screen->Builds != Builds, Case.bRebuilt) << Case.Case;
		EXPECT_EQ(Screen->ListCategory, Case.Selected) << Case.Case;
		EXPECT_EQ(Screen->ListCategoryId, Screen->Categories[Case.Selected].Id) << Case.Case;
		if (Case.RememberedA >= 0)
		{
			const FName* Remembered = Screen->RememberedItems.Find(Case.RememberedA);
			EXPECT_TRUE(Remembered && *Remembered == FName("A.1")) << Case.Case;
		}
		else
		{
			// The values are searched, not key 0: once A is removed, B moves to index 0 and may
			// have a remembered row there.
			for (const TPair<int32, FName>& Entry : Screen->RememberedItems)
			{
				EXPECT_NE(Entry.Value, FName("A.1")) << Case.Case << ": a gone category's row is dropped";
			}
		}
		if (!Case.bRebuilt)
		{
			EXPECT_EQ(FocusedItem(Screen), FName("B.2")) << Case.Case;
		}
		ASSERT_TRUE(Screen->TabStrip) << Case.Case;
		EXPECT_EQ(Screen->TabStrip->GetCategoryCount(), Case.After.Num()) << Case.Case;
		EXPECT_EQ(Screen->TabStrip->GetSelectedCategory(), Case.Selected) << Case.Case;
		Stack->CloseAllScreens();
	}
}

TEST_F(CategoryScreenModelTest, RowsBuiltAsNoneAreSkippedWithoutAGap)
{
	UTestCategoryScreen* Screen = Make(4);
	// A missing row never enters ListRows, unlike a hidden one, which stays there and can be shown
	// again. With A.0 and A.2 missing out of four, A.1 and A.3 become entries 0 and 1.
	Screen->RowSpecs.FindChecked(FString("A"))[0].bMissing = true;
	Screen->RowSpecs.FindChecked(FString("A"))[2].bMissing = true;
	Open(Screen);
	ASSERT_EQ(Screen->ListRows.Num(), 2);
	EXPECT_EQ(Screen->ListRows[0]->GetRowItem(), FName("A.1"));
	EXPECT_EQ(Screen->ListRows[1]->GetRowItem(), FName("A.3"));
	EXPECT_EQ(FocusedRowItem(Screen), FName("A.1"));
	EXPECT_EQ(Screen->FindRow(FName("A.0")), nullptr);
}

TEST_F(CategoryScreenModelTest, AHiddenFocusedRowHandsFocusToTheNearestRowThatCanTakeIt)
{
	UTestCategoryScreen* Screen = Make(6);
	Screen->RowSpecs.FindChecked(FString("A"))[3].bHeading = true;
	Open(Screen);
	Screen->FocusRow(Screen->Row("A.2"), EFocusCause::SetDirectly);
	Screen->Row("A.2")->bShown = false;
	Screen->RefreshAll();
	// A.1 and A.3 are both one step from A.2, but A.3 is a heading, so A.1 gets the focus.
	EXPECT_EQ(FocusedItem(Screen), FName("A.1")) << "the heading below cannot take focus";

	// Focus is now on A.1. Nothing above it is left, and below it A.2 is hidden and A.3 is a
	// heading, which leaves A.4.
	Screen->Row("A.1")->bShown = false;
	Screen->Row("A.0")->bShown = false;
	Screen->RefreshAll();
	EXPECT_EQ(FocusedItem(Screen), FName("A.4")) << "below once nothing above is left";
}

TEST_F(CategoryScreenModelTest, TheFirstShowingBuildsEverythingALaterOneRefreshesWhatIsThere)
{
	UTestCategoryScreen* Screen = Open(Make());
	EXPECT_TRUE(Screen->bBuilt);
	EXPECT_EQ(Screen->Builds, 1);
	EXPECT_EQ(Screen->GetCategoryCount(), 3);
	ASSERT_TRUE(Screen->TabStrip);
	EXPECT_EQ(Screen->GetTabs().Num(), 3);
	Screen->FocusRow(Screen->Row("A.3"), EFocusCause::SetDirectly);

	// The edits below happen while another screen covers this one. No RefreshAll is called, so
	// popping the cover has to pick them up.
	Push("Cover");
	Screen->Given[1].Name = FText::FromString("Renamed");
	Screen->Given[0].PendingCount = 2;
	Screen->Row("A.3")->bShown = false;
	Stack->PopScreen();
	Tick();
	EXPECT_EQ(Screen->Builds, 1) << "the same categories keep their list";
	EXPECT_EQ(Screen->Categories[1].Name.ToString(), FString("Renamed"));
	EXPECT_EQ(Screen->TabStrip->Categories[0].PendingCount, 2);
	// A.2 and A.4 are equally near to A.3; the one below is expected.
	EXPECT_EQ(FocusedItem(Screen), FName("A.4")) << "focus left the row hidden meanwhile";
}

TEST_F(CategoryScreenModelTest, ShowingACategoryOutOfRangeDoesNothingAndGetTabsNeverFails)
{
	UTestCategoryScreen* Screen = Open(Make());
	Screen->ShowCategory(7, true);
	EXPECT_EQ(Screen->GetSelectedCategory(), 0);
	// SelectCategory wraps where ShowCategory ignores a bad index: with three categories, -1
	// becomes 2.
	Screen->SelectCategory(-1);
	EXPECT_EQ(Screen->GetSelectedCategory(), 2) << "selection wraps";

	SetLayout("Rail");
	// Created directly instead of through Make, so that it has no categories. ListCategory is then
	// -1, and selecting leaves the index at 0, as there is nothing to wrap onto.
	UTestCategoryScreen* Empty = Cast<UTestCategoryScreen>(Stack->CreateScreen(UTestCategoryScreen::StaticClass()));
	Open(Empty);
	EXPECT_EQ(Empty->ListCategory, -1);
	EXPECT_EQ(Empty->ListRows.Num(), 0);
	Empty->SelectCategory(1);
	EXPECT_EQ(Empty->GetSelectedCategory(), 0);
	EXPECT_FALSE(Empty->TabStrip) << "the rail layout makes no tab strip";
	EXPECT_EQ(Empty->GetTabs().Num(), 0);
}

TEST_F(CategoryScreenModelTest, ADesignedLayoutsNamedPartsServeTheScreen)
{
	// The widget names must match the screen's members, since that is how the parts are found. No
	// TabStrip is placed, to check that a part may be absent.
	UUserWidget::SetDesignerTreeForClass(UTestCategoryScreen::StaticClass(), [](UWidgetTree& Tree) {
		UVerticalBox* Root = Tree.ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("Root"));
		Tree.RootWidget = Root;
		Root->AddChildToVerticalBox(Tree.ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName("TitleText")));
		Root->AddChildToVerticalBox(Tree.ConstructWidget<UScrollBox>(UScrollBox::StaticClass(), FName("ContentList")));
		Root->AddChildToVerticalBox(Tree.ConstructWidget<UNorvaSettingsCoreUIPromptBar>(UNorvaSettingsCoreUIPromptBar::StaticClass(), FName("PromptBar")));
	});
	UTestCategoryScreen* Screen = Make(3);
	// The tree is registered for the whole class, so it is cleared as soon as this screen exists;
	// otherwise later screens of the class would get it too. The parts are already bound by then,
	// before Open.
	UUserWidget::SetDesignerTreeForClass(UTestCategoryScreen::StaticClass(), nullptr);
	ASSERT_NE(Screen->TitleText, nullptr);
	ASSERT_NE(Screen->PromptBar, nullptr);
	EXPECT_EQ(Screen->TitleText->GetFName(), FName("TitleText"));
	EXPECT_EQ(Screen->PromptBar->GetFName(), FName("PromptBar"));
	EXPECT_EQ(Screen->TabStrip, nullptr) << "a part the layout lacks is skipped";
	Screen->ScreenTitle = FText::FromString("Settings");
	Open(Screen);
	EXPECT_EQ(Screen->ListRows.Num(), 3) << "the designed list holds the rows";
	const FString Title = Screen->TitleText->GetText().ToString();
	EXPECT_TRUE(Title == "Settings" || Title == "A") << "the designed title shows the screen's or the category's title";
	EXPECT_GT(Screen->PromptBar->GetPromptWidgets().Num(), 0) << "the designed prompt bar shows the prompts";
}
