// The category screen's search on screen: availability, the 40-row limit
// and its line, one run per pause in typing, the empty and no-match lines,
// focus kept across runs, opening a result, and closing back to the
// category, row and level of the opening.

#include "CategoryScreenTestSupport.h"

#include "Components/TextBlock.h"
#include "NorvaSettingsCoreInputDeviceSubsystem.h"
#include "NorvaSettingsCoreInputMethodTracker.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"
#include "Widgets/NorvaSettingsCoreUITextField.h"

using namespace CategoryScreenTesting;

namespace
{
// The tests make a searchable screen, push it with Open and drive the search by hand. SearchState
// is 1 after OpenSearch, while the query is edited, and 2 after ShowSearchResults, when the focus
// is among the results.
class CategoryScreenSearchTest : public FCategoryScreenTest
{
protected:
	void SetUp() override
	{
		FCategoryScreenTest::SetUp();
		// Also creates the test clock, which Wait moves along with the frames and which one test
		// below advances directly.
		UseSounds();
	}
	/** Three categories of RowCount rows, an entry per row. */
	UTestCategoryScreen* MakeSearchable(int32 RowCount = 25)
	{
		// The rows must exist first, because the entries are made from them.
		UTestCategoryScreen* Screen = Make(RowCount);
		Screen->AddEntriesForRows();
		return Screen;
	}
	void SetInputMethod(ENorvaSettingsCoreInputMethod Method, bool bMousePointer = false)
	{
		// Goes straight to the tracker without a device event. Mouse and physical keyboard share
		// one method, and bMousePointer tells them apart.
		UNorvaSettingsCoreInputDeviceSubsystem::Get(Loop.GetFirstLocalPlayer())->GetTracker()->SetInputMethod(Method, INPUTDEVICEID_NONE, bMousePointer);
	}
	// Changes the text only; the results follow after a pause (Wait) or at once through RunSearch.
	static void Type(UTestCategoryScreen* Screen, const char* Query) { Screen->SearchField->SetText(FText::FromString(Query)); }
	static bool InList(const UTestCategoryScreen* Screen, const UWidget* Part)
	{
		// A line may stay a child of the list while collapsed, so being a child is not enough to
		// count as shown.
		return Part && Screen->ContentList->HasChild(const_cast<UWidget*>(Part)) && Part->GetVisibility() != ESlateVisibility::Collapsed;
	}
	static TArray<FName> ListedItems(const UTestCategoryScreen* Screen)
	{
		TArray<FName> Items;
		for (UNorvaSettingsCoreUIRow* Row : Screen->ListRows)
		{
			Items.Add(Row->GetRowItem());
		}
		return Items;
	}
};
} // namespace

TEST_F(CategoryScreenSearchTest, AvailableOnlyWithTheFieldEnoughEntriesAndCategoriesInAutoMode)
{
	// 3 x 7 = 21 entries are enough and 3 x 6 = 18 below are not, which places the threshold
	// between 19 and 21.
	UTestCategoryScreen* Many = Open(MakeSearchable(7));
	EXPECT_TRUE(Many->IsSearchAvailable()) << "21 entries in three categories";
	Stack->CloseAllScreens();

	UTestCategoryScreen* Few = Open(MakeSearchable(6));
	EXPECT_FALSE(Few->IsSearchAvailable()) << "18 entries";
	// Opening must have no effect while the search is unavailable.
	Few->OpenSearch();
	EXPECT_FALSE(Few->IsSearching());
	Stack->CloseAllScreens();

	UTestCategoryScreen* One = Cast<UTestCategoryScreen>(Stack->CreateScreen(UTestCategoryScreen::StaticClass()));
	// Thirty entries are well above the threshold, so the single category is the one thing that
	// can hold the search back. Mode On then overrides that.
	One->AddCategory("A", FName("A"), 30);
	One->AddEntriesForRows();
	Open(One);
	EXPECT_FALSE(One->IsSearchAvailable()) << "one category";
	One->SearchMode = ENorvaSettingsCoreUISearchMode::On;
	One->RefreshAll();
	EXPECT_TRUE(One->IsSearchAvailable());
}

