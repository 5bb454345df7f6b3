// The engine panel in the dock and as a screen: the guide's button or title
// buttons for the tour's state and player, the value column, the screen's
// form for its width, and title buttons that stay put while nothing changed.

#include "Chapters/NorvaLabChaptersScreen.h"
#include "Components/Panels.h"
#include "Components/TextBlock.h"
#include "Dock/DockTestFixture.h"
#include "Events/NorvaLabEventSubsystem.h"
#include "Panel/NorvaLabDockPanelScreen.h"
#include "Panel/NorvaLabEventGraph.h"
#include "Panel/NorvaLabNodeCard.h"
#include "Panel/NorvaLabPanel.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"

namespace
{
// A null widget counts as not shown, so a failed lookup reads like a collapsed one. Hidden counts
// as shown, since it still takes up space, and a collapsed parent is not looked at.
bool Shown(const UWidget* Widget) { return Widget && Widget->GetVisibility() != ESlateVisibility::Collapsed; }

// Puts order, count and primary variant into one string, so a single comparison checks all three:
// a primary Start Guide followed by a plain Chapters gives "Start Guide*|Chapters", and no buttons
// give an empty string.
FString LabelsOf(const TArray<UNorvaSettingsCoreUIButton*>& Buttons)
{
	FString Labels;
	for (const UNorvaSettingsCoreUIButton* Button : Buttons)
	{
		Labels += (Labels.IsEmpty() ? TEXT("") : TEXT("|")) + Button->Label.ToString() +
				  (Button->Variant == ENorvaSettingsCoreUIButtonVariant::Primary ? TEXT("*") : TEXT(""));
	}
	return Labels;
}

class FPanelTest : public FDockTest
{
protected:
	// Null while the dock has no widget, so a test asserts the result before using it.
	UNorvaLabPanel* DockPanel() const { return Dock()->DockWidget ? Dock()->DockWidget->Panel.Get() : nullptr; }
	// The box is found by its name in the widget tree; renaming it there makes this return null,
	// which Shown reports as not shown.
	UWidget* GuideBox(const UNorvaLabPanel* Panel) const { return Panel->WidgetTree->FindWidget(FName("PanelGuideBox")); }

	/** A panel of the first player, constructed outside the dock. */
	UNorvaLabPanel* NewPanel()
	{
		UNorvaLabPanel* Panel = CreateWidget<UNorvaLabPanel>(Controller());
		// The strong pointer keeps the garbage collector from taking the panel, which nothing else
		// here holds as an object.
		Held.Emplace(Panel);
		// Kept: dropping the Slate widget would destruct the panel.
		Slates.Add(Panel->TakeWidget());
		return Panel;
	}
	UNorvaLabDockPanelScreen* PushPanelScreen()
	{
		UNorvaLabDockPanelScreen* Screen = Cast<UNorvaLabDockPanelScreen>(Stack()->PushScreen(UNorvaLabDockPanelScreen::StaticClass()));
		// EXPECT instead of ASSERT, because gtest's ASSERT macros return without a value and so
		// need a void function. Callers assert the returned pointer themselves.
		EXPECT_TRUE(Screen && Screen->GetGraph());
		Frames(1);
		return Screen;
	}
	bool Key(const FKey& Key) { return FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(Key, FModifierKeysState(), 0, false, 0, 0)); }
	static TSharedPtr<SWidget> Focused() { return FSlateApplication::Get().GetUserFocusedWidget(0); }

	TArray<TStrongObjectPtr<UObject>> Held;
	TArray<TSharedRef<SWidget>> Slates;
};
} // namespace

