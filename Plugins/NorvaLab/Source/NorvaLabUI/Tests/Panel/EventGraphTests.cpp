// The event graph over a test product's card source: which record it shows
// (its own player's newest, a pinned one until the next), which notes show
// in which form, where the connector, notes and side widget go, and Copy.

#include "Panel/NorvaLabEventGraph.h"

#include "Components/Panels.h"
#include "Components/TextBlock.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Events/NorvaLabBackgroundEvents.h"
#include "Events/NorvaLabEventSubsystem.h"
#include "Guide/NorvaLabGuideSubsystem.h"
#include "HAL/PlatformApplicationMisc.h"
#include "Panel/EventGraphTestTypes.h"
#include "Panel/NorvaLabDashLine.h"
#include "Panel/NorvaLabDefinitionGrid.h"
#include "Panel/NorvaLabNodeCard.h"
#include "PlatformFeatures/SaveGameSystem.h"
#include "Products/NorvaLabProductSubsystem.h"
#include "Screens/NorvaSettingsCoreUIToast.h"
#include "UObject/UObjectIterator.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/WidgetTestSupport.h"

namespace
{
// Looks at the widget's own visibility only: a child of a collapsed box still counts as shown, and
// so does a widget that is Hidden rather than Collapsed. Null counts as not shown.
bool Shown(const UWidget* Widget) { return Widget && Widget->GetVisibility() != ESlateVisibility::Collapsed; }

// A missing text block gives a marker instead of a crash, so the comparison fails with a readable
// message.
FString TextOf(const UTextBlock* Text) { return Text ? Text->GetText().ToString() : FString("<none>"); }

FNorvaLabNoteLine Definition(const char* Label, bool bPanelScreenOnly = false)
{
	FNorvaLabNoteLine Line;
	Line.Label = FText::FromString(Label);
	Line.Value = FText::FromString("value");
	Line.bPanelScreenOnly = bPanelScreenOnly;
	return Line;
}

/** "Copied." toasts that exist now; other tests' toasts may linger until collected. */
int32 CopiedToasts()
{
	int32 Count = 0;
	for (TObjectIterator<UNorvaSettingsCoreUIToast> It; It; ++It)
	{
		// The conditional binds more loosely than the comparisons, so each toast adds 1 when both
		// message and kind match and 0 otherwise.
		Count += It->GetOptions().Message.ToString() == "Copied." && It->GetOptions().Kind == ENorvaSettingsCoreUIToastKind::Success ? 1 : 0;
	}
	// Since old toasts may be counted too, the number has meaning only as a difference between two
	// calls.
	return Count;
}
} // namespace

// Wraps the widget fixture, which brings the engine loop, the Held references and Show, with the
// test product, an in-memory save system, a chosen list of background events and a preserved
// clipboard.
class FEventGraphTest : public WidgetTesting::FWidgetTest
{
protected:
	void SetUp() override
	{
		FGraphTestLog::Get() = FGraphTestLog();
		IPlatformFeaturesModule::Get().SetSaveGameSystem(&Saves);
		// The product, save system and background list are put in place before the base SetUp, so
		// they are there for the subsystems from their start. The game instance is used only after
		// it.
		NorvaLab::RegisterProduct(UGraphTestProduct::StaticClass());
		NorvaLabBackgroundEvents::OverrideForTesting(&Background);
		// Tests write to the real clipboard, so what it held is kept here and put back in
		// TearDown.
		FPlatformApplicationMisc::ClipboardPaste(SavedClipboard);
		FWidgetTest::SetUp();
		Events = UNorvaLabEventSubsystem::Get(Loop.GetGameInstance());
		// A fatal failure in SetUp makes GoogleTest skip the test body but still run TearDown, so
		// the tests can use Events and Player() without checks.
		ASSERT_NE(Events, nullptr);
		ASSERT_NE(Player(), nullptr);
	}
	void TearDown() override
	{
		// The base goes first, so the engine shuts down while the product and the save system are
		// still registered.
		FWidgetTest::TearDown();
		NorvaLab::UnregisterProduct(UGraphTestProduct::StaticClass());
		// The override points at a member of this fixture, so it must be cleared before the
		// fixture is destroyed.
		NorvaLabBackgroundEvents::OverrideForTesting(nullptr);
		IPlatformFeaturesModule::Get().SetSaveGameSystem(nullptr);
		FPlatformApplicationMisc::ClipboardCopy(*SavedClipboard);
		FGraphTestLog::Get() = FGraphTestLog();
	}