TEST_F(CategoryScreenSearchTest, FortyOneResultsGiveFortyRowsAndTheLimitLine)
{
	UTestCategoryScreen* Screen = Open(MakeSearchable(41));
	Screen->OpenSearch();
	Type(Screen, "B");
	Screen->RunSearch();
	// The rows are B.0 to B.40, so "B" finds 41 of the 123 entries. SearchResults and the count
	// keep the full number; the cut to 40 applies to the rows alone.
	EXPECT_EQ(Screen->SearchResults.Num(), 41);
	EXPECT_EQ(Screen->ListRows.Num(), 40);
	EXPECT_EQ(Screen->SearchCount->GetText().ToString(), FString("41 results"));
	ASSERT_TRUE(InList(Screen, Screen->SearchLimitLine));
	EXPECT_EQ(Screen->SearchLimitLine->GetText().ToString(), FString("Showing 40 of 41. Type more to narrow them down."));
	EXPECT_EQ(Screen->ContentList->GetChildIndex(Screen->SearchLimitLine), Screen->ContentList->GetChildrenCount() - 1) << "after the rows";
	EXPECT_EQ(Screen->ListRows[0]->GetCaption().ToString(), FString("B")) << "the caption names the place";

	// Back under the limit, so the line from the previous run has to disappear again.
	Type(Screen, "B.40");
	Screen->RunSearch();
	EXPECT_EQ(Screen->ListRows.Num(), 1);
	EXPECT_FALSE(InList(Screen, Screen->SearchLimitLine));
}

TEST_F(CategoryScreenSearchTest, TheSearchRunsOncePerPauseInTyping)
{
	UTestCategoryScreen* Screen = Open(MakeSearchable());
	Screen->OpenSearch();
	ASSERT_EQ(Screen->SearchState, 1);
	const TArray<FName> Before = ListedItems(Screen);
	for (const char* Query : {"C", "C.", "C.1", "C.12"})
	{
		Type(Screen, Query);
		// One frame of 0.05 s per query. The four take 0.2 s together, yet each change starts the
		// pause anew, so no search may have run by the end.
		Wait(0.05);
	}
	EXPECT_EQ(ListedItems(Screen), Before) << "still typing";
	// Four more frames make 0.25 s since the last change, enough for the pause to end and the last
	// query to run.
	Wait(0.2);
	EXPECT_EQ(ListedItems(Screen), TArray<FName>({FName("C.12")}));
	// The stack keeps the query under the path of the screen's class, not under the instance, so
	// it outlives this screen.
	EXPECT_EQ(Stack->GetRememberedSearch(FName(*(FString("Search:") + Screen->GetClass()->GetPathName()))), FString("C.12"))
		<< "the next screen of the class opens with it";
}

TEST_F(CategoryScreenSearchTest, EmptyAndUnmatchedQueriesExplainTheRule)
{
	UTestCategoryScreen* Screen = Open(MakeSearchable());
	Screen->OpenSearch();
	Type(Screen, "");
	Screen->RunSearch();
	EXPECT_TRUE(InList(Screen, Screen->SearchMessage));
	EXPECT_EQ(Screen->SearchMessage->GetText().ToString(), FString("Type part of a name, or what it changes."));
	EXPECT_TRUE(InList(Screen, Screen->SearchRule));
	EXPECT_FALSE(InList(Screen, Screen->SearchHint));

	Type(Screen, "zebra yak");
	Screen->RunSearch();
	EXPECT_EQ(Screen->SearchMessage->GetText().ToString(), FString("Nothing matches \"zebra yak\"."));
	EXPECT_TRUE(InList(Screen, Screen->SearchHint));
	EXPECT_EQ(Screen->SearchHint->GetText().ToString(), FString("Try fewer words."));

	// Blanks alone are no query, whichever blanks they are.
	for (const char* Blank : {" ", "   ", "\u00A0\u3000"})
	{
		// The last case is a no-break space and an ideographic space, which trimming plain ASCII
		// spaces would leave behind as a query.
		Type(Screen, Blank);
		Screen->RunSearch();
		EXPECT_EQ(Screen->SearchMessage->GetText().ToString(), FString("Type part of a name, or what it changes.")) << Blank;
		EXPECT_TRUE(InList(Screen, Screen->SearchRule));
		EXPECT_FALSE(InList(Screen, Screen->SearchHint)) << Blank;
	}

	// A pasted text is cut to what the search looks at, in the field too.
	const FString Pasted = FString::ChrN(50000, TCHAR('z'));
	Screen->SearchField->SetText(FText::FromString(Pasted));
	EXPECT_EQ(Screen->SearchField->GetText().ToString(), FNorvaSettingsCoreUISearchIndex::LimitQuery(Pasted));
	// The comparison above would also hold if LimitQuery returned the text uncut; this bound rules
	// that out.
	EXPECT_LT(Screen->SearchField->GetText().ToString().Len(), 1000);

	// Showing results with none to focus closes the search.
	Screen->ShowSearchResults();
	EXPECT_FALSE(Screen->IsSearching());
}

