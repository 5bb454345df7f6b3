// The category screen's keys, navigation and Back: the key map as a table,
// the keyboard layout's part in it, Home, End and paging, wrapping at the
// list's ends, the Back chain per state and layout, Backspace in a search,
// and focus that stays put while another screen is on top.

#include "CategoryScreenTestSupport.h"

#include "HAL/PlatformKeyboardLayout.h"
#include "Misc/CoreFrame.h"
#include "NorvaSettingsCoreInputDeviceSubsystem.h"
#include "NorvaSettingsCoreInputMethodTracker.h"
#include "NorvaSettingsCoreKeyboardLayout.h"
#include "Widgets/NorvaSettingsCoreUITextField.h"

using namespace CategoryScreenTesting;

namespace
{
// One row of the key map: how the screen is set up, the key pressed and the state it should leave.
// Expected is compared as one string with Outcome, so a failure prints all five values together.
struct FKeyCase
{
	const char* Name;
	FKey Key;
	bool bCtrl = false;
	bool bRepeat = false;
	/** 1 or 3 categories. */
	int32 CategoryCount = 3;
	// Index of the category the screen opens at. Starting at 2 of three lets E show its wrap to 0.
	int32 Start = 0;
	/** "List", "Categories" (the hub) or "Results" (a search showing its results). */
	const char* State = "List";
	/** selected, applied, search state, dialog shown, screen still open. */
	const char* Expected = "";
};

// The tests build a screen with MakeFull, adjust it, open it and send real key presses or call
// HandleBack, then compare the state left behind. Search states run from 0 for no search, through
// 1 for typing, to 2 for results.
class CategoryScreenInputTest : public FCategoryScreenTest
{
protected:
	void SetUp() override
	{
		FCategoryScreenTest::SetUp();
		UseSounds();
	}
	void TearDown() override
	{
		// The keyboard layout belongs to the platform and outlives the test, so it is put back
		// here. Left on "fr", it would change which keys step between categories in the tests that
		// follow.
		UseLayout("us");
		FCategoryScreenTest::TearDown();
	}
	// Sets the physical keyboard's layout, unlike SetLayout, which picks the layout of the screen.
	static void UseLayout(const char* Name)
	{
		IPlatformKeyboardLayout::Get().SetKeyboardLayoutSetting(Name);
		// The core reads the layout at most once per frame.
		FCoreFrame::BeginFrame(0.016);
		FCoreFrame::EndFrame();
	}
	/** Three categories of 25 rows with a search entry per row, one pending change, Apply and Reset. */
	UTestCategoryScreen* MakeFull(int32 CategoryCount = 3)
	{
		// The screen is created but not opened, so a test can still set its start category, its
		// pending count or its own keys before Open.
		UTestCategoryScreen* Screen = Cast<UTestCategoryScreen>(Stack->CreateScreen(UTestCategoryScreen::StaticClass()));
		const char* Names[] = {"A", "B", "C"};
		// The names array has three entries, so CategoryCount must not go above 3.
		for (int32 Index = 0; Index < CategoryCount; ++Index)
		{
			// Rows are named after their category and index, here from "A.0" to "A.24".
			Screen->AddCategory(Names[Index], FName(Names[Index]), 25);
		}
		Screen->AddEntriesForRows();
		Screen->SearchMode = ENorvaSettingsCoreUISearchMode::On;
		// One pending change gives F something to apply and gives the close key a reason to ask
		// first.
		Screen->Pending = 1;
		Screen->bApplyStep = true;
		Screen->bCanReset = true;
		return Screen;
	}
	/** Types the query and shows its results. */
	void ShowResults(UTestCategoryScreen* Screen, const char* Query)
	{
		Screen->OpenSearch();
		Screen->SearchField->SetText(FText::FromString(Query));
		// Goes to the results directly, so callers need not wait for the delay that runs after
		// typing.
		Screen->ShowSearchResults();
		Tick();
	}
	FString Outcome(UTestCategoryScreen* Screen) const
	{
		return FString::Printf(TEXT("selected=%d applied=%d search=%d dialog=%d open=%d"), Screen->GetSelectedCategory(), Screen->Applied,
			Screen->SearchState, TopDialog() ? 1 : 0, Stack->GetScreens().Contains(Screen) ? 1 : 0);
	}
};
} // namespace

