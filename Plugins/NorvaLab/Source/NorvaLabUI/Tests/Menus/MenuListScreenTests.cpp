// The main and pause menus: the trees of both forms, the pause menu's
// compact spacing, rows that stop at the ends of the list, a refresh that
// keeps focus on the same entry, running entries and what Back does.

#include "Components/Border.h"
#include "Components/OverlaySlot.h"
#include "Components/SizeBox.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBoxSlot.h"
#include "Menus/MenuTestFixture.h"
#include "Menus/NorvaLabMenuDefinition.h"
#include "Menus/NorvaLabMenuGradient.h"
#include "Menus/NorvaLabMenuRow.h"
#include "UObject/Package.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"
#include "Widgets/NorvaSettingsCoreUIPromptBar.h"

namespace
{
// Checks the two list menus by opening them through the menu subsystem with entries written by the
// test, then reading their widget trees, focus, prompts and stack position. The fixture starts the
// game loop once per test and empties the screen stack, so what a test opens is all that lies on
// it. A test first fills the shared definition, then opens a menu, and lets a frame pass where
// focus has to settle. Later edits to the same definition reach an open menu through its refresh.
FNorvaLabMenuEntry Custom(const char* Id, const char* Label)
{
	FNorvaLabMenuEntry Entry;
	Entry.Action = ENorvaLabMenuAction::Custom;
	Entry.Id = FName(Id);
	Entry.Label = FText::FromString(Label);
	return Entry;
}

class FMenuListScreenTest : public FMenuTest
{
protected:
	// The loop runs for two frames so that the start-up is behind us, and whatever it opened is
	// then closed. Without that, a menu arriving late could cover the one a test opens.
	void SetUp() override
	{
		FMenuTest::SetUp();
		Definition.Reset(NewObject<UNorvaLabMenuDefinition>(GetTransientPackage()));
		ASSERT_TRUE(Start());
		Frames(2);
		Stack()->CloseAllScreens();
	}
	/** The menus list these entries from now on. */
	void UseEntries(TArray<FNorvaLabMenuEntry> Main, TArray<FNorvaLabMenuEntry> Pause)
	{
		// Both lists are replaced on each call, so a test that passes an empty list for one menu
		// leaves that menu without entries of its own.
		Definition->MainMenuEntries = MoveTemp(Main);
		Definition->PauseMenuEntries = MoveTemp(Pause);
		// The settings hold only a soft path, which does not keep the definition alive. The strong
		// pointer in Definition does that while frames run.
		Settings()->MenuDefinition = FSoftObjectPath(Definition.Get());
	}
	// Reads the labels from the screen's own entry list, not from the widgets, so it can be
	// compared with both the definition and the rows.
	static TArray<FString> Labels(const UNorvaLabMenuListScreen* Screen)
	{
		TArray<FString> Found;
		for (const FNorvaLabMenuEntry& Entry : Screen->GetEntries())
		{
			Found.Add(Entry.Label.ToString());
		}
		return Found;
	}
	// Looks the widget up by name in the screen's own tree and gives null for a name that is not
	// there, which the tests also use to prove that a widget is absent.
	static UWidget* Named(const UUserWidget* Screen, const char* Name) { return Screen->WidgetTree->FindWidget(FName(Name)); }
	// Sends a single key press for user 0 through Slate, the way real input arrives, with no
	// repeat and no release after it. The result tells whether some widget handled it.
	bool Key(const FKey& Key) { return FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(Key, FModifierKeysState(), 0, false, 0, 0)); }
	static TSharedPtr<SWidget> Focused() { return FSlateApplication::Get().GetUserFocusedWidget(0); }
	// The widget must sit in a vertical box, because the cast slot is read without a check. Top
	// has the same need.
	static float Bottom(const UWidget* Widget) { return Cast<UVerticalBoxSlot>(Widget->Slot)->Padding.Bottom; }
	static float Top(const UWidget* Widget) { return Cast<UVerticalBoxSlot>(Widget->Slot)->Padding.Top; }