// ComputeLayout is static and takes the area and the theme by argument, so this test needs no
// running game. Form 2 is the widest and 0 the narrowest; the limits between them are 1092 and 776
// units of content, both multiplied by the density.
TEST(NorvaLabDockPanelScreenLayout, TheFormFollowsTheContentWidthAtItsExactThresholds)
{
	// At 1080 high the area is tall; its width class decides between the wide and the compact margin.
	FNorvaSettingsCoreUIThemeView View;
	const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
	struct FCase
	{
		double Width;
		double Height;
		float Density;
		float Content;
		uint8 Form;
	};
	// The full width is 1400 less a margin of 40 on both sides, so 1320. An area of zero gives the
	// same result as a large one. At density 0.75 the content is 990, below 1092, yet the form
	// stays 2 because the limit shrinks as well, to 819.
	const FCase Cases[] = {
		{1920.0, 1080.0, 1.f, 1400.f - 80.f, 2},
		{0.0, 0.0, 1.f, 1400.f - 80.f, 2},
		{0.0, 0.0, 0.75f, 0.75f * (1400.f - 80.f), 2},
	};
	for (const FCase& Case : Cases)
	{
		View.DensityScale = Case.Density;
		const FNorvaLabPanelScreenLayout Layout = UNorvaLabDockPanelScreen::ComputeLayout(FVector2D(Case.Width, Case.Height), View);
		EXPECT_FLOAT_EQ(Layout.ContentWidth, Case.Content) << Case.Width << " x " << Case.Height << " at " << Case.Density;
		EXPECT_EQ(Layout.Form, Case.Form) << Case.Width << " x " << Case.Height << " at " << Case.Density;
	}

	// Find the area widths that give exactly 1092 and 776 units of content, at two densities.
	for (const float Density : {1.f, 1.25f})
	{
		View.DensityScale = Density;
		for (const float Threshold : {1092.f, 776.f})
		{
			// The form expected at the limit itself: 2 at 1092 and 1 at 776. One unit narrower
			// must give one form less, so 1 and 0.
			const uint8 Above = Threshold > 1000.f ? 2 : 1;
			bool bFound = false;
			// Searching for the width keeps the test free of the layout's own arithmetic. Whole
			// steps can meet the limits exactly because these are whole numbers at both densities:
			// 1092 and 776 at 1, 1365 and 970 at 1.25.
			for (double Width = 700.0; Width < 2400.0 && !bFound; Width += 1.0)
			{
				const FNorvaLabPanelScreenLayout Layout = UNorvaLabDockPanelScreen::ComputeLayout(FVector2D(Width, 1080.0), View);
				if (Layout.ContentWidth == Threshold * Density)
				{
					bFound = true;
					EXPECT_EQ(Layout.Form, Above) << "exactly " << Threshold << " at " << Density;
					EXPECT_FLOAT_EQ(Layout.Margin, 40.f * Density);
					EXPECT_FLOAT_EQ(Layout.Width, Layout.ContentWidth + 80.f * Density);
					const FNorvaLabPanelScreenLayout Below = UNorvaLabDockPanelScreen::ComputeLayout(FVector2D(Width - 1.0, 1080.0), View);
					EXPECT_LT(Below.ContentWidth, Threshold * Density);
					EXPECT_EQ(Below.Form, Above - 1) << "just below " << Threshold << " at " << Density;
				}
			}
			// Without this check a limit that no width hits would skip the expectations inside the
			// loop and pass.
			EXPECT_TRUE(bFound) << Threshold << " at " << Density;
		}
	}

	// Short areas inset by Space4, any other by 40; nothing goes below zero.
	View.DensityScale = 1.f;
	// The height alone decides here: 799 is still short, 800 is not.
	EXPECT_FLOAT_EQ(UNorvaLabDockPanelScreen::ComputeLayout(FVector2D(1920.0, 799.0), View).Margin, Sizes.Space4);
	EXPECT_FLOAT_EQ(UNorvaLabDockPanelScreen::ComputeLayout(FVector2D(1920.0, 800.0), View).Margin, 40.f);
	// The margins are wider than this area, so a plain subtraction would go negative; both widths
	// must stop at zero.
	const FNorvaLabPanelScreenLayout Tiny = UNorvaLabDockPanelScreen::ComputeLayout(FVector2D(1.0, 1.0), View);
	EXPECT_GE(Tiny.Width, 0.f);
	EXPECT_GE(Tiny.ContentWidth, 0.f);
	EXPECT_EQ(Tiny.Form, 0);
}