TEST_F(CategoryScreenInputTest, KeyMap)
{
	const FKeyCase Cases[] = {
		{"F alone applies", EKeys::F, false, false, 3, 0, "List", "selected=0 applied=1 search=0 dialog=0 open=1"},
		{"Ctrl+F searches", EKeys::F, true, false, 3, 0, "List", "selected=0 applied=0 search=1 dialog=0 open=1"},
		{"a repeated F does nothing", EKeys::F, false, true, 3, 0, "List", "selected=0 applied=0 search=0 dialog=0 open=1"},
		{"Q wraps to the last", EKeys::Q, false, false, 3, 0, "List", "selected=2 applied=0 search=0 dialog=0 open=1"},
		{"E wraps to the first", EKeys::E, false, false, 3, 2, "List", "selected=0 applied=0 search=0 dialog=0 open=1"},
		{"one category ignores E", EKeys::E, false, false, 1, 0, "List", "selected=0 applied=0 search=0 dialog=0 open=1"},
		{"R asks to reset", EKeys::R, false, false, 3, 0, "List", "selected=0 applied=0 search=0 dialog=1 open=1"},
		{"R at the category level", EKeys::R, false, false, 3, 0, "Categories", "selected=0 applied=0 search=0 dialog=0 open=1"},
		{"R while searching", EKeys::R, false, false, 3, 0, "Results", "selected=0 applied=0 search=2 dialog=0 open=1"},
		{"Q while searching", EKeys::Q, false, false, 3, 0, "Results", "selected=0 applied=0 search=2 dialog=0 open=1"},
		{"the close key with a change asks", EKeys::Gamepad_Special_Right, false, false, 3, 0, "List",
			"selected=0 applied=0 search=0 dialog=1 open=1"},
	};
	for (const FKeyCase& Case : Cases)
	{
		// The Tabs layout has no category level to stand on, so those cases use the Hub.
		SetLayout(FCString::Strcmp(Case.State, "Categories") == 0 ? "Hub" : "Tabs");
		UTestCategoryScreen* Screen = MakeFull(Case.CategoryCount);
		Screen->StartAtCategory(Case.Start);
		Open(Screen);
		if (FCString::Strcmp(Case.State, "Categories") == 0)
		{
			Screen->SetAtCategories(true, true);
			ASSERT_TRUE(Screen->IsAtCategories()) << Case.Name;
		}
		if (FCString::Strcmp(Case.State, "Results") == 0)
		{
			ShowResults(Screen, "A.1");
			ASSERT_EQ(Screen->SearchState, 2) << Case.Name;
		}
		// Drops the sounds made by opening and preparing the screen, so that the check below hears
		// just the key press.
		TakeSounds();
		Press(Case.Key, Case.bCtrl, Case.bRepeat);
		Tick();
		EXPECT_EQ(Outcome(Screen), FString(Case.Expected)) << Case.Name;
		// The sound check is tied to the case by its name, so both strings have to change
		// together.
		if (FCString::Strcmp(Case.Name, "one category ignores E") == 0)
		{
			EXPECT_EQ(TakeSounds(), TArray<FString>()) << "no step, no sound";
		}
		Stack->CloseAllScreens();
		Tick();
	}
}

TEST_F(CategoryScreenInputTest, DefaultStepKeysFollowAzertyAndAGamesOwnKeysStayAsGiven)
{
	UseLayout("fr");
	// Without a known layout the default keys would have nothing to follow, and the expectations
	// for Q and A would mean nothing.
	ASSERT_FALSE(NorvaSettingsCore::GetKeyboardLayoutId().IsEmpty());
	UTestCategoryScreen* Screen = Open(MakeFull());
	Press(EKeys::Q);
	EXPECT_EQ(Screen->GetSelectedCategory(), 0) << "Q is not in the previous key's place on AZERTY";
	Press(EKeys::A);
	EXPECT_EQ(Screen->GetSelectedCategory(), 2) << "the key in Q's place steps back";
	Stack->CloseAllScreens();
	Tick();

	UTestCategoryScreen* Own = MakeFull();
	// Q is also the default on a US keyboard, but given as the game's own key it must not be moved
	// to A on AZERTY.
	Own->PreviousTabKeys = {EKeys::Q};
	Open(Own);
	Press(EKeys::Q);
	EXPECT_EQ(Own->GetSelectedCategory(), 2) << "a game's own set is used exactly";
}

