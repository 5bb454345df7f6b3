// The play-through's widget finder and namer in a running showcase: the target
// name grammar as a table, the choice buttons of the panel screen, strip and
// step card with their visibility, the panel's Copy button under a hidden
// parent, the labels of focused widgets, and the step-view text.

#include "Dock/DockTestFixture.h"
#include "Guide/PathTestTypes.h"
#include "PlayAll/NorvaLabPlayAllWidgets.h"

#include "Input/NorvaLabInputPlayer.h"

#include "Blueprint/WidgetTree.h"
#include "Components/SceneComponent.h"
#include "Guide/NorvaLabGameConditions.h"
#include "Guide/NorvaLabGuideStrip.h"
#include "Guide/NorvaLabStepCard.h"
#include "Guide/NorvaLabWidgetPathTarget.h"
#include "GameFramework/Pawn.h"
#include "Panel/NorvaLabDockPanelScreen.h"
#include "Panel/NorvaLabEventGraph.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"
#include "Widgets/SBoxWidgets.h"
#include "Widgets/SWidget.h"

namespace
{
// Checks, inside a running play session, how dotted names such as "Row.Row2" resolve to live Slate
// widgets, how a Slate widget is turned back into such a name, and how a guide step's target is
// described from the player's view. The tests start with StartInPlay, put screens, a menu or the
// guide dock in place, and then ask the finder on behalf of the running player. Expected values
// are mostly the cached Slate widgets of the UMG objects the test holds, so a lookup must return
// the very same instance. Frames run after a screen is pushed and before its widgets are compared.
class FPlayAllWidgetsTest : public FDockTest
{
protected:
	TSharedPtr<SWidget> Find(const char* Name) const { return FindNamedWidget(Player(), FName(Name)); }

