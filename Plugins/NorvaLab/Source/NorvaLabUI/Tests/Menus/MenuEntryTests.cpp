// Menu entries: what a menu lists for the guide's state, the products and
// the extensions; the question before an entry runs; what each action does.

#include "CoreGlobals.h"
#include "Dock/NorvaLabDockSubsystem.h"
#include "Guide/NorvaLabGuideStep.h"
#include "Guide/NorvaLabGuideSubsystem.h"
#include "Menus/MenuTestFixture.h"
#include "Menus/NorvaLabMenuDefinition.h"
#include "Screens/NorvaSettingsCoreUIDialog.h"
#include "Tester/NorvaLabInputTester.h"

namespace
{
class NorvaLabMenuEntryTest : public FMenuTest
{
protected:
	/** Alpha and Beta with their entries, the Tools extension, and Alpha's two-step chapter "Tour" whose first step offers two choices. */
	void StartShowcase()
	{
		// Kept holds a strong pointer to the chapter, so garbage collection cannot take it while
		// frames run. The steps and conditions below are made inside it.
		UNorvaLabGuideChapter* Chapter = NewObject<UNorvaLabGuideChapter>();
		Kept.Emplace(Chapter);
		Chapter->ChapterId = "Tour";
		Chapter->Title = INVTEXT("Tour");
		for (int32 Index = 0; Index < 2; ++Index)
		{
			UNorvaLabGuideStep* Step = NewObject<UNorvaLabGuideStep>(Chapter);
			Step->Line = FText::FromString(FString::Printf(TEXT("Step %d."), Index + 1));
			UMenuTestCondition* Condition = NewObject<UMenuTestCondition>(Step);
			// Only the first step offers choices, so "Next" and "Why?" can appear in a pause menu
			// only while step 0 is active.
			if (Index == 0)
			{
				Condition->Choices.Add({"Next", INVTEXT("Next")});
				Condition->Choices.Add({"Why", INVTEXT("Why?")});
			}
			Step->Condition = Condition;
			Chapter->Steps.Add(Step);
		}
		// Set before the products are registered and started. FirstCondition() reads the chapter
		// back from here.
		FMenuTestLog::Get().Chapters = {Chapter};
		RegisterTwo();
		// A failure here ends only this helper, not the test that called it.
		ASSERT_TRUE(Start());
		Products()->Extensions.Add(NewObject<UMenuTestExtension>(Products()));
		Frames(1);
		// Tests begin with an empty stack, whatever the start opened.
		Stack()->CloseAllScreens();
	}
	UNorvaLabGuideSubsystem* Guide() const { return UNorvaLabGuideSubsystem::Get(Loop.GetGameInstance()); }
	// Valid only after StartShowcase(), which puts the chapter in the log.
	UMenuTestCondition* FirstCondition() const { return Cast<UMenuTestCondition>(FMenuTestLog::Get().Chapters[0]->Steps[0]->Condition.Get()); }
	// Turns entries into text that can be compared as one list. A caption is joined to its label
	// with a bar, so a missing, moved or wrongly captioned entry shows up in the same check.
	static TArray<FString> Labels(const TArray<FNorvaLabMenuEntry>& Entries)
	{
		TArray<FString> Out;
		for (const FNorvaLabMenuEntry& Entry : Entries)
		{
			Out.Add(Entry.Caption.IsEmpty() ? Entry.Label.ToString() : Entry.Label.ToString() + TEXT(" | ") + Entry.Caption.ToString());
		}
		return Out;
	}
	static const UNorvaLabMenuDefinition* BuiltIn() { return GetDefault<UNorvaLabMenuDefinition>(); }

	TArray<TStrongObjectPtr<UNorvaLabGuideChapter>> Kept;
};

// Makes an entry with just these three fields set. The rest keep their defaults, so it asks no
// question and names no level, screen or product.
FNorvaLabMenuEntry Entry(ENorvaLabMenuAction Action, const TCHAR* Label = TEXT("Go"), FName Id = NAME_None)
{
	FNorvaLabMenuEntry Made;
	Made.Action = Action;
	Made.Label = FText::FromString(Label);
	Made.Id = Id;
	return Made;
}
} // namespace