TEST_F(CategoryScreenInputTest, HomeEndAndPagesMoveByTheListsHeight)
{
	// A row of 64 and a gap of 16 make a step of 80 units, the number used for the page size
	// below.
	Sounded->Sizes.RowHeight = 64.f;
	Sounded->Sizes.RowGap = 16.f;
	UNorvaSettingsCoreUIThemeSubsystem::Get()->SetTheme(Sounded);
	UTestCategoryScreen* Screen = Open(MakeFull());
	ASSERT_TRUE(Screen->ContentList);
	const float Height = Screen->ContentList->GetCachedGeometry().GetLocalSize().Y;
	// A list that has not been arranged yet has no height, which would make the page size fall
	// back to 1 and hide a mistake in it.
	ASSERT_GT(Height, 160.f);
	const float Density = Screen->GetThemeView().DensityScale;
	// A page is one row less than the full rows that fit, and at least one. With a height of 600
	// and a density of 1, seven rows fit and Page Down moves six, from A.0 to A.6.
	const int32 Page = FMath::Max(FMath::FloorToInt(Height / (80.f * Density)) - 1, 1);

	Press(EKeys::End);
	Tick();
	EXPECT_EQ(FocusedItem(Screen), FName("A.24"));
	Press(EKeys::Home);
	Tick();
	EXPECT_EQ(FocusedItem(Screen), FName("A.0"));
	Press(EKeys::PageDown);
	Tick();
	EXPECT_EQ(FocusedItem(Screen), FName(*FString::Printf(TEXT("A.%d"), Page)));
	// The third argument marks a held key. Paging accepts repeats, whereas a repeated F is ignored
	// in the key map. Two pages can pass the end, hence the limit of 24.
	Press(EKeys::PageDown, false, true);
	Tick();
	EXPECT_EQ(FocusedItem(Screen), FName(*FString::Printf(TEXT("A.%d"), FMath::Min(2 * Page, 24)))) << "held Page Down repeats";
	// Two pages down and three up overshoot the start by a page, so the move must stop at row 0.
	Press(EKeys::PageUp);
	Press(EKeys::PageUp);
	Press(EKeys::PageUp);
	Tick();
	EXPECT_EQ(FocusedItem(Screen), FName("A.0")) << "limited to the first row";
}

TEST_F(CategoryScreenInputTest, UpAndDownWrapAtTheListsEndsOnlyWhenTheThemeWraps)
{
	for (const bool bWrap : {true, false})
	{
		Sounded->Behaviour.bWrapNavigation = bWrap;
		UNorvaSettingsCoreUIThemeSubsystem::Get()->SetTheme(Sounded);
		UTestCategoryScreen* Screen = Open(Make(4));
		// A.3 is the last of the four rows, so Down goes to A.0 or stays. Up then starts from that
		// result: A.0 wraps back to A.3, while A.3 without wrapping moves to A.2.
		Screen->FocusRow(Screen->Row("A.3"), EFocusCause::SetDirectly);
		Tick();
		Press(EKeys::Down);
		Tick();
		EXPECT_EQ(FocusedItem(Screen), bWrap ? FName("A.0") : FName("A.3")) << bWrap;
		Press(EKeys::Up);
		Tick();
		EXPECT_EQ(FocusedItem(Screen), bWrap ? FName("A.3") : FName("A.2")) << bWrap;
		Stack->CloseAllScreens();
		Tick();
	}
}

TEST_F(CategoryScreenInputTest, BackChainPerStateAndLayout)
{
	struct FBackCase
	{
		const char* Layout;
		const char* State;
		/** search state, at categories, still open. */
		const char* Expected;
	};
	// Back undoes one level at a time. In the Rail, the first Back from results goes to the
	// categories with the search still open, and the next closes the search. In the Hub one Back
	// closes the search and lands on the categories. While typing with matches, Back goes to the
	// results.
	const FBackCase Cases[] = {
		{"Tabs", "List", "search=0 at=0 open=0"},
		{"Rail", "List", "search=0 at=1 open=1"},
		{"Rail", "Categories", "search=0 at=1 open=0"},
		{"Tabs", "Typing", "search=2 at=0 open=1"},
		{"Tabs", "Results", "search=0 at=0 open=1"},
		{"Rail", "Results", "search=2 at=1 open=1"},
		{"Rail", "ResultsAtCategories", "search=0 at=0 open=1"},
		{"Hub", "Results", "search=0 at=1 open=1"},
	};
	for (const FBackCase& Case : Cases)
	{
		SetLayout(Case.Layout);
		UTestCategoryScreen* Screen = MakeFull();
		// With nothing pending, no question about changes gets in the way of the cases that expect
		// the screen to close.
		Screen->Pending = 0;
		// Category 1 differs from the default 0, so the check after the search can tell a restored
		// category from a reset one.
		Screen->StartAtCategory(1);
		Open(Screen);
		const FString State = Case.State;
		if (State == "Categories")
		{
			Screen->SetAtCategories(true, true);
		}
		if (State == "Typing")
		{
			Screen->OpenSearch();
			Screen->SearchField->SetText(FText::FromString("B.1"));
			Screen->RunSearch();
		}
		if (State.StartsWith("Results"))
		{
			ShowResults(Screen, "B.1");
		}
		if (State == "ResultsAtCategories")
		{
			// This first Back only reaches the state under test; the one below is the one being
			// judged.
			Screen->HandleBack();
			ASSERT_TRUE(Screen->IsAtCategories()) << Case.Layout << " " << Case.State;
		}
		Screen->HandleBack();
		Tick();
		const FString Got = FString::Printf(TEXT("search=%d at=%d open=%d"), Screen->SearchState, Screen->IsAtCategories() ? 1 : 0,
			Stack->GetScreens().Contains(Screen) ? 1 : 0);
		EXPECT_EQ(Got, FString(Case.Expected)) << Case.Layout << " " << Case.State;
		if (Screen->SearchState == 0 && Stack->GetScreens().Contains(Screen))
		{
			EXPECT_EQ(Screen->GetSelectedCategory(), 1) << Case.Layout << " " << Case.State << ": back to the category of the opening";
		}
		Stack->CloseAllScreens();
		Tick();
	}
}