	template <class T>
	T* Push()
	{
		// The cast gives null when the push failed or returned another class, so callers assert
		// the result before using it.
		T* Screen = Cast<T>(Stack()->PushScreen(T::StaticClass()));
		Frames(2);
		return Screen;
	}
	// Null comes back both for a null widget and for one whose Slate side is not built, so a
	// FindWidget result can go into a table unchecked.
	static TSharedPtr<SWidget> SlateOf(const UWidget* Widget) { return Widget ? Widget->GetCachedWidget() : nullptr; }
	/** The deepest Slate widget under the widget, following first children. */
	static TSharedRef<SWidget> Deepest(const UWidget* Widget)
	{
		// ToSharedRef asserts on null, so the widget must already have its Slate side built.
		TSharedRef<SWidget> Current = Widget->GetCachedWidget().ToSharedRef();
		while (Current->GetChildren() && Current->GetChildren()->Num() > 0)
		{
			Current = Current->GetChildren()->GetChildAt(0);
		}
		return Current;
	}
};

TEST_F(FPlayAllWidgetsTest, TargetNamesFindTheirWidgetsByKindAndId)
{
	StartInPlay();
	struct FCase
	{
		const char* Name;
		TSharedPtr<SWidget> Expected;
	};
	// Takes a whole table for one screen; the failure message names both the target and the
	// screen, since the same target recurs with different results.
	const auto Check = [this](std::initializer_list<FCase> Cases, const char* Where) {
		for (const FCase& Case : Cases)
		{
			EXPECT_EQ(Find(Case.Name), Case.Expected) << Case.Name << " on " << Where;
		}
	};

	UPathTestScreen* Plain = Push<UPathTestScreen>();
	ASSERT_NE(Plain, nullptr);
	// Names differ in case on purpose: "part.List" and "SCREEN.top" must work like their usual
	// spellings. An unknown kind, an empty id, a missing dot and an empty name all give null
	// rather than a nearest match.
	Check({
			  {"Part.ListBox", SlateOf(Plain->WidgetTree->FindWidget(FName("ListBox")))},
			  {"part.List", SlateOf(Plain->List)},
			  {"Part.", nullptr},
			  {"Row.Row2", SlateOf(Plain->Rows[2])},
			  // Prompts are looked for on category screens only, not on this screen's bar.
			  {"Prompt.Apply", nullptr},
			  {"Entry.Look", nullptr},
			  {"Screen.Top", SlateOf(Plain)},
			  {"SCREEN.top", SlateOf(Plain)},
			  {"Screen.Bottom", nullptr},
			  {"Tour.Card", nullptr},
			  {"Panel.Copy", nullptr},
			  {"Choice.", nullptr},
			  {"NoDot", nullptr},
			  {"", nullptr},
			  {"Bogus.Top", nullptr},
		  },
		"the plain screen");

	UPathTestCategoryScreen* Category = Push<UPathTestCategoryScreen>();
	ASSERT_NE(Category, nullptr);
	// Split at the first dot: the row id keeps its own.
	Check({{"Row.Audio.0", SlateOf(Category->FindRow(FName("Audio.0")))}, {"Row.Audio", nullptr}}, "the category screen");
	// The table compares two pointers and would also hold if both were null, so this proves that a
	// row was really found.
	EXPECT_NE(Find("Row.Audio.0"), nullptr);
	const TSharedPtr<SWidget> Video = Find("Category.Video");
	EXPECT_NE(Video, nullptr);
	EXPECT_EQ(Find("Category.Sound"), nullptr);
	// The part finder returns the UMG widget while Find returns its Slate widget; both must lead
	// to the same Slate instance.
	UWidget* VideoPart = FindWidgetPart(FName("Category.Video"), Player());
	ASSERT_NE(VideoPart, nullptr);
	EXPECT_EQ(VideoPart->GetCachedWidget(), Video);

	UPathTestMenu* Menu = Push<UPathTestMenu>();
	ASSERT_NE(Menu, nullptr);
	// The table below indexes entries 1 and 2, so the count is asserted first to keep a changed
	// menu from reading past the end.
	ASSERT_EQ(Menu->GetEntryWidgets().Num(), 3);
	// "Screen.Top" now means the menu, where it meant the plain screen before: it follows the
	// screen pushed last.
	Check({
			  {"Entry.Settings", SlateOf(Menu->GetEntryWidgets()[1])},
			  {"entry.Quit", SlateOf(Menu->GetEntryWidgets()[2])},
			  {"Entry.", nullptr},
			  {"Entry.Missing", nullptr},
			  {"Screen.Top", SlateOf(Menu)},
		  },
		"the menu");
	// As with the row above, this rules out a match of null with null.
	EXPECT_NE(Find("Entry.Settings"), nullptr);

	EXPECT_EQ(FindWidgetPart(FName("Choice.Next"), Player()), nullptr) << "only path kinds are widget parts";
	EXPECT_EQ(FindWidgetPart(FName("Entry.Look"), nullptr), nullptr);
	EXPECT_EQ(FindNamedWidget(nullptr, FName("Screen.Top")), nullptr) << "no player";
}

TEST_F(FPlayAllWidgetsTest, ChoicesComeFromThePanelScreenElseTheStripElseTheStepCardAndOnlyWhenShown)
{
	StartInPlay();
	ASSERT_TRUE(Guide()->StartChapter("Tour", Player(), false));
	Frames(2);
	UNorvaLabDockSubsystem* Subsystem = Dock();
	UNorvaLabDock* DockWidget = Subsystem->DockWidget;
	ASSERT_NE(DockWidget, nullptr);
	ASSERT_TRUE(Subsystem->Layout.bShowStepCard);
	UNorvaLabStepCard* Card = DockWidget->PlayStepCard;
	// Ids and buttons run in parallel, so index 0 of the buttons is Why and index 1 is Next.
	ASSERT_EQ(Card->GetButtonIds(), (TArray<FName>{"Why", "Next"}));
	UNorvaSettingsCoreUIButton* Why = Card->GetButtons()[0];

	EXPECT_EQ(Find("Choice.Why"), SlateOf(Why));
	EXPECT_EQ(Find("choice.Next"), SlateOf(Card->GetButtons()[1]));
	EXPECT_EQ(Find("Choice.Later"), nullptr);
	// The button stays on the card, so the null result can only come from its visibility.
	Why->SetVisibility(ESlateVisibility::Collapsed);
	EXPECT_EQ(Find("Choice.Why"), nullptr) << "a hidden button is not pressed";
	// Shown again, so that the strip checks below start from a card that can answer for both of
	// its ids.
	Why->SetVisibility(ESlateVisibility::Visible);

	// The strip, while shown, answers first: Skip Step and Chapters, or its choice of the id.
	UNorvaLabGuideStrip* Strip = DockWidget->Strip;
	ASSERT_NE(Strip, nullptr);
	// The strip's buttons are set by hand, so the lookups below do not depend on what the strip
	// built for the current step.
	const auto MakeButton = [Strip]() {
		UNorvaSettingsCoreUIButton* Button = CreateWidget<UNorvaSettingsCoreUIButton>(Strip->WidgetTree, UNorvaSettingsCoreUIButton::StaticClass());
		Button->TakeWidget();
		return Button;
	};
	Strip->SkipButton = MakeButton();
	Strip->ChaptersButton = MakeButton();
	// "Why" is on both the strip and the card to show which one wins; "Next" stays on the card
	// alone to show the fallback.
	Strip->ChoiceIds = {"Why"};
	Strip->ChoiceButtons = {MakeButton()};
	// No frame runs between changing this flag and the lookups, so the finder has to read the flag
	// itself.
	Subsystem->Layout.bShowStrip = false;
	EXPECT_EQ(Find("Choice.SkipStep"), nullptr) << "the strip counts only while the dock shows it";
	EXPECT_EQ(Find("Choice.Why"), SlateOf(Why));
	Subsystem->Layout.bShowStrip = true;
	EXPECT_EQ(Find("Choice.SkipStep"), SlateOf(Strip->SkipButton));
	EXPECT_EQ(Find("Choice.Chapters"), SlateOf(Strip->ChaptersButton));
	EXPECT_EQ(Find("Choice.Why"), SlateOf(Strip->ChoiceButtons[0]));
	EXPECT_EQ(Find("Choice.Next"), SlateOf(Card->GetButtons()[1])) << "not on the strip: the card's";
	// Hidden counts as not shown just as Collapsed does, although a hidden widget still takes up
	// layout space.
	Strip->SkipButton->SetVisibility(ESlateVisibility::Hidden);
	EXPECT_EQ(Find("Choice.SkipStep"), nullptr);
	Strip->ChoiceButtons[0]->SetVisibility(ESlateVisibility::Collapsed);
	EXPECT_EQ(Find("Choice.Why"), nullptr) << "found on the strip but hidden: the card is not asked";

	// The panel screen covers the dock: only its title buttons count.
	Strip->SkipButton->SetVisibility(ESlateVisibility::Visible);
	UNorvaLabDockPanelScreen* PanelScreen = Cast<UNorvaLabDockPanelScreen>(Subsystem->OpenPanelScreen());
	ASSERT_NE(PanelScreen, nullptr);
	Frames(2);
	// Set again after the frames, so that the null for SkipStep below cannot be put down to a
	// strip that is switched off.
	Subsystem->Layout.bShowStrip = true;
	UNorvaSettingsCoreUIButton* Next = PanelScreen->FindTitleButton("Next");
	ASSERT_NE(Next, nullptr);
	EXPECT_EQ(Find("Choice.Next"), SlateOf(Next));
	EXPECT_EQ(Find("Choice.SkipStep"), nullptr) << "the strip is not asked under the panel screen";
	EXPECT_EQ(Find("Choice.Why"), nullptr);
	// The step card has a Next of its own, so null here also shows that a hidden title button does
	// not fall back to the card.
	Next->SetVisibility(ESlateVisibility::Collapsed);
	EXPECT_EQ(Find("Choice.Next"), nullptr);
}

TEST_F(FPlayAllWidgetsTest, AnEntryOfThePauseMenuIsClickedThroughTheDockAboveIt)
{
	StartInPlay();
	// The chapter is started before the pause menu opens so that the dock is there to lie above
	// the menu.
	ASSERT_TRUE(Guide()->StartChapter("Tour", Player(), false));
	ASSERT_NE(Menus()->OpenPauseMenu(), nullptr);
	Frames(2);
	ASSERT_NE(Dock()->DockWidget, nullptr);
	// Without a shown dock the click below would meet nothing in its way and prove little.
	ASSERT_TRUE(Dock()->WidgetHost->IsWidgetShown(Dock()->DockWidget)) << "the dock lies over the screens";
	const TSharedPtr<SWidget> Entry = Find("Entry.Look");
	ASSERT_NE(Entry, nullptr);
	// A person's click lands on the entry, not on the dock's empty layers.
	EXPECT_EQ(NorvaLab::SendPointerClick(Entry.ToSharedRef(), Player(), false), ENorvaLabPointerResult::Sent);
	Frames(2);
	// The last open screen is the one the entry opened, so the click was not only sent but also
	// acted on.
	EXPECT_EQ(OpenScreens().Last(), "NorvaLabLookScreen");
}

TEST_F(FPlayAllWidgetsTest, PanelCopyIsTheGraphsButtonOnlyWhileEveryParentShows)
{
	StartInPlay();
	UNorvaLabDockPanelScreen* PanelScreen = Cast<UNorvaLabDockPanelScreen>(Stack()->PushScreen(UNorvaLabDockPanelScreen::StaticClass()));
	ASSERT_NE(PanelScreen, nullptr);
	Frames(2);
	ASSERT_NE(PanelScreen->GetGraph(), nullptr);
	UNorvaSettingsCoreUIButton* Copy = PanelScreen->GetGraph()->CopyButton;
	ASSERT_NE(Copy, nullptr);
	// Its row shows only with a line to copy: shown here by hand.
	EXPECT_EQ(Find("Panel.Copy"), nullptr) << "the row is hidden without a line";
	// Both containers need showing, because one hidden parent is enough to make the lookup fail.
	// SelfHitTestInvisible shows a container without letting it take the pointer itself, while its
	// children still can.
	for (const char* Name : {"BindRow", "BindBox"})
	{
		UWidget* Parent = PanelScreen->GetGraph()->WidgetTree->FindWidget(FName(Name));
		ASSERT_NE(Parent, nullptr) << Name;
		Parent->SetVisibility(ESlateVisibility::SelfHitTestInvisible);
	}
	EXPECT_EQ(Find("Panel.Copy"), SlateOf(Copy));
	EXPECT_EQ(Find("panel.copy"), SlateOf(Copy));
	// The button's own visibility and its two containers are left alone; the graph is the user
	// widget holding them, so the finder has to look up beyond the button's own widget tree.
	PanelScreen->GetGraph()->SetVisibility(ESlateVisibility::Collapsed);
	EXPECT_EQ(Find("Panel.Copy"), nullptr) << "a parent of the button is hidden";
}

TEST_F(FPlayAllWidgetsTest, LabelsNameEntriesAndRowsFromAnyDepthElseTheInnermostWidget)
{
	StartInPlay();
	UPathTestScreen* Plain = Push<UPathTestScreen>();
	UPathTestMenu* Menu = Push<UPathTestMenu>();
	ASSERT_TRUE(Plain && Menu);

	const TSharedRef<SWidget> InEntry = Deepest(Menu->GetEntryWidgets()[1]);
	// If the entry had no children, Deepest would return the entry itself and the label check
	// would not show any climbing through parents.
	EXPECT_NE(InEntry, Menu->GetEntryWidgets()[1]->GetCachedWidget().ToSharedRef()) << "the test needs a widget deep inside the entry";
	// The label is in the same form that Find accepts, so a focused widget can be named by the
	// text that finds it.
	EXPECT_EQ(LabelSlateWidget(InEntry), "Entry.Settings");
	EXPECT_EQ(LabelSlateWidget(Deepest(Plain->Rows[3])), "Row.Row3");

	// Not inside an entry or a row: the innermost UMG widget, with the user widget that holds it.
	UWidget* ListBox = Plain->WidgetTree->FindWidget(FName("ListBox"));
	// The form is class, widget name, then " on " and the class of the user widget that holds it.
	EXPECT_EQ(LabelSlateWidget(ListBox->GetCachedWidget().ToSharedRef()), "SizeBox ListBox on PathTestScreen");
	const FString ScreenLabel = LabelSlateWidget(Plain->GetCachedWidget().ToSharedRef());
	EXPECT_TRUE(ScreenLabel.StartsWith("PathTestScreen ")) << *ScreenLabel;
	// The screen is itself the outermost user widget, so no holder is added.
	EXPECT_FALSE(ScreenLabel.Contains(" on ")) << *ScreenLabel;

	// A Slate widget of no UMG widget: its type.
	const TSharedRef<SWidget> Bare = SNew(SSpacer);
	EXPECT_EQ(LabelSlateWidget(Bare), "SSpacer");
}

TEST_F(FPlayAllWidgetsTest, TheStepViewTellsWhereTheObjectLiesFromTheEyesAndAim)
{
	StartInPlay();
	APawn* Pawn = Controller()->GetPawn();
	ASSERT_NE(Pawn, nullptr);
	UWorld* World = Pawn->GetWorld();

	// An actor 5 m ahead of the eyes at eye height, along +x.
	const FVector Eyes = Pawn->GetPawnViewLocation();
	AActor* Target = World->SpawnActor<AActor>(AActor::StaticClass());
	USceneComponent* Root = NewObject<USceneComponent>(Target);
	// A plain AActor has no root component, and without one SetActorLocation would have nothing to
	// move.
	Target->SetRootComponent(Root);
	// Units are centimetres, so 500 reads as 5.0 m. The offset has no y or z part, so the
	// direction to the actor is pitch 0 and yaw 0.
	Target->SetActorLocation(Eyes + FVector(500.0, 0.0, 0.0));
	Target->Tags.Add(FName("ViewTestLamp"));
	// The aim differs from the actor's direction in both pitch and yaw, so the text cannot pass
	// with the two mixed up.
	Controller()->SetControlRotation(FRotator(-10.0, 90.0, 0.0));

	UNorvaLabGuideStep* Step = NewObject<UNorvaLabGuideStep>();
	// A local raw pointer does not keep a UObject from garbage collection; the strong pointer
	// does.
	TStrongObjectPtr<UNorvaLabGuideStep> KeepStep(Step);
	UNorvaLabActorTarget* ActorTarget = NewObject<UNorvaLabActorTarget>(Step);
	ActorTarget->ActorTag = FName("ViewTestLamp");
	Step->Target = ActorTarget;

	FBox Box(ForceInit);
	FText Label;
	ASSERT_TRUE(ResolveTargetBox(Step, Player(), Box, Label));
	EXPECT_TRUE(Label.IsEmpty());
	// An empty label falls back to a general phrase, so the description still reads as a sentence.
	EXPECT_EQ(DescribeTargetName(Label), "the step's object");
	EXPECT_EQ(DescribeTargetName(INVTEXT("the lamp")), "the lamp");

	const FString View = DescribeStepView(Step, Player());
	EXPECT_TRUE(View.StartsWith("the eyes 5.0 m from the step's object, which lies at pitch 0 yaw 0; the aim at pitch -10 yaw 90")) << *View;
	EXPECT_TRUE(View.Contains(", the camera at pitch ")) << *View;
	EXPECT_TRUE(View.Contains("; in reach: nothing; the view on ")) << *View;

	ActorTarget->Label = INVTEXT("the lamp");
	EXPECT_TRUE(DescribeStepView(Step, Player()).StartsWith("the eyes 5.0 m from the lamp,"));

	// No actor with the tag, another kind of target, or no pawn: nothing to tell.
	ActorTarget->ActorTag = FName("NotInTheLevel");
	EXPECT_FALSE(ResolveTargetBox(Step, Player(), Box, Label));
	EXPECT_EQ(DescribeStepView(Step, Player()), "");
	ActorTarget->ActorTag = FName("ViewTestLamp");
	Step->Target = NewObject<UNorvaLabWidgetPathTarget>(Step);
	EXPECT_FALSE(ResolveTargetBox(Step, Player(), Box, Label));
	// The working target is put back, so the failures that follow come from the null step and the
	// missing pawn alone.
	Step->Target = ActorTarget;
	EXPECT_FALSE(ResolveTargetBox(nullptr, Player(), Box, Label));
	// The step still resolves to its actor here; without a pawn there are no eyes to measure from,
	// so the text is empty.
	Controller()->UnPossess();
	EXPECT_EQ(DescribeStepView(Step, Player()), "");
}
} // namespace