	ULocalPlayer* Player() const { return Loop.GetGameInstance()->GetFirstGamePlayer(); }
	UNorvaLabGuideSubsystem* Guide() const { return UNorvaLabGuideSubsystem::Get(Player()); }

	/** A graph of the first player in the host's form, on screen. */
	UNorvaLabEventGraph* NewGraph(bool bCompact, const FVector2D& Window = FVector2D(1600.0, 900.0))
	{
		UNorvaLabEventGraph* Graph = CreateWidget<UNorvaLabEventGraph>(Loop.GetGameInstance());
		// The strong reference keeps the graph from being collected while the test holds only a
		// raw pointer.
		Held.Add(TStrongObjectPtr<UObject>(Graph));
		Graph->SetOwningLocalPlayer(Player());
		Graph->SetCompact(bCompact);
		Show(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[Graph->TakeWidget()], Window);
		return Graph;
	}

	/** Records an event of the subject in a frame of its own. */
	void Record(FName Member, int32 PlayerIndex = 0)
	{
		FNorvaLabEventRecord Made;
		// Matches the owner of the product's cards, so the member decides the case: OnValueApplied
		// has a card with code, Uncoded one without, and a name such as Alpha has none and shows
		// as its own title.
		Made.Owner = "GraphTestSubject";
		Made.Member = Member;
		Made.PlayerIndex = PlayerIndex;
		Made.FrameNumber = ++Frame;
		FNorvaLabPin& Pin = Made.Pins.AddDefaulted_GetRef();
		Pin.Name = "Value";
		Pin.Value = "High";
		// Goes straight to the subsystem without a broadcast, which is why these tests need no
		// subject object.
		Events->RecordEvent(Made);
	}

	/** A chapter whose one step has a note, running for the first player. */
	void StartStepNote(const char* Note)
	{
		UNorvaLabGuideChapter* Chapter = NewObject<UNorvaLabGuideChapter>(GetTransientPackage());
		Held.Add(TStrongObjectPtr<UObject>(Chapter));
		Chapter->ChapterId = "GraphTour";
		UNorvaLabGuideStep* Step = NewObject<UNorvaLabGuideStep>(Chapter);
		Step->Note = FText::FromString(Note);
		Chapter->Steps.Add(Step);
		// The product offers the chapters in the log, so the chapter must be there before
		// StartChapter looks for its id. The assignment also drops the chapter of an earlier call.
		FGraphTestLog::Get().Chapters = {Chapter};
		ASSERT_TRUE(UNorvaLabGuideSubsystem::Get(Player())->StartChapter("GraphTour", Player(), true));
	}

	FMemorySaveGameSystem Saves;
	// Records with the member Drift count as background events, which must not replace what the
	// graph shows.
	TArray<FString> Background{"Drift"};
	FString SavedClipboard;
	UNorvaLabEventSubsystem* Events = nullptr;
	// Raised before use, so the first record is in frame 5001, the next in 5002, and no two share
	// a frame.
	uint64 Frame = 5000;
};