TEST_F(NorvaLabMenuEntryTest, MenusListTheirEntriesForTheGuidesStateTheProductsAndTheExtensions)
{
	StartShowcase();
	ASSERT_TRUE(Controller()->IsInMenu()) << "two products: the hub's menu";
	// The caption is empty when the guide has nothing to say about continuing, so the expected
	// label is put together the same way as Labels() does it.
	const FString Caption = Guide()->GetContinueCaption().ToString();
	const FString StartGuide = Caption.IsEmpty() ? FString(TEXT("Start Guide")) : TEXT("Start Guide | ") + Caption;

	// The second argument is 0 for the main menu and 1 for the pause menu, and it selects the
	// products' entries: with 0 each product adds Settings and Credits, with 1 only Settings. They
	// take the place of the "Product Entries" placeholder, in the order of the products.
	EXPECT_EQ(Labels(Menus()->BuildMenuEntries(BuiltIn()->MainMenuEntries, 0, nullptr)),
		(TArray<FString>{"Explore", StartGuide, "Chapters", "Alpha Settings", "Alpha Credits", "Beta Settings", "Beta Credits", "Layout and Theme", "Players",
			"Quit"}))
		<< "main menu, all products, guide idle";
	// Given a product, the placeholder is filled with that product's entries alone.
	EXPECT_EQ(Labels(Menus()->BuildMenuEntries(BuiltIn()->MainMenuEntries, 0, Products()->FindProduct("Beta"))),
		(TArray<FString>{"Explore", StartGuide, "Chapters", "Beta Settings", "Beta Credits", "Layout and Theme", "Players", "Quit"}))
		<< "main menu of one product";
	// With the guide idle the two skip entries drop out. The Main Menu entry carries its alternate
	// label "All Products", since there is more than one product to return to.
	EXPECT_EQ(Labels(Menus()->BuildMenuEntries(BuiltIn()->PauseMenuEntries, 1, nullptr)),
		(TArray<FString>{"Resume", StartGuide, "Alpha Settings", "Beta Settings", "Chapters", "Layout and Theme", "Players", "Hide Guide and Panel",
			"Tune Tools", "All Products", "Quit Game"}))
		<< "pause menu in the menu: no input tester";

	// In play with the tour running for player 1.
	Menus()->Explore();
	// Started for this player, which matters below: the guide is shared by the game, but its
	// choices and skips are listed only for the player it runs for.
	ASSERT_TRUE(Guide()->StartChapter("Tour", Player(), false));
	// The step's choices have no row in the definition; they are put in right after Resume. Start
	// Guide gives way to the skip entries, and Input Tester appears because the player has left
	// the menu.
	const TArray<FString> Running{"Resume", "Next", "Why?", "Skip Step", "Skip Chapter", "Alpha Settings", "Beta Settings", "Chapters", "Input Tester",
		"Layout and Theme", "Players", "Hide Guide and Panel", "Tune Tools", "All Products", "Quit Game"};
	const TArray<FNorvaLabMenuEntry> Built = Menus()->BuildMenuEntries(BuiltIn()->PauseMenuEntries, 1, nullptr);
	EXPECT_EQ(Labels(Built), Running) << "pause menu, this player's chapter running";
	// The entries below are picked by index: 2 is "Why?", 5 is "Alpha Settings" and 12 is "Tune
	// Tools".
	ASSERT_EQ(Built.Num(), Running.Num());
	EXPECT_EQ(Built[2].Action, ENorvaLabMenuAction::GuideChoice);
	EXPECT_EQ(Built[2].Id, FName("Why"));
	EXPECT_EQ(Built[5].Action, ENorvaLabMenuAction::Product);
	// ProductId names the owner and Id the entry within it. For an extension's entry, ProductId
	// holds the extension's id instead.
	EXPECT_EQ(Built[5].ProductId, FName("Alpha"));
	EXPECT_EQ(Built[5].Id, FName("AlphaBoth"));
	EXPECT_EQ(Built[12].Action, ENorvaLabMenuAction::Extension);
	EXPECT_EQ(Built[12].ProductId, FName("Tools"));
	EXPECT_FALSE(Built[12].bAskFirst);

	// Another local player's pause menu while player 1's chapter runs: no choices, no skips, no Start Guide.
	FString Error;
	// The last argument also spawns a controller for the new player.
	ULocalPlayer* Second = Loop.GetGameInstance()->CreateLocalPlayer(-1, Error, true);
	ASSERT_TRUE(Second);
	Frames(1);
	// Each local player has a menu subsystem of their own, so the list is built from the second
	// player's and not from Menus().
	EXPECT_EQ(Labels(UNorvaLabMenuSubsystem::Get(Second)->BuildMenuEntries(BuiltIn()->PauseMenuEntries, 1, nullptr)),
		(TArray<FString>{"Resume", "Alpha Settings", "Beta Settings", "Chapters", "Input Tester", "Layout and Theme", "Players", "Hide Guide and Panel",
			"Tune Tools", "All Products", "Quit Game"}))
		<< "another player's pause menu";

	// The alternate labels: tester shown, guide hidden, a chapter to continue.
	UNorvaLabDockSubsystem::Get(Player())->bShowTester = true;
	Guide()->SetHidden(true);
	// The order matters: skipping needs the running chapter and moves it past its first step, and
	// stopping then leaves it unfinished, which gives the guide something to continue.
	Guide()->SkipStep();
	Guide()->StopChapter();
	ASSERT_TRUE(Guide()->CanContinue());
	const FString ContinueCaption = Guide()->GetContinueCaption().ToString();
	ASSERT_FALSE(ContinueCaption.IsEmpty());
	EXPECT_EQ(Labels(Menus()->BuildMenuEntries(BuiltIn()->PauseMenuEntries, 1, nullptr)),
		(TArray<FString>{"Resume", TEXT("Continue Guide | ") + ContinueCaption, "Alpha Settings", "Beta Settings", "Chapters", "Hide Input Tester",
			"Layout and Theme", "Players", "Show Guide and Panel", "Tune Tools", "All Products", "Quit Game"}))
		<< "alternate labels";
}