TEST_F(CategoryScreenSearchTest, FocusStaysOnTheSameResultAcrossRuns)
{
	UTestCategoryScreen* Screen = Open(MakeSearchable());
	Screen->OpenSearch();
	Type(Screen, "A.1");
	Screen->ShowSearchResults();
	Tick();
	// "A.1" finds A.1 and A.10 to A.19, eleven rows, so A.12 is well away from the first one.
	ASSERT_GT(Screen->ListRows.Num(), 3);
	Screen->FocusRow(Screen->Row("A.12"), EFocusCause::SetDirectly);
	Tick();
	Type(Screen, "A.12");
	Screen->RunSearch();
	Tick();
	// The run replaced eleven rows with one, so the focus can only have followed the entry, not
	// the old position.
	EXPECT_EQ(FocusedItem(Screen), FName("A.12")) << "the row showing the same entry";

	Type(Screen, "B.2");
	Screen->RunSearch();
	Tick();
	// A.12 is not among the results for "B.2", so there is no entry to follow and the position
	// decides; it was 0 after the previous run.
	EXPECT_EQ(FocusedItem(Screen), Screen->ListRows[0]->GetRowItem()) << "the same position, clamped";
}

TEST_F(CategoryScreenSearchTest, ClosingReturnsToTheSavedCategoryRowAndLevel)
{
	SetLayout("Rail");
	UTestCategoryScreen* Screen = Open(MakeSearchable());
	// Category 1 and row B.3 are neither the first category nor the first row, so a mere reset to
	// the start would not pass for a return.
	Screen->SelectCategory(1);
	Screen->FocusRow(Screen->Row("B.3"), EFocusCause::SetDirectly);
	Tick();
	Screen->OpenSearch();
	Type(Screen, "C.2");
	Screen->ShowSearchResults();
	Tick();
	ASSERT_EQ(Screen->SearchState, 2);
	Screen->CloseSearch();
	Tick();
	EXPECT_EQ(Screen->GetSelectedCategory(), 1);
	EXPECT_FALSE(Screen->IsAtCategories());
	EXPECT_EQ(FocusedItem(Screen), FName("B.3"));

	// Opened from the category level, it returns there.
	Screen->SetAtCategories(true, true);
	Screen->OpenSearch();
	Type(Screen, "C.2");
	Screen->ShowSearchResults();
	Screen->CloseSearch();
	// Checked without a tick: CloseSearch itself restores the level, not a later frame.
	EXPECT_TRUE(Screen->IsAtCategories());
	EXPECT_EQ(Screen->GetSelectedCategory(), 1);
}

TEST_F(CategoryScreenSearchTest, OpeningAResultGoesToItsRowInItsCategory)
{
	UTestCategoryScreen* Screen = Open(MakeSearchable());
	Screen->OpenSearch();
	Type(Screen, "C.14");
	Screen->ShowSearchResults();
	Tick();
	ASSERT_EQ(Screen->ListRows.Num(), 1);
	EXPECT_EQ(Screen->GetSearchResultCategory(Screen->ListRows[0]), 2);
	// Drops the sounds of opening and searching, so the list read at the end holds those of
	// opening the result alone.
	TakeSounds();
	// The theme drops a sound repeated too soon. Press would advance the clock, but
	// OpenSearchResult is called directly here.
	Clock->Advance(0.1);
	Screen->OpenSearchResult(Screen->ListRows[0]);
	Tick();
	EXPECT_FALSE(Screen->IsSearching());
	EXPECT_EQ(Screen->GetSelectedCategory(), 2);
	// All 25 rows of the category are back, not just the one that matched.
	EXPECT_EQ(Screen->ListRows.Num(), 25);
	EXPECT_EQ(FocusedItem(Screen), FName("C.14"));
	// Exactly one sound: moving the focus to the row must not add a Navigate of its own.
	EXPECT_EQ(TakeSounds(), TArray<FString>({"Accept"}));
}