TEST_F(FEventGraphTest, ShowsItsPlayersNewestRecordAndAPinnedOneUntilTheNext)
{
	// Made before there is any record, so the empty state can be checked first.
	UNorvaLabEventGraph* Graph = NewGraph(true);
	EXPECT_TRUE(Shown(Graph->EmptyText));
	EXPECT_EQ(TextOf(Graph->EmptyText), "Change a setting to see what the engine does.") << "the card source's hint";
	EXPECT_FALSE(Shown(Graph->CardRow));
	EXPECT_FALSE(Shown(Graph->BindBox));

	// The player's very first record can be pinned too.
	Record("Alpha");
	EXPECT_FALSE(Shown(Graph->EmptyText));
	EXPECT_TRUE(Shown(Graph->CardRow));
	EXPECT_EQ(TextOf(Graph->Card->TitleText), "Alpha");
	EXPECT_TRUE(Shown(Graph->Card->Stripe)) << "shown as the active event";
	// Alpha is the only record so far, so index 0 is certain to be it; its serial is needed for
	// pinning after Beta has taken over.
	const int32 AlphaSerial = Events->GetRecords(0)[0].Serial;
	Record("Beta");
	EXPECT_EQ(TextOf(Graph->Card->TitleText), "Beta");

	Graph->PinRecord(AlphaSerial);
	EXPECT_EQ(TextOf(Graph->Card->TitleText), "Alpha");
	Record("Gamma", 1);
	EXPECT_EQ(TextOf(Graph->Card->TitleText), "Alpha") << "another player's record";
	Record("Drift");
	EXPECT_EQ(TextOf(Graph->Card->TitleText), "Alpha") << "a background event";
	// Neither the other player's record nor the background event may release the pin; 0 would mean
	// that nothing is pinned.
	EXPECT_EQ(Graph->PinnedSerial, AlphaSerial);
	// Forces a refresh without a new record, to tell the two apart: a refresh keeps the pin, while
	// a record of this player clears it.
	Events->OnCardsChanged.Broadcast();
	EXPECT_EQ(TextOf(Graph->Card->TitleText), "Alpha") << "a refresh keeps the pin while the record is listed";

	Record("Delta");
	EXPECT_EQ(TextOf(Graph->Card->TitleText), "Delta") << "a new record replaces the pinned one";
	EXPECT_EQ(Graph->PinnedSerial, 0);
	// Only five records exist by now, so a serial 1000 past Alpha's cannot be listed. The graph
	// must fall back to the newest record instead of going empty.
	Graph->PinRecord(AlphaSerial + 1000);
	EXPECT_EQ(Graph->PinnedSerial, 0) << "a serial no longer listed is dropped";
	EXPECT_EQ(TextOf(Graph->Card->TitleText), "Delta");

	// With only background events the newest real one still shows; a graph made later picks it up at once.
	Record("Drift");
	EXPECT_EQ(TextOf(NewGraph(false)->Card->TitleText), "Delta");
}