TEST_F(NorvaLabMenuEntryTest, EntriesOfOtherActionsShowWhenWhatTheyNeedIsThere)
{
	Register(UMenuTestProductAlpha::StaticClass());
	ASSERT_TRUE(Start());
	Frames(1);
	// An entry that opens a screen stays hidden until it names one.
	FNorvaLabMenuEntry Screen = Entry(ENorvaLabMenuAction::OpenScreen);
	EXPECT_FALSE(Menus()->IsEntryShown(Screen));
	Screen.Screen = UMenuTestScreen::StaticClass();
	EXPECT_TRUE(Menus()->IsEntryShown(Screen));
	FNorvaLabMenuEntry Level = Entry(ENorvaLabMenuAction::OpenLevel);
	EXPECT_FALSE(Menus()->IsEntryShown(Level));
	// The entry's own Level stays empty; the project's play level alone is enough to show it.
	Settings()->PlayLevel = TSoftObjectPtr<UWorld>(FSoftObjectPath(NorvaTestLevel::MapObjectPath));
	EXPECT_TRUE(Menus()->IsEntryShown(Level)) << "the project's play level";
	EXPECT_TRUE(Menus()->IsEntryShown(Entry(ENorvaLabMenuAction::MainMenu))) << "the level's menu camera";
	EXPECT_FALSE(Menus()->IsEntryShown(Entry(ENorvaLabMenuAction::StartGuide))) << "no chapters";
	EXPECT_FALSE(Menus()->IsEntryShown(Entry(ENorvaLabMenuAction::ToggleGuide))) << "no chapters and no card sources";
	EXPECT_FALSE(Menus()->IsEntryShown(Entry(ENorvaLabMenuAction::SkipStep)));
	EXPECT_TRUE(Menus()->IsEntryShown(Entry(ENorvaLabMenuAction::Custom)));
	// A placeholder is never shown itself; only the entries that replace it are.
	EXPECT_FALSE(Menus()->IsEntryShown(Entry(ENorvaLabMenuAction::ProductEntries)));
}