// The test calls no refresh after starting or stopping the tour, so the box has to follow the
// guide by itself.
TEST_F(FPanelTest, TheDockedPanelOffersTheGuideOnlyWhileNoChapterRuns)
{
	StartInPlay();
	UNorvaLabPanel* Panel = NewPanel();
	ASSERT_TRUE(Panel->GuideButton && Panel->HeaderText && Panel->Graph);
	EXPECT_EQ(Panel->HeaderText->GetText().ToString(), "Last event");
	EXPECT_TRUE(Panel->Graph->bCompact);
	ASSERT_TRUE(Shown(GuideBox(Panel)));
	EXPECT_EQ(Panel->GuideButton->Label.ToString(), "Start Guide");

	// Clicking starts the tour for the panel's player; the box goes with the running chapter.
	Panel->HandleGuideButtonClicked();
	// The click handler is called directly, so no pointer or focus is involved.
	ASSERT_NE(Guide()->GetActiveChapter(), nullptr);
	EXPECT_EQ(Guide()->GetGuidePlayer(), Player());
	EXPECT_FALSE(Shown(GuideBox(Panel)));

	Guide()->StopChapter();
	EXPECT_TRUE(Shown(GuideBox(Panel)));
	// Whether a stopped tour can be continued is the guide's decision; the label has to agree with
	// its answer, whichever it is.
	EXPECT_EQ(Panel->GuideButton->Label.ToString(), Guide()->CanContinue() ? "Continue Guide" : "Start Guide");

	// No value node: the hint and no card.
	Panel->RefreshValueCard();
	EXPECT_FALSE(Shown(Panel->ValueCard));
	EXPECT_TRUE(Shown(Panel->ValueEmpty));
	EXPECT_EQ(Panel->ValueEmpty->GetText().ToString(), UNorvaLabEventSubsystem::Get(Player())->GetValueHint().ToString());
}

// The height is taken as given while the value column is scaled: at density 1.5 a PanelHeight of
// 300 stays 300, and the column's 450 is 300 times 1.5.
TEST_F(FPanelTest, ThePanelHeightIsNotScaledByDensity)
{
	StartInPlay();
	UNorvaLabPanel* Panel = NewPanel();
	Panel->PanelHeight = 300.f;
	// A copy of the theme view is changed and handed to ApplyTheme, so the shared theme keeps its
	// density.
	FNorvaSettingsCoreUIThemeView View = Panel->GetThemeView();
	View.DensityScale = 1.5f;
	Panel->ApplyTheme(View);
	EXPECT_FLOAT_EQ(Panel->HeightBox->HeightOverride, 300.f);
	EXPECT_FLOAT_EQ(Panel->ValueBox->WidthOverride, 450.f) << "the value column is";
}

TEST_F(FPanelTest, TheDockSetsTheHeightAndRefreshesThePanelWhenItLaysOut)
{
	StartInPlay();
	ASSERT_TRUE(Guide()->StartChapter("Tour", Player(), false));
	UNorvaLabDockSubsystem* D = Dock();
	// The rest of the test needs a layout that shows the panel, so this is a precondition and not
	// the point under test.
	ASSERT_TRUE(D->Layout.bShowPanel);
	UNorvaLabPanel* Panel = DockPanel();
	ASSERT_TRUE(Panel && Panel->HeightBox);
	EXPECT_FLOAT_EQ(Panel->PanelHeight, D->Layout.PanelHeight);
	EXPECT_FLOAT_EQ(Panel->HeightBox->HeightOverride, D->Layout.PanelHeight);
	EXPECT_FALSE(Shown(GuideBox(Panel))) << "the tour runs";
	EXPECT_TRUE(Shown(Panel->ValueEmpty));

	// Each layout pass refreshes the button and the value column, not only the guide's events.
	Panel->GuideButton->SetLabel(INVTEXT("stale"));
	Panel->ValueEmpty->SetText(INVTEXT("stale"));
	D->Refresh();
	EXPECT_NE(Panel->GuideButton->Label.ToString(), "stale");
	EXPECT_NE(Panel->ValueEmpty->GetText().ToString(), "stale");
}