TEST_F(FEventGraphTest, NotesShowByTheLinesTheFormKeeps)
{
	// One row gives the notes, the step note and the form as input, then the visibility of each
	// part and the number of lines that reach the grid.
	struct FCase
	{
		const char* Name;
		bool bWhat, bSaved;
		TArray<FNorvaLabNoteLine> Lines;
		const char* StepNote;
		bool bCompact;
		// Expected.
		bool bWhatShown, bSavedShown, bDefinitionShown, bStepShown, bNotesShown;
		int32 GridLines;
	};
	// The lines are filtered by form before they may hide the other notes. With A and the
	// panel-only B, the panel screen keeps 2 lines and the dock 1; with B alone the dock keeps 0,
	// so What and Saved come back. A step note outranks them all and leaves the grid with 0 lines
	// although A was given.
	const FCase Cases[] = {
		{"what and saved", true, true, {}, "", true, true, true, false, false, true, 0},
		{"only saved", false, true, {}, "", false, false, true, false, false, true, 0},
		{"definitions hide the others", true, true, {Definition("A"), Definition("B", true)}, "", false, false, false, true, false, true, 2},
		{"the dock drops panel-only lines", true, false, {Definition("A"), Definition("B", true)}, "", true, false, false, true, false, true, 1},
		{"only panel-only lines: the dock keeps the other notes", true, true, {Definition("B", true)}, "", true, true, true, false, false, true, 0},
		{"...and shows nothing when they were all", false, false, {Definition("B", true)}, "", true, false, false, false, false, false, 0},
		{"a step note hides everything else", true, true, {Definition("A")}, "Open Settings.", false, false, false, false, true, true, 0},
		{"no notes", false, false, {}, "", true, false, false, false, false, false, 0},
	};
	// One graph goes through all the cases, so a part left visible by the case before would be
	// caught.
	UNorvaLabEventGraph* Graph = NewGraph(true);
	for (const FCase& Case : Cases)
	{
		FNorvaLabCardNotes& Notes = FGraphTestLog::Get().Notes;
		Notes.WhatHappened = FText::FromString(Case.bWhat ? "The value was applied." : "");
		Notes.Saved = FText::FromString(Case.bSaved ? "Written to NorvaSettings.ini." : "");
		// The notes have to be complete before Record, because the card source copies them out
		// when the graph asks about the record.
		Notes.Definition = Case.Lines;
		// Tests the first character, so an empty string means no step note.
		if (*Case.StepNote)
		{
			StartStepNote(Case.StepNote);
		}
		else if (Guide()->GetActiveChapter())
		{
			// Without this the chapter of the step note case would still be running in the case
			// after it and hide its result.
			Guide()->StopChapter();
		}
		Graph->SetCompact(Case.bCompact);
		Record("OnValueApplied");
		EXPECT_EQ(Shown(Graph->WhatNote), Case.bWhatShown) << Case.Name;
		EXPECT_EQ(Shown(Graph->SavedNote), Case.bSavedShown) << Case.Name;
		EXPECT_EQ(Shown(Graph->DefinitionBox), Case.bDefinitionShown) << Case.Name;
		EXPECT_EQ(Shown(Graph->StepNoteBox), Case.bStepShown) << Case.Name;
		EXPECT_EQ(Shown(Graph->Notes), Case.bNotesShown) << Case.Name;
		// The flag must agree with the visible box.
		EXPECT_EQ(Graph->bHasNotes, Case.bNotesShown) << Case.Name;
		EXPECT_EQ(Graph->DefinitionGrid->Lines.Num(), Case.GridLines) << Case.Name;
		if (Case.bStepShown)
		{
			EXPECT_EQ(TextOf(Graph->StepNoteText), Case.StepNote);
		}
	}

	// The form decides again: the panel screen shows the panel-only line and hides the other notes for it.
	Guide()->StopChapter();
	// Saved is still empty from the last case, so What is the only other note in play here.
	FGraphTestLog::Get().Notes.Definition = {Definition("B", true)};
	FGraphTestLog::Get().Notes.WhatHappened = FText::FromString("The value was applied.");
	Graph->SetCompact(true);
	Record("OnValueApplied");
	ASSERT_TRUE(Shown(Graph->WhatNote));
	// No record is made between the switches from here on, so SetCompact alone has to choose the
	// notes again from what the graph already has.
	Graph->SetCompact(false);
	EXPECT_FALSE(Shown(Graph->WhatNote));
	EXPECT_TRUE(Shown(Graph->DefinitionBox));
	// The Slate grid is dereferenced below, so the test must stop here if it was not built.
	ASSERT_TRUE(Graph->DefinitionGrid->MyGrid);
	EXPECT_EQ(Graph->DefinitionGrid->MyGrid->Lines.Num(), 1) << "the Slate grid has the line";
	EXPECT_FALSE(Graph->DefinitionGrid->MyGrid->Style.bSingleLine) << "content mode on the panel screen";
	Graph->SetCompact(true);
	EXPECT_TRUE(Shown(Graph->WhatNote));
	EXPECT_FALSE(Shown(Graph->DefinitionBox));
	EXPECT_TRUE(Graph->DefinitionGrid->MyGrid->Style.bSingleLine);
}