TEST_F(CategoryScreenSearchTest, ClosingEmptiesTheFieldAndOpeningAgainBringsTheQueryBack)
{
	UTestCategoryScreen* Screen = Open(MakeSearchable());
	Screen->OpenSearch();
	Type(Screen, "C.2");
	// Lets the pause end, so the query is run the way typing runs it before the search closes.
	Wait(0.2);
	Screen->ShowSearchResults();
	Tick();
	Screen->CloseSearch();
	Tick();
	EXPECT_EQ(Screen->SearchField->GetText().ToString(), FString()) << "the list is not filtered any more";
	EXPECT_EQ(Screen->SearchField->ClearButton->GetVisibility(), ESlateVisibility::Collapsed);
	Screen->OpenSearch();
	EXPECT_EQ(Screen->SearchField->GetText().ToString(), FString("C.2"));

	// Opening a result leaves the search too.
	Screen->ShowSearchResults();
	Tick();
	ASSERT_GT(Screen->ListRows.Num(), 0);
	Screen->OpenSearchResult(Screen->ListRows[0]);
	EXPECT_EQ(Screen->SearchField->GetText().ToString(), FString());
}

TEST_F(CategoryScreenSearchTest, AnOpenKeyboardStaysWhileThePlayerUsesTheMousePointer)
{
	UTestCategoryScreen* Screen = Open(MakeSearchable());
	// Set before opening, because the on-screen keyboard is shown for a gamepad player.
	SetInputMethod(ENorvaSettingsCoreInputMethod::Gamepad);
	Screen->OpenSearch();
	Tick();
	ASSERT_TRUE(Screen->bKeyboardShown);
	SetInputMethod(ENorvaSettingsCoreInputMethod::KeyboardMouse, true);
	Tick();
	EXPECT_TRUE(Screen->bKeyboardShown) << "the pointer is on its way to a key";
	EXPECT_EQ(Screen->SearchState, 1);

	// A key of the physical keyboard: the field takes the typing.
	SetInputMethod(ENorvaSettingsCoreInputMethod::KeyboardMouse, false);
	Tick();
	EXPECT_FALSE(Screen->bKeyboardShown);
	EXPECT_TRUE(Screen->SearchField->IsTyping());
}

TEST_F(CategoryScreenSearchTest, TheKeyboardFadesInOverTheStandardDurationScaledOnceByMotion)
{
	struct FMotionAfter
	{
		// A destructor also runs when an ASSERT returns early, so the changed preference cannot
		// leak into later tests.
		~FMotionAfter() { ThemeTesting::ResetPreferences(); }
	} MotionAfter;
	ThemeTesting::Preference(TEXT("norva.ui.motion")).Set(TEXT("0.5"), ECVF_SetByConsole);
	UNorvaSettingsCoreInputDeviceSubsystem* Devices = UNorvaSettingsCoreInputDeviceSubsystem::Get(Loop.GetFirstLocalPlayer());
	ASSERT_NE(Devices, nullptr);
	Devices->GetTracker()->SetInputMethod(ENorvaSettingsCoreInputMethod::Gamepad, INPUTDEVICEID_NONE, false);
	UTestCategoryScreen* Screen = Open(MakeSearchable());
	ASSERT_NE(Screen->Keyboard, nullptr);
	const FNorvaSettingsCoreUIThemeView View = Screen->GetThemeView();
	ASSERT_FLOAT_EQ(View.MotionScale, 0.5f);
	// GetMotion gives the unscaled duration, so the scale is applied here by hand, once.
	const float Seconds = View.GetMotion().DurationStandard * 0.5f;
	// With no duration the fade would have no middle to observe.
	ASSERT_GT(Seconds, 0.02f);
	Screen->OpenSearch();
	ASSERT_TRUE(Screen->bKeyboardShown);
	EXPECT_FLOAT_EQ(Screen->Keyboard->GetRenderOpacity(), 0.f);
	// 0.6 of the expected time catches a scale applied twice: that fade would last 0.5 of it and
	// already be at full opacity.
	Loop.Tick(Seconds * 0.6);
	EXPECT_LT(Screen->Keyboard->GetRenderOpacity(), 1.f) << "still fading after half the scaled time";
	EXPECT_GT(Screen->Keyboard->GetRenderOpacity(), 0.f);
	// Now at 1.1 of the expected time. A fade that ignored the scale would need 2.0 and still be
	// partly transparent.
	Loop.Tick(Seconds * 0.5);
	EXPECT_FLOAT_EQ(Screen->Keyboard->GetRenderOpacity(), 1.f);
}
