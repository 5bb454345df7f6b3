// The chapter end screen: its title and buttons per summary, the way back
// to the default look (offered only when it helps, gone once used), and
// what Next, Chapters and Explore do.

#include "Chapters/ChapterTestFixture.h"
#include "Look/NorvaLabLookSubsystem.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"

namespace
{
// Builds end screens from hand-filled summaries, so no chapter has to be finished first, and
// checks what they show and where their buttons lead. Each test sets the look before it calls
// Open, because the look decides whether the way back to the defaults appears. Labels then turns
// the buttons into text that can be compared in order. Of the two chapters set up, just one offers
// the look defaults, so offer and look vary independently. Screens, guide and look share one game
// instance, so what one case leaves open or running would reach the next.
class FChapterEndScreenTest : public FChapterTest
{
protected:
	void SetUp() override
	{
		FChapterTest::SetUp();
		// Both chapters have to be in the log before StartShowcase: the test product hands over
		// what the log holds at the moment it is asked, and a chapter added later would be missed.
		Offering = AddChapter("Alpha", "Look", TEXT("Look"), 1);
		Offering->bOffersLookDefaults = true;
		AddChapter("Alpha", "Plain", TEXT("Plain"), 1);
		StartShowcase(false);
		ASSERT_TRUE(Look());
	}
	UNorvaLabLookSubsystem* Look() const { return UNorvaLabLookSubsystem::Get(Loop.GetGameInstance()); }
	void SetLook(FName Layout, FName Theme, ENorvaSettingsCoreUIDensity Density) const
	{
		Look()->Layout = Layout;
		Look()->Theme = Theme;
		Look()->Density = Density;
	}
	UNorvaLabChapterEndScreen* Open(FName ChapterId, FName NextChapterId)
	{
		// The screen is created and pushed in two steps so that the summary and its lines are in
		// place before it goes on the stack.
		UNorvaLabChapterEndScreen* Screen = Cast<UNorvaLabChapterEndScreen>(Stack()->CreateScreen(UNorvaLabChapterEndScreen::StaticClass()));
		// A fatal assertion needs a function that returns void, so the failure is recorded here
		// and null goes back to the caller.
		EXPECT_TRUE(Screen);
		if (!Screen)
		{
			return nullptr;
		}
		Screen->Summary.ChapterId = ChapterId;
		Screen->Summary.Title = FText::FromName(ChapterId);
		Screen->Summary.NextChapterId = NextChapterId;
		Screen->Summary.NextTitle = FText::FromName(NextChapterId);
		Screen->Summary.Events = {INVTEXT("Display changed")};
		Screen->Lines = Screen->Summary.MakeLines();
		Stack()->PushScreenInstance(Screen);
		return Screen;
	}
	static TArray<FString> Labels(const UNorvaLabChapterEndScreen& Screen)
	{
		TArray<FString> Out;
		for (const UNorvaSettingsCoreUIButton* Button : Screen.GetButtons())
		{
			Out.Add(Button->Label.ToString());
		}
		return Out;
	}

	UChapterTestChapter* Offering = nullptr;
};
} // namespace

TEST_F(FChapterEndScreenTest, TitleAndButtonsFollowTheSummaryAndTheLook)
{
	const FName Drawer("Drawer");
	const FName Ember("Ember");
	using EDensity = ENorvaSettingsCoreUIDensity;
	// Back to Defaults needs two things at once: a chapter that offers it, and a look that differs
	// from Drawer, Ember and Auto. "Look" with Tabs gets the button, "Look" with the default look
	// does not, and "Plain" does not even with Tabs or Frost. When present it stands after Next
	// and before Chapters.
	const struct
	{
		const char* Name;
		FName Chapter;
		FName Next;
		FName Layout;
		FName Theme;
		EDensity Density;
		FString Title;
		TArray<FString> Buttons;
	} Cases[] = {
		{"the last chapter", "Plain", NAME_None, "Tabs", Ember, EDensity::Auto, "All chapters done", {"Chapters", "Explore"}},
		{"a next chapter", "Plain", "Look", Drawer, Ember, EDensity::Auto, "Plain done", {"Next: Look", "Chapters", "Explore"}},
		{"offered, but the look is the default", "Look", "Plain", Drawer, Ember, EDensity::Auto, "Look done", {"Next: Plain", "Chapters", "Explore"}},
		{"offered, another layout", "Look", "Plain", "Tabs", Ember, EDensity::Auto, "Look done",
			{"Next: Plain", "Back to Defaults", "Chapters", "Explore"}},
		{"offered, another density, last chapter", "Look", NAME_None, Drawer, Ember, EDensity::Large, "All chapters done",
			{"Back to Defaults", "Chapters", "Explore"}},
		{"not offered, another theme", "Plain", NAME_None, Drawer, "Frost", EDensity::Auto, "All chapters done", {"Chapters", "Explore"}},
	};
	for (const auto& Case : Cases)
	{
		SetLook(Case.Layout, Case.Theme, Case.Density);
		UNorvaLabChapterEndScreen* Screen = Open(Case.Chapter, Case.Next);
		ASSERT_TRUE(Screen && Screen->bTreeBuilt) << Case.Name;
		EXPECT_EQ(Screen->GetPanelTitle().ToString(), Case.Title) << Case.Name;
		EXPECT_EQ(Labels(*Screen), Case.Buttons) << Case.Name;
		EXPECT_EQ(Screen->GetFocusTarget(), Screen->GetButtons()[0]) << Case.Name;
		EXPECT_EQ(Screen->GetDefaultsButton() != nullptr, Case.Buttons.Contains(TEXT("Back to Defaults"))) << Case.Name;
		// The next case opens its screen on an empty stack.
		Stack()->CloseAllScreens();
	}
}