TEST_F(FEventGraphTest, ConnectorNotesAndSideTakeTheirPlacesPerForm)
{
	// Long enough to need a line break even in the widest case below, where each positive width is
	// expected to produce one.
	FGraphTestLog::Get().Notes.WhatHappened = FText::FromString("The value was applied to the engine and the change was announced to every listener.");
	UNorvaLabEventGraph* Graph = NewGraph(true);
	UNorvaLabDashLine* Connector = Graph->Connector;
	UWidget* SideWidget = Make<USizeBox>();
	// Set while the graph is compact: the dock must keep the widget without showing it, and the
	// panel screen places it later without another SetSide.
	Graph->SetSide(SideWidget);
	Record("OnValueApplied");
	// The dock: notes beside the card behind a 24-unit connector, no side widget, the code on the row.
	EXPECT_TRUE(Shown(Connector));
	EXPECT_FLOAT_EQ(Connector->Length, 24.f);
	// Notes is a single widget that moves between two boxes, so its parent is checked as well as
	// the visibility of the boxes.
	EXPECT_EQ(Graph->Notes->GetParent(), Graph->NotesBeside);
	EXPECT_FALSE(Shown(Graph->NotesUnder));
	EXPECT_FALSE(Shown(Graph->SideBeside));
	EXPECT_FALSE(Shown(Graph->SideUnder));
	EXPECT_TRUE(Shown(Graph->BindText));
	EXPECT_FALSE(Shown(Graph->CodeText));
	EXPECT_EQ(Graph->Card->MaxPins, 2);
	EXPECT_FLOAT_EQ(Graph->Card->Width, 400.f);
	EXPECT_FALSE(Graph->CopyButton->IsFocusable()) << "the dock is not navigated";
	EXPECT_EQ(TextOf(Graph->WhatText), Graph->WhatHappenedNote.ToString()) << "one line, cut by its ellipsis";

	Graph->SetCompact(false);
	EXPECT_EQ(Graph->Card->MaxPins, 0);
	EXPECT_TRUE(Graph->Card->bAllowGrow);
	EXPECT_TRUE(Graph->CopyButton->IsFocusable());
	struct FCase
	{
		uint8 Form;
		float Width;
		bool bNotesBeside, bConnector, bSideBeside;
		float CardWidth;
	};
	// Form 0 puts everything under the card, form 1 moves the notes beside it, and form 2 the side
	// widget too. The card is 440 wide except in form 0, where it takes the 300 given. Width 0
	// means unknown and comes last, right after a known width, so line breaks left over from 1300
	// would show.
	const FCase Cases[] = {
		{0, 300.f, false, false, false, 300.f},
		{1, 900.f, true, true, false, 440.f},
		{2, 1300.f, true, true, true, 440.f},
		{2, 0.f, true, true, true, 440.f},
	};
	for (const FCase& Case : Cases)
	{
		// Called without a new record, so the layout has to rearrange the record that is already
		// shown.
		Graph->SetPanelLayout(Case.Form, Case.Width);
		const FString Name = FString::Printf("form %d, width %g", int32(Case.Form), Case.Width);
		EXPECT_EQ(Graph->Notes->GetParent(), Case.bNotesBeside ? Graph->NotesBeside : Graph->NotesUnder) << *Name;
		EXPECT_EQ(Shown(Graph->NotesBeside), Case.bNotesBeside) << *Name;
		// Exactly one of the two boxes may show; the same holds for the two side boxes below.
		EXPECT_EQ(Shown(Graph->NotesUnder), !Case.bNotesBeside) << *Name;
		EXPECT_EQ(Shown(Connector), Case.bConnector) << *Name;
		// Holds in form 0 as well, where the connector is collapsed.
		EXPECT_FLOAT_EQ(Connector->Length, 16.f);
		EXPECT_EQ(SideWidget->GetParent(), Case.bSideBeside ? Graph->SideBeside : Graph->SideUnder) << *Name;
		EXPECT_EQ(Shown(Graph->SideBeside), Case.bSideBeside) << *Name;
		EXPECT_EQ(Shown(Graph->SideUnder), !Case.bSideBeside) << *Name;
		EXPECT_FLOAT_EQ(Graph->Card->Width, Case.CardWidth) << *Name;
		EXPECT_FALSE(Shown(Graph->BindText));
		EXPECT_TRUE(Shown(Graph->CodeText));
		// A known width breaks the texts into lines; without one they wrap by themselves.
		const bool bBroken = Case.Width > 0.f;
		EXPECT_EQ(TextOf(Graph->WhatText).Contains("\n"), bBroken) << *Name;
		// Broken text and automatic wrapping exclude each other, or lines that are already broken
		// could wrap a second time.
		EXPECT_EQ(Graph->WhatText->AutoWrapText, !bBroken) << *Name;
		EXPECT_EQ(Graph->CodeText->AutoWrapText, !bBroken) << *Name;
	}
	// The last case had width 0, so the text must be the whole line again, without breaks from the
	// cases before.
	EXPECT_EQ(TextOf(Graph->CodeText), Graph->CppLine) << "unbroken without a width";
	Graph->SetPanelLayout(0, 300.f);
	EXPECT_TRUE(TextOf(Graph->CodeText).Contains("\n")) << "the code breaks at its own break points";
	// A break may take the place of a space, as after the comma in "this, &UMyListener", so spaces
	// and line breaks are removed from both sides before comparing.
	EXPECT_EQ(TextOf(Graph->CodeText).Replace("\n", "").Replace(" ", ""), Graph->CppLine.Replace(" ", "")) << "nothing lost but the spaces at the breaks";

	// Without notes the narrow form has nothing under the card; without a side widget no side box shows.
	FGraphTestLog::Get().Notes = FNorvaLabCardNotes();
	// The layout is still form 0 at width 300, where notes and side widget would both go under the
	// card, so both lower boxes have to collapse.
	Graph->SetSide(nullptr);
	EXPECT_EQ(SideWidget->GetParent(), nullptr) << "the old side widget is taken out";
	Record("Uncoded");
	EXPECT_FALSE(Shown(Graph->NotesUnder));
	EXPECT_FALSE(Shown(Graph->SideUnder));
	EXPECT_FALSE(Shown(Graph->SideBeside));
	// Form 2 showed the connector in the loop above; this time only the missing notes can keep it
	// away.
	Graph->SetPanelLayout(2, 1300.f);
	EXPECT_FALSE(Shown(Connector)) << "no notes, no connector";
}