	TStrongObjectPtr<UNorvaLabMenuDefinition> Definition;
};
} // namespace

// The main menu is checked first and the pause menu second, in one loop, because the two share a
// definition and differ in form: the main menu fills the screen, the pause menu is a panel.
TEST_F(FMenuListScreenTest, BothFormsBuildTheirNamedTreeAndOneWidgetPerEntry)
{
	UseEntries({Custom("Play", "Play"), Custom("Credits", "Credits")}, {Custom("Resume", "Resume"), Custom("Options", "Options"), Custom("Leave", "Leave")});
	Definition->Title = FText::FromString("Norva Lab");
	Definition->Subtitle = FText::FromString("A small world");
	Definition->PauseTitle = FText::FromString("Paused");

	UNorvaLabMainMenu* Main = Menus()->OpenMainMenu(nullptr, false, false);
	ASSERT_TRUE(Main);
	for (const char* Name : {"Backdrop", "SceneShade", "PanelBox", "Panel", "Column", "TitleText", "SubtitleText", "EntryBox", "EntryScroll", "EntryList", "PromptBar"})
	{
		EXPECT_TRUE(Named(Main, Name)) << Name;
	}
	EXPECT_TRUE(Cast<UNorvaLabMenuGradient>(Main->SceneShade));
	EXPECT_TRUE(Cast<UOverlaySlot>(Main->PromptBar->Slot)) << "full-screen form: the prompts in the corner";
	EXPECT_FLOAT_EQ(Cast<USizeBox>(Named(Main, "EntryBox"))->WidthOverride, 480.f);
	EXPECT_EQ(Main->TitleText->GetText().ToString(), "Norva Lab");
	EXPECT_EQ(Main->SubtitleText->GetText().ToString(), "A small world");
	EXPECT_EQ(Main->SubtitleText->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
	ASSERT_EQ(Main->GetEntryWidgets().Num(), 2);
	ASSERT_EQ(Main->EntryList->GetChildrenCount(), 2);
	// A row's item name comes from its position, Entry0 and Entry1, and not from the entry's id,
	// while its visible name follows the label.
	for (int32 Index = 0; Index < 2; ++Index)
	{
		const UNorvaLabMenuRow* Row = Cast<UNorvaLabMenuRow>(Main->GetEntryWidgets()[Index]);
		ASSERT_TRUE(Row);
		EXPECT_EQ(Row->GetRowItem(), FName(FString::Printf(TEXT("Entry%d"), Index)));
		EXPECT_EQ(Row->GetRowName().ToString(), Labels(Main)[Index]);
	}
	EXPECT_EQ(Main->GetFocusTarget(), Main->GetEntryWidgets()[0]) << "nothing focused yet: the first entry";

	Stack()->CloseAllScreens();
	// The subtitle is emptied before the pause menu opens, so its text block must be collapsed and
	// take no space in the column, rather than stand there blank.
	Definition->Subtitle = FText();
	UNorvaLabPauseMenu* Pause = Menus()->OpenPauseMenu();
	ASSERT_TRUE(Pause);
	EXPECT_TRUE(Pause->bPauseGame);
	EXPECT_FALSE(Named(Pause, "SceneShade")) << "the panel form has no shade";
	EXPECT_TRUE(Cast<UVerticalBoxSlot>(Pause->PromptBar->Slot)) << "panel form: the prompts close the column";
	EXPECT_FLOAT_EQ(Cast<USizeBox>(Named(Pause, "EntryBox"))->WidthOverride, 440.f);
	EXPECT_EQ(Pause->TitleText->GetText().ToString(), "Paused");
	EXPECT_EQ(Pause->SubtitleText->GetVisibility(), ESlateVisibility::Collapsed);
	ASSERT_EQ(Pause->GetEntryWidgets().Num(), 3);
	// The pause menu lists plain buttons where the main menu has rows, so this cast would fail on
	// a main menu entry.
	const UNorvaSettingsCoreUIButton* Button = Cast<UNorvaSettingsCoreUIButton>(Pause->GetEntryWidgets()[1]);
	ASSERT_TRUE(Button);
	EXPECT_EQ(Button->Label.ToString(), "Options");
	EXPECT_EQ(Button->Variant, ENorvaSettingsCoreUIButtonVariant::Secondary);
	EXPECT_TRUE(Button->bLinkedNavigation);

	// The order counts: Select comes first and Back second, and other tests read the Back prompt
	// by index 1.
	const TArray<FNorvaSettingsCoreUIPromptEntry>& Prompts = Pause->PromptBar->GetEntries();
	ASSERT_EQ(Prompts.Num(), 2);
	EXPECT_EQ(Prompts[0].Id, FName("Select"));
	EXPECT_EQ(Prompts[0].GamepadKey, EKeys::Virtual_Gamepad_Accept);
	EXPECT_EQ(Prompts[0].KeyboardKey, EKeys::Enter);
	EXPECT_EQ(Prompts[1].Id, FName("Back"));
	EXPECT_EQ(Prompts[1].GamepadKey, EKeys::Virtual_Gamepad_Back);
	EXPECT_EQ(Prompts[1].Label.ToString(), "Resume");
}

// The area is set by hand and the change handler called directly, so no window has to be resized.
// Expected values are taken from the menu's own theme view and multiplied by its density, which
// keeps the test valid when the theme sizes change.
TEST_F(FMenuListScreenTest, ThePauseMenuPacksItsSpacingOnShortAreas)
{
	UseEntries({}, {Custom("Resume", "Resume"), Custom("Leave", "Leave")});
	UNorvaLabPauseMenu* Pause = Menus()->OpenPauseMenu();
	ASSERT_TRUE(Pause);
	const FNorvaSettingsCoreUIThemeView View = Pause->GetThemeView();
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& S = View.GetSizes();
	struct FCase
	{
		double Area;
		float Padding;
		float Gap;
		float Between;
	};
	// The cases sit on both sides of the limit: 799 still packs and 800 no longer does. A height
	// of 0 counts as not yet known, so it gets the roomy spacing although it is below the limit.
	for (const FCase& Case : {FCase{700.0, S.Space4, S.Space3, S.Space1}, FCase{799.0, S.Space4, S.Space3, S.Space1},
			 FCase{800.0, 40.f, S.Space6, S.Space2}, FCase{0.0, 40.f, S.Space6, S.Space2}})
	{
		Pause->AreaSize = FVector2D(1280.0, Case.Area);
		Pause->OnAreaChanged();
		EXPECT_FLOAT_EQ(Pause->Panel->Padding.Top, Case.Padding * D) << "area " << Case.Area;
		EXPECT_FLOAT_EQ(Top(Named(Pause, "EntryBox")), Case.Gap * D) << "area " << Case.Area;
		EXPECT_FLOAT_EQ(Top(Pause->PromptBar), Case.Gap * D) << "area " << Case.Area;
		// The first of the two rows carries the gap to the next one as its bottom padding.
		EXPECT_FLOAT_EQ(Bottom(Pause->GetEntryWidgets()[0]), Case.Between * D) << "area " << Case.Area;
		const USizeBox* PanelBox = Cast<USizeBox>(Named(Pause, "PanelBox"));
		EXPECT_EQ(PanelBox->bOverride_MaxDesiredHeight, Case.Area > 0.0);
		if (Case.Area > 0.0)
		{
			// The panel may fill the area less one margin at the top and one at the bottom. With a
			// density of 1 and a margin of 20, for example, an area of 700 would allow 660.
			// Without a known area there is no limit at all, which the flag above checks.
			EXPECT_FLOAT_EQ(PanelBox->MaxDesiredHeight, float(Case.Area) - 2.f * S.Space5 * D);
		}
	}
}

TEST_F(FMenuListScreenTest, RowsStopAtBothEndsOfTheList)
{
	UseEntries({Custom("Play", "Play"), Custom("Credits", "Credits")}, {});
	UNorvaLabMainMenu* Main = Menus()->OpenMainMenu(nullptr, false, false);
	ASSERT_TRUE(Main);
	Frames(1);
	const TArray<UWidget*>& Rows = Main->GetEntryWidgets();
	ASSERT_EQ(Rows.Num(), 2);
	// Focus is placed on the first row explicitly, since every step below starts from where the
	// last one ended.
	Main->FocusDesiredTarget();
	ASSERT_EQ(Focused(), Rows[0]->GetCachedWidget());
	struct FStep
	{
		FKey Key;
		int32 Row;
	};
	// From row 0, Up stays on 0, Down goes to 1, a second Down stays on 1 and Up returns to 0.
	// Wrapping would show at the first and third step.
	for (const FStep& Step : {FStep{EKeys::Up, 0}, FStep{EKeys::Down, 1}, FStep{EKeys::Down, 1}, FStep{EKeys::Up, 0}})
	{
		Key(Step.Key);
		EXPECT_EQ(Focused(), Rows[Step.Row]->GetCachedWidget()) << "after " << Step.Key.ToString();
		EXPECT_EQ(Main->GetFocusedEntry(), Rows[Step.Row]);
	}
}

TEST_F(FMenuListScreenTest, ARefreshKeepsFocusOnTheSameEntryThroughALabelChange)
{
	UseEntries({Custom("Play", "Play"), Custom("Guide", "Start Guide"), Custom("Credits", "Credits")}, {});
	UNorvaLabMainMenu* Main = Menus()->OpenMainMenu(nullptr, false, false);
	ASSERT_TRUE(Main);
	Frames(1);
	// After the rebuild this pointer is only compared, not used, as the widget it names has left
	// the list by then.
	UWidget* Before = Main->GetEntryWidgets()[1];
	Before->SetFocus();
	ASSERT_EQ(Main->GetFocusedEntry(), Before);
	// A refresh with equal entries must report no change and keep the widgets, or each call would
	// needlessly disturb focus.
	EXPECT_FALSE(Main->RefreshEntries()) << "nothing changed";
	EXPECT_EQ(Main->GetEntryWidgets()[1], Before);

	// A new label alone counts as a change and rebuilds the list. Focus can still be carried over
	// because the action and the id stay the same.
	Definition->MainMenuEntries[1].Label = FText::FromString("Continue Guide");
	EXPECT_TRUE(Main->RefreshEntries());
	EXPECT_EQ(Labels(Main), TArray<FString>({"Play", "Continue Guide", "Credits"}));
	ASSERT_NE(Main->GetEntryWidgets()[1], Before) << "rebuilt";
	EXPECT_EQ(Main->GetFocusedEntry(), Main->GetEntryWidgets()[1]) << "the same action and id";
	EXPECT_EQ(Main->GetFocusTarget(), Main->GetEntryWidgets()[1]);

	// Credits now moves up to index 1. Focus must not pass to it just because it took the old
	// position, so no entry is focused and the target falls back to the first.
	Definition->MainMenuEntries.RemoveAt(1);
	EXPECT_TRUE(Main->RefreshEntries());
	EXPECT_EQ(Main->GetFocusedEntry(), nullptr) << "the entry went away";
	EXPECT_EQ(Main->GetFocusTarget(), Main->GetEntryWidgets()[0]);
}

TEST_F(FMenuListScreenTest, EntriesRunThroughTheMenuSubsystemByIndexAndPrompt)
{
	// The first entry's label differs from its id, so the listener's record shows that the id is
	// what gets reported.
	UseEntries({}, {Custom("Resume", "Keep Going"), Custom("Options", "Options")});
	UMenuTestListener* Listener = NewObject<UMenuTestListener>();
	// A dynamic delegate refers to its listener weakly, so this pointer keeps the listener from
	// being collected while frames run.
	TStrongObjectPtr<UMenuTestListener> Keep(Listener);
	Menus()->OnMenuEntrySelected.AddDynamic(Listener, &UMenuTestListener::Selected);
	UNorvaLabPauseMenu* Pause = Menus()->OpenPauseMenu();
	ASSERT_TRUE(Pause);
	// With two entries, 2 is the first index past the end. The exact lists compared below also
	// prove that neither refused call reached the listener.
	EXPECT_FALSE(Pause->RunEntry(2));
	EXPECT_FALSE(Pause->RunEntry(-1));
	Frames(1);
	ASSERT_EQ(Pause->GetFocusedEntry(), Pause->GetEntryWidgets()[0]) << "the stack focuses the first entry";
	EXPECT_TRUE(Pause->HandlePrompt("Select"));
	EXPECT_EQ(Listener->Ids, TArray<FName>({"Resume"})) << "Select runs the focused entry";
	// Focus is still on the first entry here, so this shows that a click runs its own entry and
	// not the focused one.
	Cast<UNorvaSettingsCoreUIButton>(Pause->GetEntryWidgets()[1])->Activate();
	EXPECT_EQ(Listener->Ids, TArray<FName>({"Resume", "Options"})) << "a click runs its entry";
	Pause->GetEntryWidgets()[1]->SetFocus();
	EXPECT_TRUE(Pause->HandlePrompt("Select"));
	EXPECT_EQ(Listener->Ids, TArray<FName>({"Resume", "Options", "Options"})) << "focus moved to the second entry";
}

TEST_F(FMenuListScreenTest, BackReturnsToTheHubStartsPlayOrStaysAndTheMenuButtonClosesThePauseMenuOnTop)
{
	UseEntries({Custom("Play", "Play")}, {Custom("Resume", "Resume")});
	struct FCase
	{
		bool bFromHub;
		bool bBackExplores;
		const char* Label;
		bool bStays;
		bool bPlays;
	};
	// The first case leaves the menu without entering play, the second leaves it and enters play,
	// and the third has nowhere to go: its prompt has no label and the menu stays.
	for (const FCase& Case : {FCase{true, false, "All Products", false, false}, FCase{false, true, "Back", false, true}, FCase{false, false, "", true, false}})
	{
		// The second case ends in play, so each pass goes back to the menu state first. Otherwise
		// the third case would seem to have started play.
		Controller()->ReturnToMenu(true);
		Stack()->CloseAllScreens();
		UNorvaLabMainMenu* Main = Menus()->OpenMainMenu(nullptr, Case.bFromHub, Case.bBackExplores);
		ASSERT_TRUE(Main);
		EXPECT_EQ(Main->PromptBar->GetEntries()[1].Label.ToString(), Case.Label);
		EXPECT_TRUE(Main->HandlePrompt("Back")) << "Back is always handled";
		EXPECT_EQ(Stack()->GetTopScreen() == Main, Case.bStays) << Case.Label;
		EXPECT_EQ(!Controller()->IsInMenu(), Case.bPlays) << Case.Label;
	}

	Stack()->CloseAllScreens();
	// The pause menu is pushed straight onto the stack and then covered, which gives the button
	// press a menu that is open but not on top.
	UMenuTestPauseMenu* Pause = Cast<UMenuTestPauseMenu>(Stack()->PushScreen(UMenuTestPauseMenu::StaticClass()));
	ASSERT_TRUE(Pause);
	ASSERT_TRUE(Stack()->PushScreen(UMenuTestScreen::StaticClass()));
	EXPECT_FALSE(Pause->Press(EKeys::Gamepad_Special_Right)) << "another screen is on top";
	EXPECT_FALSE(Pause->bClosed);
	// Once the covering screen is gone, the very same press closes the menu and leaves the stack
	// empty.
	Stack()->CloseScreen(Stack()->GetTopScreen());
	EXPECT_TRUE(Pause->Press(EKeys::Gamepad_Special_Right));
	EXPECT_TRUE(Pause->bClosed);
	EXPECT_EQ(Stack()->GetScreenCount(), 0);
}