// The buttons depend on whose tour runs: none gives the two general buttons, a tour of this
// screen's player or of no player gives the step's own, and another player's tour gives none.
TEST_F(FPanelTest, TheScreenOffersStartAndChaptersOrTheStepsNextForItsOwnPlayer)
{
	StartInPlay();
	UNorvaLabDockPanelScreen* Screen = PushPanelScreen();
	ASSERT_TRUE(Screen);
	EXPECT_FALSE(Screen->GetGraph()->bCompact);
	EXPECT_EQ(LabelsOf(Screen->GetTitleButtons()), "Start Guide*|Chapters");
	EXPECT_EQ(Screen->GetFocusTarget(), Screen->GetTitleButtons()[0]);

	ASSERT_TRUE(Guide()->StartChapter("Tour", Player(), false));
	EXPECT_EQ(LabelsOf(Screen->GetTitleButtons()), "Next*") << "only the step's Next, made primary";
	Screen->HandleTitleButtonClicked("Next");
	// The button's name reaches the running step's condition as the player's choice.
	EXPECT_EQ(Condition(0)->LastChoice, FName("Next"));

	ULocalPlayer* Second = AddSecondPlayer();
	ASSERT_TRUE(Second);
	ASSERT_TRUE(Guide()->StartChapter("Tour", Second, true));
	EXPECT_EQ(LabelsOf(Screen->GetTitleButtons()), "") << "another player's tour";
	ASSERT_TRUE(Guide()->StartChapter("Tour", nullptr, true));
	EXPECT_EQ(LabelsOf(Screen->GetTitleButtons()), "Next*") << "a tour of no player in particular";

	Guide()->StopChapter();
	ASSERT_EQ(Screen->GetTitleButtons().Num(), 2);
	Screen->HandleTitleButtonClicked("Chapters");
	EXPECT_NE(Cast<UNorvaLabChaptersScreen>(Stack()->GetTopScreen()), nullptr);
	// The handler is called while the chapters screen lies on top of this one, so starting the
	// guide has to close the whole stack and not just the top screen.
	Screen->HandleTitleButtonClicked("StartGuide");
	// Screen is only compared by address here, as it may already have been taken down.
	for (const UNorvaSettingsCoreUIScreen* Open : Stack()->GetScreens())
	{
		EXPECT_FALSE(Open->IsA<UNorvaLabChaptersScreen>() || Open == Screen) << "every screen closes";
	}
	EXPECT_NE(Guide()->GetActiveChapter(), nullptr);
}

TEST_F(FPanelTest, WithoutChaptersNeitherFormOffersTheGuide)
{
	// The chapters are removed before the products register and the game starts, so the guide
	// begins with nothing to offer. That is why this test makes its own start instead of calling
	// StartInPlay.
	FMenuTestLog::Get().Chapters.Reset();
	Register(UMenuTestProductAlpha::StaticClass());
	ASSERT_TRUE(Start());
	Frames(1);
	// Clears whatever the start opened, so that the panel screen is pushed onto an empty stack.
	Stack()->CloseAllScreens();
	UNorvaLabPanel* Panel = NewPanel();
	EXPECT_FALSE(Shown(GuideBox(Panel)));
	EXPECT_EQ(Panel->HeaderText->GetText().ToString(), "Last event");
	UNorvaLabDockPanelScreen* Screen = PushPanelScreen();
	ASSERT_TRUE(Screen);
	EXPECT_EQ(Screen->GetTitleButtons().Num(), 0);
	EXPECT_FALSE(Shown(Screen->GetValueCard())) << "no value node";
	EXPECT_EQ(Screen->GetGraph()->Side, nullptr);
}