TEST_F(FEventGraphTest, CopyPutsTheLineOnTheClipboardAnnouncesItAndSaysSo)
{
	UNorvaLabEventGraph* Graph = NewGraph(false);
	TArray<int32> PlayerEvents;
	// Collects the player index of every announcement, so the test can check both that none came
	// and that exactly one did.
	Events->OnPlayerEvent.AddLambda([&PlayerEvents](int32 Index) { PlayerEvents.Add(Index); });
	// A known text on the clipboard makes it visible if Copy writes anything when there is no line
	// to copy.
	FPlatformApplicationMisc::ClipboardCopy(TEXT("before"));
	const int32 ToastsBefore = CopiedToasts();

	// A card without a C++ line, then a record without a card: no row, and Copy does nothing.
	for (const char* Member : {"Uncoded", "Unknown"})
	{
		Record(Member);
		EXPECT_TRUE(Shown(Graph->BindBox)) << Member;
		EXPECT_FALSE(Shown(Graph->BindRow)) << Member;
		EXPECT_FALSE(Shown(Graph->CodeText)) << Member;
		// Activated directly although its row is hidden, so the check for an empty line has to be
		// in the handler and not just in the visibility.
		Graph->CopyButton->Activate();
	}
	FString Pasted;
	FPlatformApplicationMisc::ClipboardPaste(Pasted);
	EXPECT_EQ(Pasted, "before");
	EXPECT_TRUE(PlayerEvents.IsEmpty());
	// An unchanged count shows that an empty copy does not claim success.
	EXPECT_EQ(CopiedToasts(), ToastsBefore);

	Record("OnValueApplied");
	ASSERT_TRUE(Shown(Graph->BindRow));
	EXPECT_EQ(TextOf(Graph->BindLabel), "C++");
	Graph->CopyButton->Activate();
	FPlatformApplicationMisc::ClipboardPaste(Pasted);
	// The text is the code string of the product's OnValueApplied card, without any line break the
	// panel may have added for display.
	EXPECT_EQ(Pasted, "Subject->OnValueApplied.AddDynamic(this, &UMyListener::HandleValueApplied);");
	// One entry with index 0: the first player, announced once, with nothing from the two empty
	// copies before.
	EXPECT_EQ(PlayerEvents, TArray<int32>{0}) << "the player's event, for the tour";
	EXPECT_EQ(CopiedToasts(), ToastsBefore + 1);
}