TEST_F(CategoryScreenInputTest, BackspaceInASearchEditsTheQueryAndNeverReverts)
{
	UTestCategoryScreen* Screen = Open(MakeFull());
	// Pending changes must exist, or a wrong revert would have nothing to take back.
	Screen->Pending = 3;
	ShowResults(Screen, "A.12");
	ASSERT_EQ(Screen->SearchState, 2);
	// Focus is on a result row, not in the field, so Backspace has to be passed on to the query:
	// "A.12" becomes "A.1".
	ASSERT_TRUE(FocusedItem(Screen) != NAME_None);
	Press(EKeys::BackSpace);
	Tick();
	EXPECT_EQ(Screen->Reverted, 0);
	EXPECT_EQ(Screen->SearchField->GetText().ToString(), FString("A.1"));

	// Typing with the on-screen keyboard: focus sits on the keyboard, not in the field.
	Screen->EnterSearchTyping(false);
	// A focused row stands in for the on-screen keyboard: focus is somewhere on the screen but
	// outside the field.
	Screen->FocusRow(Screen->ListRows.Num() > 0 ? Screen->ListRows[0] : nullptr, EFocusCause::SetDirectly);
	ASSERT_FALSE(Screen->SearchField->HasTypingFocus());
	Press(EKeys::BackSpace);
	Tick();
	EXPECT_EQ(Screen->Reverted, 0);
	EXPECT_EQ(Screen->SearchField->GetText().ToString(), FString("A."));
	EXPECT_EQ(Screen->Pending, 3);

	// Outside a search Backspace is a revert key.
	Screen->CloseSearch();
	Tick();
	Press(EKeys::BackSpace);
	EXPECT_EQ(Screen->Reverted, 1);
}

TEST_F(CategoryScreenInputTest, EmptyingTheQueryUnderItsResultsHandsTheKeysBackToTheField)
{
	UTestCategoryScreen* Screen = Open(MakeFull());
	ShowResults(Screen, "A.1");
	ASSERT_EQ(Screen->SearchState, 2);
	for (int32 Press = 0; Press < 3; ++Press)
	{
		// The loop variable hides the Press method, so the call needs this->.
		this->Press(EKeys::BackSpace);
		// Lets the delayed search run after each removed letter, so the results follow "A.", "A"
		// and then the empty query.
		Wait(0.2);
	}
	ASSERT_EQ(Screen->SearchField->GetText().ToString(), FString());
	EXPECT_EQ(Screen->ListRows.Num(), 0);
	EXPECT_EQ(Screen->SearchState, 1) << "typing again";
	EXPECT_TRUE(Screen->SearchField->HasTypingFocus());
	EXPECT_TRUE(Press(EKeys::Escape));
	Tick();
	EXPECT_EQ(Screen->SearchState, 0);
	EXPECT_NE(FocusedItem(Screen), NAME_None) << "back on the category's rows";
}