TEST_F(NorvaLabMenuEntryTest, AskingFirstShowsTheQuestionAndRunsTheEntryAsItWasOnlyOnConfirm)
{
	StartShowcase();
	UMenuTestListener* Listener = NewObject<UMenuTestListener>();
	// The delegate does not keep its listener alive, so this strong pointer has to, for the whole
	// test.
	TStrongObjectPtr<UMenuTestListener> Keep(Listener);
	Menus()->OnMenuEntrySelected.AddDynamic(Listener, &UMenuTestListener::Selected);
	using V = ENorvaSettingsCoreUIButtonVariant;
	struct FCase
	{
		const char* Name;
		ENorvaLabMenuAction Action;
		const TCHAR* Question;
		const char* Title;
		const char* Message;
		V Variant;
	};
	// Without a Question the action supplies the text; a Custom entry turns its label "Leave" into
	// "Leave?". An entry's own Question becomes the title and drops the usual message, but the
	// button's colour still follows the action, so the last case stays Danger.
	const FCase Cases[] = {
		{"quit", ENorvaLabMenuAction::Quit, TEXT(""), "Quit the game?", "Progress since your last save is lost.", V::Danger},
		{"main menu with a level", ENorvaLabMenuAction::MainMenu, TEXT(""), "Return to the main menu?", "Progress since your last save is lost.", V::Danger},
		{"custom", ENorvaLabMenuAction::Custom, TEXT(""), "Leave?", "", V::Primary},
		{"a question of its own", ENorvaLabMenuAction::Quit, TEXT("Really go?"), "Really go?", "", V::Danger},
	};
	// Main Menu asks only when returning means travelling to a level, so that case needs one set.
	// It is cleared again further down to show the other way.
	Settings()->MainMenuLevel = TSoftObjectPtr<UWorld>(FSoftObjectPath(NorvaTestLevel::MapObjectPath));
	for (const FCase& Case : Cases)
	{
		FNorvaLabMenuEntry Asked = Entry(Case.Action, TEXT("Leave"), "Asked");
		Asked.bAskFirst = true;
		Asked.Question = FText::FromString(Case.Question);
		// RunMenuEntry is the way in that asks first; ExecuteMenuEntry, used in the next test,
		// acts at once.
		Menus()->RunMenuEntry(Asked);
		UNorvaSettingsCoreUIDialog* Dialog = Cast<UNorvaSettingsCoreUIDialog>(Stack()->GetTopScreen());
		ASSERT_TRUE(Dialog) << Case.Name;
		const FNorvaSettingsCoreUIDialogOptions& Options = Dialog->GetOptions();
		EXPECT_EQ(Options.Title.ToString(), FString(Case.Title)) << Case.Name;
		EXPECT_EQ(Options.Message.ToString(), FString(Case.Message)) << Case.Name;
		EXPECT_EQ(Options.ConfirmText.ToString(), "Leave") << Case.Name;
		EXPECT_EQ(Options.CancelText.ToString(), "Cancel") << Case.Name;
		EXPECT_EQ(Options.ConfirmVariant, Case.Variant) << Case.Name;
		EXPECT_EQ(Options.CancelVariant, V::Secondary) << Case.Name;
		EXPECT_EQ(Options.CountdownSeconds, 0.f) << Case.Name;
		EXPECT_EQ(Options.TimeoutResult, ENorvaSettingsCoreUIDialogResult::Cancelled) << Case.Name;
		// Cancelling must close the dialog and do nothing else: no selection reaches the listener,
		// and no exit is requested.
		Dialog->Answer(ENorvaSettingsCoreUIDialogResult::Cancelled);
		EXPECT_TRUE(OpenScreens().IsEmpty()) << Case.Name;
		EXPECT_TRUE(Listener->Ids.IsEmpty()) << Case.Name;
		EXPECT_FALSE(IsEngineExitRequested()) << Case.Name;
	}

	// Confirmed: the entry as it was when asked runs.
	FNorvaLabMenuEntry Asked = Entry(ENorvaLabMenuAction::Custom, TEXT("Leave"), "Asked");
	Asked.bAskFirst = true;
	Menus()->RunMenuEntry(Asked);
	// Changed while the question is open. The listener must still get "Asked", so the dialog has
	// to work on its own copy of the entry.
	Asked.Id = "Changed";
	UNorvaSettingsCoreUIDialog* Dialog = Cast<UNorvaSettingsCoreUIDialog>(Stack()->GetTopScreen());
	ASSERT_TRUE(Dialog);
	Dialog->Answer(ENorvaSettingsCoreUIDialogResult::Confirmed);
	EXPECT_EQ(Listener->Ids, TArray<FName>{"Asked"});

	// Without a main-menu level the way back runs at once.
	Settings()->MainMenuLevel.Reset();
	Menus()->Explore();
	Frames(20);
	// Index 11 is "Main Menu" in the built-in pause menu. The assert makes sure that the entry
	// would ask, or opening the hub at once would prove nothing.
	FNorvaLabMenuEntry Back = BuiltIn()->PauseMenuEntries[11];
	ASSERT_TRUE(Back.bAskFirst);
	Menus()->RunMenuEntry(Back);
	EXPECT_EQ(OpenScreens(), TArray<FString>{"NorvaLabHub"});
	EXPECT_TRUE(Controller()->IsInMenu());
}