TEST_F(FChapterEndScreenTest, BackToDefaultsRestoresTheLookThenLeavesTheRow)
{
	// All three values differ from the defaults, so one click has to restore each of them.
	SetLook("Tabs", "Frost", ENorvaSettingsCoreUIDensity::Compact);
	int32 LookChanges = 0;
	Look()->OnLookChanged.AddLambda([&LookChanges] { ++LookChanges; });
	UNorvaLabChapterEndScreen* Screen = Open("Look", NAME_None);
	ASSERT_TRUE(Screen && Screen->GetDefaultsButton());
	// The pointer is kept from before the click, since GetDefaultsButton gives null afterwards and
	// the collapsed widget could not be reached through it.
	UNorvaSettingsCoreUIButton* Defaults = Screen->GetDefaultsButton();
	ASSERT_EQ(Screen->GetFocusTarget(), Defaults) << "the last chapter: focus on Back to Defaults";

	Defaults->HandleClicked();
	EXPECT_EQ(Look()->Layout, FName("Drawer"));
	EXPECT_EQ(Look()->Theme, FName("Ember"));
	EXPECT_EQ(Look()->Density, ENorvaSettingsCoreUIDensity::Auto);
	// Three values change but listeners hear of it once.
	EXPECT_EQ(LookChanges, 1);
	EXPECT_EQ(Defaults->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_FALSE(Screen->GetDefaultsButton());
	ASSERT_EQ(Labels(*Screen), (TArray<FString>{"Chapters", "Explore"}));
	const TArray<UNorvaSettingsCoreUIButton*> Left = Screen->GetButtons();
	EXPECT_EQ(Screen->GetFocusTarget(), Left[0]);
	EXPECT_EQ(Left[0]->NextButton.Get(), Left[1]) << "navigation skips the removed button";
	EXPECT_EQ(Left[1]->PreviousButton.Get(), Left[0]);
	EXPECT_EQ(Stack()->GetTopScreen(), Screen) << "the screen stays";
	// The lambda refers to the local LookChanges, so it must be gone before the test returns.
	// Clear drops every listener of the event, not just this one.
	Look()->OnLookChanged.Clear();
}

TEST_F(FChapterEndScreenTest, NextChaptersAndExploreLeaveTheScreen)
{
	SetLook("Drawer", "Ember", ENorvaSettingsCoreUIDensity::Auto);
	// Returns at once after the click, because the click may close the screen whose buttons are
	// being walked. False means that no button has the label.
	const auto Click = [](UNorvaLabChapterEndScreen* Screen, const TCHAR* Label) {
		for (UNorvaSettingsCoreUIButton* Button : Screen->GetButtons())
		{
			if (Button->Label.ToString() == Label)
			{
				Button->HandleClicked();
				return true;
			}
		}
		return false;
	};
	// The menu screen underneath tells the buttons apart: Next closes it too, Chapters puts the
	// list on top of it, and Explore uncovers it.
	Stack()->PushScreen(UMenuTestScreen::StaticClass());
	ASSERT_TRUE(Click(Open("Plain", "Look"), TEXT("Next: Look")));
	EXPECT_EQ(Stack()->GetScreenCount(), 0) << "every screen closes";
	ASSERT_TRUE(Guide()->GetActiveChapter());
	EXPECT_EQ(Guide()->GetActiveChapter()->ChapterId, FName("Look"));
	// Next left "Look" running; it is stopped so that the following cases begin without an active
	// chapter.
	Guide()->StopChapter();

	Stack()->PushScreen(UMenuTestScreen::StaticClass());
	ASSERT_TRUE(Click(Open("Plain", "Look"), TEXT("Chapters")));
	EXPECT_EQ(OpenScreens(), (TArray<FString>{"MenuTestScreen", "NorvaLabChaptersScreen"}));
	Stack()->CloseAllScreens();

	Stack()->PushScreen(UMenuTestScreen::StaticClass());
	UNorvaLabChapterEndScreen* Screen = Open("Plain", "Look");
	ASSERT_TRUE(Click(Screen, TEXT("Explore")));
	EXPECT_EQ(OpenScreens(), TArray<FString>{"MenuTestScreen"});
	// Going back ends in the same place as Explore: the end screen goes, the menu below stays.
	EXPECT_TRUE(Open("Plain", NAME_None)->HandleBack());
	EXPECT_EQ(OpenScreens(), TArray<FString>{"MenuTestScreen"});
}