TEST_F(CategoryScreenInputTest, EverySearchWithoutResultsAnswersItsKeys)
{
	// Each key with the search state it leaves; the on-screen keyboard goes as soon as a physical key is pressed.
	const struct
	{
		// Escape, Down and Enter leave a search that has no rows to go to, while Up stays in it
		// and gives the field typing focus.
		FKey Key;
		int32 State;
	} Keys[] = {{EKeys::Escape, 0}, {EKeys::Down, 0}, {EKeys::Enter, 0}, {EKeys::Up, 1}};
	for (const bool bOnScreenKeyboard : {false, true})
	{
		for (const char* Query : {"", "zzz"})
		{
			for (const auto& Case : Keys)
			{
				const FString Name = FString::Printf(TEXT("\"%s\" %s%s"), Query, *Case.Key.ToString(), bOnScreenKeyboard ? TEXT(" from the on-screen keyboard") : TEXT(""));
				UTestCategoryScreen* Screen = Open(MakeFull());
				const TSharedPtr<FNorvaSettingsCoreInputMethodTracker> Tracker = UNorvaSettingsCoreInputDeviceSubsystem::Get(Loop.GetFirstLocalPlayer())->GetTracker();
				// The input method must be set before OpenSearch, which decides from it whether
				// the on-screen keyboard comes up: yes for a gamepad, no for keyboard and mouse.
				Tracker->SetInputMethod(
					bOnScreenKeyboard ? ENorvaSettingsCoreInputMethod::Gamepad : ENorvaSettingsCoreInputMethod::KeyboardMouse, INPUTDEVICEID_NONE, false);
				Screen->OpenSearch();
				Screen->SearchField->SetText(FText::FromString(Query));
				// Gives the search time to finish, so that an empty list means no matches and not
				// a search still to come.
				Wait(0.2);
				ASSERT_EQ(Screen->ListRows.Num(), 0) << *Name;
				ASSERT_EQ(Screen->bKeyboardShown, bOnScreenKeyboard) << *Name;
				EXPECT_TRUE(Press(Case.Key)) << *Name;
				Tick();
				EXPECT_FALSE(Screen->bKeyboardShown) << *Name;
				EXPECT_EQ(Screen->SearchState, Case.State) << *Name;
				if (Case.State == 0)
				{
					EXPECT_NE(FocusedItem(Screen), NAME_None) << *Name << ": focus on a row again";
				}
				else
				{
					EXPECT_TRUE(Screen->SearchField->HasTypingFocus()) << *Name;
					// After Up the search is still open, so one more Escape has to close it
					// without closing the screen.
					EXPECT_TRUE(Press(EKeys::Escape)) << *Name;
					EXPECT_EQ(Screen->SearchState, 0) << *Name;
				}
				EXPECT_TRUE(Stack->GetScreens().Contains(Screen)) << *Name;
				Stack->CloseAllScreens();
				Tick();
			}
		}
	}
}

TEST_F(CategoryScreenInputTest, FocusNeverMovesWhileAnotherScreenIsOnTop)
{
	UTestCategoryScreen* Screen = Open(MakeFull());
	ASSERT_EQ(FocusedItem(Screen), FName("A.0"));
	UTestScreen* Above = Push<UTestScreen>("Above");
	Tick();
	// Remembers the exact Slate widget that has focus, so that a move within the upper screen
	// would be noticed as well.
	const TSharedPtr<SWidget> Before = FSlateApplication::Get().GetUserFocusedWidget(0);

	Screen->SelectCategory(1);
	Screen->FocusRow(Screen->Row("B.3"), EFocusCause::SetDirectly);
	// Steps on from category 1, which gives the 2 expected below.
	Screen->SelectRelative(1);
	Screen->FocusDefault();
	Tick();
	EXPECT_EQ(FSlateApplication::Get().GetUserFocusedWidget(0), Before);
	EXPECT_EQ(FocusedItem(Screen), NAME_None);
	EXPECT_EQ(Screen->GetSelectedCategory(), 2) << "the members still change";
	// The covered screen still remembers which row should have focus, though Slate's focus never
	// went there.
	EXPECT_EQ(FocusedRowItem(Screen), FName("C.0"));

	// The close key reaches the covered screen only when focus is left in it: it does not close.
	ASSERT_TRUE(Screen->Row("C.0")->GetCachedWidget().IsValid());
	// Sets focus through Slate itself, past the screen's own checks, to bring the key to the
	// covered screen. MakeFull leaves a change pending, so a close key that was obeyed would open
	// a dialog.
	FSlateApplication::Get().SetUserFocus(0, Screen->Row("C.0")->GetCachedWidget());
	Press(EKeys::Gamepad_Special_Right);
	Tick();
	EXPECT_TRUE(Stack->GetScreens().Contains(Screen));
	EXPECT_EQ(TopDialog(), nullptr);
	EXPECT_TRUE(Stack->GetScreens().Contains(Above));
}