TEST_F(NorvaLabMenuEntryTest, EachActionDoesWhatItSays)
{
	using A = ENorvaLabMenuAction;
	StartShowcase();
	UMenuTestListener* Listener = NewObject<UMenuTestListener>();
	TStrongObjectPtr<UMenuTestListener> Keep(Listener);
	Menus()->OnMenuEntrySelected.AddDynamic(Listener, &UMenuTestListener::Selected);
	UNorvaLabDockSubsystem* Dock = UNorvaLabDockSubsystem::Get(Player());
	Menus()->Explore();
	Frames(20);
	ASSERT_TRUE(Guide()->StartChapter("Tour", Player(), false));

	FNorvaLabMenuEntry WithScreen = Entry(A::OpenScreen);
	WithScreen.Screen = UMenuTestScreen::StaticClass();
	FNorvaLabMenuEntry Missing = Entry(A::OpenScreen, TEXT("Gallery"));
	// The path is set but no class can be loaded from it, which unlike an empty Screen has to be
	// reported.
	Missing.Screen = TSoftClassPtr<UNorvaSettingsCoreUIScreen>(FSoftObjectPath(TEXT("/Game/UI/Deleted.Deleted_C")));
	FNorvaLabMenuEntry ProductEntry = Entry(A::Product, TEXT("Alpha Settings"), "AlphaBoth");
	ProductEntry.ProductId = "Alpha";
	FNorvaLabMenuEntry GoneProduct = ProductEntry;
	GoneProduct.ProductId = "Gone";
	FNorvaLabMenuEntry ExtensionEntry = Entry(A::Extension, TEXT("Tune Tools"), "Tune");
	ExtensionEntry.ProductId = "Tools";
	// Collects from here on; the deleted-class case expects exactly one report, so the cases
	// before it must not add any.
	ThemeTesting::FProblems Problems;

	struct FCase
	{
		const char* Name;
		FNorvaLabMenuEntry Entry;
		TFunction<void()> Check;
	};
	// The cases share one guide, listener and log, so their order counts. GuideChoice needs the
	// first step active, SkipStep then moves to step 1, SkipChapter ends the chapter and
	// StartGuide starts it again. MainMenu follows Explore, so that it really has to return to the
	// menu.
	const TArray<FCase> Cases = {
		{"Resume", Entry(A::Resume), [&] { EXPECT_TRUE(OpenScreens().IsEmpty()); }},
		{"Look", Entry(A::Look), [&] { EXPECT_EQ(OpenScreens(), (TArray<FString>{"NorvaLabPauseMenu", "NorvaLabLookScreen"})); }},
		{"Players", Entry(A::Players), [&] { EXPECT_EQ(OpenScreens(), (TArray<FString>{"NorvaLabPauseMenu", "NorvaLabPlayersScreen"})); }},
		{"Chapters", Entry(A::Chapters), [&] { EXPECT_EQ(OpenScreens(), (TArray<FString>{"NorvaLabPauseMenu", "NorvaLabChaptersScreen"})); }},
		{"OpenScreen", WithScreen, [&] { EXPECT_EQ(OpenScreens(), (TArray<FString>{"NorvaLabPauseMenu", "MenuTestScreen"})); }},
		{"OpenScreen of a deleted class", Missing,
			[&] {
				// The pause menu stays open when the screen cannot be loaded, so the player is not
				// left without a menu.
				EXPECT_EQ(OpenScreens(), TArray<FString>{"NorvaLabPauseMenu"});
				ASSERT_EQ(Problems.Num(), 1);
				EXPECT_EQ(Problems.Message(0), "Norva Showcase: the menu entry Gallery opens the screen /Game/UI/Deleted.Deleted_C, which cannot be loaded, so it "
											   "does nothing.");
				EXPECT_EQ(Problems.Fix(0), "Pick the entry's Screen again in the menu definition (the Blueprint may have been renamed or deleted).");
			}},
		{"GuideChoice", Entry(A::GuideChoice, TEXT("Why?"), "Why"),
			[&] {
				EXPECT_TRUE(OpenScreens().IsEmpty());
				EXPECT_EQ(FirstCondition()->LastChoice, FName("Why"));
			}},
		{"SkipStep", Entry(A::SkipStep),
			[&] {
				EXPECT_TRUE(OpenScreens().IsEmpty());
				EXPECT_EQ(Guide()->GetActiveStepIndex(), 1);
			}},
		{"SkipChapter", Entry(A::SkipChapter),
			[&] {
				EXPECT_TRUE(OpenScreens().IsEmpty());
				EXPECT_EQ(Guide()->GetActiveChapter(), nullptr);
			}},
		{"StartGuide", Entry(A::StartGuide),
			[&] {
				EXPECT_TRUE(OpenScreens().IsEmpty());
				// Inside a lambda an ASSERT returns only from that lambda; the remaining cases
				// still run.
				ASSERT_TRUE(Guide()->GetActiveChapter());
				EXPECT_EQ(Guide()->GetGuidePlayer(), Player());
			}},
		{"InputTester", Entry(A::InputTester),
			[&] {
				EXPECT_TRUE(OpenScreens().IsEmpty());
				EXPECT_TRUE(Dock->bShowTester);
				EXPECT_TRUE(Dock->TesterWidget && Dock->WidgetHost->IsWidgetShown(Dock->TesterWidget)) << "the dock refreshed with it";
			}},
		{"ToggleGuide", Entry(A::ToggleGuide),
			[&] {
				EXPECT_TRUE(OpenScreens().IsEmpty());
				EXPECT_TRUE(Guide()->IsHidden());
			}},
		{"Product", ProductEntry,
			[&] {
				// The log line gives the product, the entry's id and who chose it.
				EXPECT_EQ(FMenuTestLog::Get().Calls.Last(), "Alpha:AlphaBoth by player");
				EXPECT_EQ(OpenScreens(), TArray<FString>{"NorvaLabPauseMenu"}) << "the product decides about the screens";
			}},
		{"Product that is gone", GoneProduct, [&] { EXPECT_EQ(FMenuTestLog::Get().Calls.Last(), "Alpha:AlphaBoth by player"); }},
		{"Extension", ExtensionEntry, [&] { EXPECT_EQ(FMenuTestLog::Get().Calls.Last(), "Tools:Tune by player"); }},
		{"Custom", Entry(A::Custom, TEXT("Go"), "Mine"), [&] { EXPECT_EQ(Listener->Ids.Last(), FName("Mine")); }},
		{"Custom without an id", Entry(A::Custom), [&] { EXPECT_EQ(Listener->Ids.Last(), NAME_None); }},
		{"a placeholder", Entry(A::ProductEntries, TEXT("Go"), "Placeholder"), [&] { EXPECT_EQ(Listener->Ids.Last(), FName("Placeholder")); }},
		{"Explore", Entry(A::Explore),
			[&] {
				EXPECT_TRUE(OpenScreens().IsEmpty());
				EXPECT_FALSE(Controller()->IsInMenu());
			}},
		{"MainMenu without a level", Entry(A::MainMenu),
			[&] {
				EXPECT_EQ(OpenScreens(), TArray<FString>{"NorvaLabHub"});
				EXPECT_TRUE(Controller()->IsInMenu());
			}},
		{"Quit", Entry(A::Quit), [&] { EXPECT_TRUE(IsEngineExitRequested()); }},
	};
	// Each case starts with the pause menu alone on the stack. An empty stack afterwards means
	// that the entry closed it, and two names mean that the entry opened a screen on top of it.
	for (const FCase& Case : Cases)
	{
		Stack()->CloseAllScreens();
		Menus()->OpenPauseMenu();
		Menus()->ExecuteMenuEntry(Case.Entry);
		// Adds the case's name to failures inside Check, whose line alone would not tell which
		// round it was.
		SCOPED_TRACE(Case.Name);
		Case.Check();
	}
	// The exit request belongs to the whole process. Left set, it would fail other tests that
	// expect none, such as the cancelled questions above.
	NorvaCore::ResetEngineExitRequest();

	// OpenLevel travels to the entry's level, else the project's play level.
	Settings()->PlayLevel = TSoftObjectPtr<UWorld>(FSoftObjectPath(NorvaTestLevel::MapObjectPath));
	// Kept only to compare addresses; the old world may be gone after the travel and must not be
	// read.
	const UWorld* Before = Loop.GetWorld();
	Menus()->OpenPauseMenu();
	// The entry names no level of its own, so the project's play level is used.
	Menus()->ExecuteMenuEntry(Entry(A::OpenLevel));
	EXPECT_TRUE(OpenScreens().IsEmpty());
	// The travel is not done when ExecuteMenuEntry returns; the new world is looked up only after
	// these frames.
	Frames(2);
	ASSERT_TRUE(Loop.GetWorld());
	EXPECT_NE(Loop.GetWorld(), Before);
	EXPECT_EQ(Loop.GetWorld()->GetPackage()->GetName(), NorvaTestLevel::MapPackage);
}
