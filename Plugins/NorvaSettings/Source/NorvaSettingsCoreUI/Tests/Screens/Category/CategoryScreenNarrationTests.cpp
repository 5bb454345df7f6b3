// What the category screen says: a section's heading once for its rows,
// one line for a burst of value changes, key hints once per input device,
// and the player prefix with two local players.

#include "CategoryScreenTestSupport.h"

using namespace CategoryScreenTesting;

namespace
{
// Collects the screen's spoken text in Lines and checks it after focus moves, value changes and
// direct narration calls. Every test turns on bNarrating and empties Lines just before the step it
// measures, so speech from opening the screen or from an earlier step is not counted. Some checks
// compare whole lines, others count the lines that hold a given phrase.
class CategoryScreenNarrationTest : public FCategoryScreenTest
{
protected:
	void SetUp() override
	{
		FCategoryScreenTest::SetUp();
		UseSounds();
	}
	/** Category A: heading "Video", three rows, heading "Sound", one row. */
	UTestCategoryScreen* MakeSections()
	{
		// Starts without rows, then fills A's specs by hand; this has to happen before Open, which
		// builds the rows from them.
		UTestCategoryScreen* Screen = Make(0);
		TArray<FTestRowSpec>& Specs = Screen->RowSpecs.FindOrAdd("A");
		for (const char* Item : {"Video", "Mode", "Size", "Rate", "Sound", "Volume"})
		{
			FTestRowSpec Spec;
			Spec.Item = FName(Item);
			Spec.bHeading = FCString::Strcmp(Item, "Video") == 0 || FCString::Strcmp(Item, "Sound") == 0;
			Specs.Add(Spec);
		}
		Screen->bNarrating = true;
		return Screen;
	}
	static int32 CountWith(const TArray<FString>& Lines, const char* Part)
	{
		// Counts lines, not occurrences: a line that holds the phrase twice adds one.
		int32 Count = 0;
		for (const FString& Line : Lines)
		{
			Count += Line.Contains(Part) ? 1 : 0;
		}
		return Count;
	}
};
} // namespace

TEST_F(CategoryScreenNarrationTest, AHeadingIsSpokenWithTheFirstRowOfItsSectionOnly)
{
	UTestCategoryScreen* Screen = Open(MakeSections());
	ASSERT_EQ(FocusedItem(Screen), FName("Mode"));
	// This speaks the "Video" heading along with the focused row, so moving on to Size and Rate in
	// the same section must not repeat it.
	Screen->NarrateScreen();
	Screen->Lines.Reset();
	for (const char* Expected : {"Size", "Rate", "Volume"})
	{
		// The third press goes from Rate to Volume, passing over the "Sound" heading, which cannot
		// take focus.
		Press(EKeys::Down);
		Tick();
		ASSERT_EQ(FocusedItem(Screen), FName(Expected));
	}
	ASSERT_GE(Screen->Lines.Num(), 3);
	EXPECT_EQ(CountWith(Screen->Lines, "Video, heading"), 0) << "the screen line already named it";
	EXPECT_EQ(CountWith(Screen->Lines, "Sound, heading"), 1);
	EXPECT_TRUE(Screen->Lines.ContainsByPredicate([](const FString& Line) { return Line.StartsWith("Sound, heading. Volume"); }));
	// Six rows less two headings leaves four; Size is the second of them, though it is the third
	// row in the list.
	EXPECT_TRUE(Screen->Lines.ContainsByPredicate([](const FString& Line) { return Line.StartsWith("Size") && Line.Contains("2 of 4"); }))
		<< "positions count the focusable rows";
}

TEST_F(CategoryScreenNarrationTest, FiveQuickValueChangesGiveOneLine)
{
	UTestCategoryScreen* Screen = Open(Make(3));
	Screen->bNarrating = true;
	UTestCategoryRow* Row = Screen->Row("A.1");
	Screen->Lines.Reset();
	// The changes come 0.05 s apart, so each arrives before the previous one has been spoken. The
	// longer wait afterwards lets the last value out, and only "Level 5." may appear.
	for (int32 Step = 1; Step <= 5; ++Step)
	{
		Row->Value = FText::FromString(FString::Printf(TEXT("Level %d"), Step));
		Row->RefreshValue();
		Row->NotifyValueChanged();
		Wait(0.05);
	}
	Wait(0.3);
	EXPECT_EQ(Screen->Lines, TArray<FString>({"Level 5."}));
}

TEST_F(CategoryScreenNarrationTest, KeyHintsOncePerDeviceAndThePlayerPrefixWithTwoPlayers)
{
	UTestCategoryScreen* Screen = Make(25);
	Screen->AddEntriesForRows();
	Screen->bNarrating = true;
	Screen->ScreenTitle = FText::FromString("Settings");
	Open(Screen);
	Screen->Lines.Reset();
	Screen->NarrateScreen();
	ASSERT_GT(Screen->Lines.Num(), 1);
	EXPECT_TRUE(Screen->Lines[0].StartsWith("Settings. A, tab")) << *Screen->Lines[0];
	EXPECT_EQ(CountWith(Screen->Lines, "Search"), 1) << "Ctrl and F for the search";
	// The screen line plus its hints; narrating a row on the same device must give fewer lines, as
	// the hints are not repeated.
	const int32 WithHints = Screen->Lines.Num();

	Screen->Lines.Reset();
	Screen->NarrateRow(Screen->Row("A.2"));
	EXPECT_EQ(CountWith(Screen->Lines, "Search"), 0) << "hints once per device";
	EXPECT_LT(Screen->Lines.Num(), WithHints);

	Screen->bBrief = true;
	Screen->Lines.Reset();
	Screen->NarrateScreen();
	EXPECT_EQ(Screen->Lines.Num(), 1) << "brief narration queues no hints";
	Screen->bBrief = false;

	ULocalPlayer* Second = AddPlayer();
	ASSERT_TRUE(Second);
	UNorvaSettingsCoreUIStackSubsystem* SecondStack = StackOf(Second);
	ASSERT_TRUE(SecondStack);
	// The second player has a separate stack, so this screen is created there and given its
	// category by hand before it is pushed.
	UTestCategoryScreen* Theirs = Cast<UTestCategoryScreen>(SecondStack->CreateScreen(UTestCategoryScreen::StaticClass()));
	Theirs->AddCategory("A", FName("A"), 3);
	Theirs->bNarrating = true;
	Theirs->ScreenTitle = FText::FromString("Settings");
	SecondStack->PushScreenInstance(Theirs);
	Tick();
	Theirs->Lines.Reset();
	Theirs->NarrateScreen();
	ASSERT_GT(Theirs->Lines.Num(), 0);
	// The prefix comes before the title; with a single player the first line began with
	// "Settings." itself.
	EXPECT_TRUE(Theirs->Lines[0].StartsWith("Player 2. Settings.")) << *Theirs->Lines[0];
}