TEST_F(FPanelTest, TitleButtonsAreNotRebuiltNorFocusMovedWhileTheyStayTheSame)
{
	StartInPlay();
	UNorvaLabDockPanelScreen* Screen = PushPanelScreen();
	ASSERT_TRUE(Screen && Screen->GetTitleButtons().Num() == 2);
	// Copied by value: the comparison further down needs the old pointers even if the screen fills
	// its own array anew.
	const TArray<UNorvaSettingsCoreUIButton*> Built = Screen->GetTitleButtons();
	UNorvaSettingsCoreUIButton* Chapters = Built[1];
	Screen->FocusDesiredTarget();
	ASSERT_EQ(Focused(), Built[0]->GetCachedWidget());
	// Focus goes to the second button on purpose. Were it left on the first, a refresh that resets
	// focus to the first button would go unnoticed.
	FSlateApplication::Get().SetUserFocus(0, Chapters->GetCachedWidget());
	ASSERT_EQ(Focused(), Chapters->GetCachedWidget());

	// Two ways into the refresh, the guide's event and the direct call; neither may replace the
	// buttons while their entries are equal.
	Guide()->OnChanged.Broadcast();
	Screen->RefreshTitleButtons();
	EXPECT_EQ(Screen->GetTitleButtons(), Built) << "the same buttons";
	EXPECT_EQ(Focused(), Chapters->GetCachedWidget()) << "focus stays where the player put it";

	// A changed entry rebuilds them and gives the focus to the new first button.
	ASSERT_TRUE(Guide()->StartChapter("Tour", Player(), false));
	ASSERT_EQ(Screen->GetTitleButtons().Num(), 1);
	EXPECT_NE(Screen->GetTitleButtons()[0], Built[0]);
	// Focus is read after a frame, once the new button's Slate widget is in place.
	Frames(1);
	EXPECT_EQ(Focused(), Screen->GetTitleButtons()[0]->GetCachedWidget());
}

TEST_F(FPanelTest, TitleButtonsAndTheCopyButtonNavigateToEachOther)
{
	StartInPlay();
	// The copy button sits in a box that needs an event to show, so one is recorded for player 0
	// before the screen is pushed.
	FNorvaLabEventRecord Made;
	Made.Owner = "PanelTestSubject";
	Made.Member = "Changed";
	Made.PlayerIndex = 0;
	Made.FrameNumber = 777;
	UNorvaLabEventSubsystem::Get(Player())->RecordEvent(Made);
	UNorvaLabDockPanelScreen* Screen = PushPanelScreen();
	ASSERT_TRUE(Screen && Screen->GetTitleButtons().Num() == 2);
	UNorvaSettingsCoreUIButton* Copy = Screen->GetGraph()->CopyButton;
	ASSERT_TRUE(Copy && Shown(Screen->GetGraph()->BindBox));
	Frames(1);
	// The rules sit on the buttons' Slate widgets, naming the other's.
	const auto RuleOf = [](const UWidget* From, EUINavigation Way) { return From->GetCachedWidget()->GetNavigationMetaData().Rules[size_t(Way)]; };
	for (UNorvaSettingsCoreUIButton* Title : Screen->GetTitleButtons())
	{
		EXPECT_EQ(RuleOf(Title, EUINavigation::Down).BoundaryRule, EUINavigationRule::Explicit) << Title->Label.ToString();
		EXPECT_EQ(RuleOf(Title, EUINavigation::Down).FocusRecipient.lock(), Copy->GetCachedWidget()) << Title->Label.ToString();
	}
	// A direction holds a single recipient, so both title buttons lead down to the copy button but
	// the way up leads to the first of them.
	EXPECT_EQ(RuleOf(Copy, EUINavigation::Up).BoundaryRule, EUINavigationRule::Explicit);
	EXPECT_EQ(RuleOf(Copy, EUINavigation::Up).FocusRecipient.lock(), Screen->GetTitleButtons()[0]->GetCachedWidget());
}
