/*
 * Shows one local player's event as a node card with notes and a C++ line that can be copied.
 * Refresh picks the record, either a pinned one or the latest, and ShowRecord copies what it needs
 * into members, so no record pointer is kept. UpdateNotes then decides which note boxes appear,
 * and the theme pass that follows lays out the compact or panel form and writes the note texts.
 * That order matters, because the layout reads bHasNotes and CppLine. Changes of form, width or
 * side widget also end in a theme refresh.
 */
#include "Panel/NorvaLabEventGraph.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Panels.h"
#include "Components/TextBlock.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "Events/NorvaLabEventSubsystem.h"
#include "Guide/NorvaLabGuideStep.h"
#include "Guide/NorvaLabGuideSubsystem.h"
#include "HAL/PlatformApplicationMisc.h"
#include "NorvaLabTextFitting.h"
#include "Panel/NorvaLabDashLine.h"
#include "Panel/NorvaLabDefinitionGrid.h"
#include "Panel/NorvaLabNodeCard.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

#define LOCTEXT_NAMESPACE "NorvaLabEventGraph"

namespace
{
using ERole = ENorvaSettingsCoreUIColorRole;
using ETextRole = ENorvaSettingsCoreUITextRole;

// SelfHitTestInvisible lets the pointer reach children such as the card and the Copy button while
// the container itself ignores it. Collapsed takes no layout space, so hidden parts leave no hole.
// A null widget is skipped.
void Show(UWidget* Widget, bool bShown)
{
	if (Widget)
	{
		Widget->SetVisibility(bShown ? ESlateVisibility::SelfHitTestInvisible : ESlateVisibility::Collapsed);
	}
}

// Gives null when the widget is null, sits in no panel, or sits in a panel with another slot type,
// so callers test the result before they set padding or size.
template <class TSlot>
TSlot* SlotOf(UWidget* Widget)
{
	return Widget ? Cast<TSlot>(Widget->Slot) : nullptr;
}

/** Puts the child into the box unless it is there already (a move rebuilds its Slate widget). */
void PlaceIn(USizeBox* Box, UWidget* Child)
{
	// A null child leaves the box as it is, which covers a graph without a side widget.
	if (Box && Child && Child->GetParent() != Box)
	{
		Box->SetContent(Child);
	}
}

// Breaks the text by measured width and joins the lines with newlines, so a text block with auto
// wrap off shows exactly these breaks.
FString BreakIntoLines(const FText& Text, float Width, ENorvaLabBreakMode Mode, const FSlateFontInfo& Font)
{
	// The font is captured by value, so the measure function owns what it needs while the text is
	// being wrapped.
	const FNorvaLabMeasure Measure = [Font](const FString& String) { return NorvaLabUI::MeasureStringWidth(String, Font); };
	return NorvaLabUI::JoinLines(NorvaLabUI::WrapTextToLines(Text.ToString(), Width, Mode, Measure), TEXT("\n"));
}
} // namespace

// Following the events --------------------------------------------------------

UNorvaLabEventSubsystem* UNorvaLabEventGraph::GetEvents() const
{
	const ULocalPlayer* Player = GetOwningLocalPlayer();
	// Without an owning player the widget itself serves as the context object. The cast is needed
	// because the two branches of the conditional are otherwise unrelated pointer types.
	return UNorvaLabEventSubsystem::Get(Player ? static_cast<const UObject*>(Player) : this);
}

UNorvaLabGuideSubsystem* UNorvaLabEventGraph::GetGuide() const
{
	const ULocalPlayer* Player = GetOwningLocalPlayer();
	return UNorvaLabGuideSubsystem::Get(Player ? static_cast<const UObject*>(Player) : this);
}

int32 UNorvaLabEventGraph::GetLocalPlayerIndex() const
{
	// A negative index from a player is raised to 0, and a missing player also counts as 0, so the
	// result can be compared with a record's PlayerIndex.
	const ULocalPlayer* Player = GetOwningLocalPlayer();
	return Player ? FMath::Max(0, Player->GetLocalPlayerIndex()) : 0;
}

// Falls back to the game instance when the widget has no owning player. GetLocalPlayerIndex gives
// 0 in that case, so the fallback asks for the first local player. The result can still be null
// without a world or game instance.
ULocalPlayer* UNorvaLabEventGraph::GetLocalPlayer() const
{
	if (ULocalPlayer* Player = GetOwningLocalPlayer())
	{
		return Player;
	}
	const UWorld* World = GetWorld();
	const UGameInstance* GameInstance = World ? World->GetGameInstance() : nullptr;
	return GameInstance ? GameInstance->GetLocalPlayerByIndex(GetLocalPlayerIndex()) : nullptr;
}

void UNorvaLabEventGraph::NativeConstruct()
{
	Super::NativeConstruct();
	if (UNorvaLabEventSubsystem* Events = GetEvents())
	{
		// A widget can be constructed again after it leaves and re-enters the screen. The handle
		// check keeps one subscription per delegate, and NativeDestruct resets the handles so that
		// the next construction binds anew.
		if (!RecordedHandle.IsValid())
		{
			RecordedHandle = Events->OnEventRecorded.AddUObject(this, &UNorvaLabEventGraph::HandleEventRecorded);
		}
		if (!CardsChangedHandle.IsValid())
		{
			// Bound straight to Refresh, not to HandleEventRecorded, so a change in the cards
			// redraws the graph without dropping the pinned record.
			CardsChangedHandle = Events->OnCardsChanged.AddUObject(this, &UNorvaLabEventGraph::Refresh);
		}
	}
	if (UNorvaLabGuideSubsystem* Guide = GetGuide())
	{
		if (!GuideChangedHandle.IsValid())
		{
			GuideChangedHandle = Guide->OnChanged.AddUObject(this, &UNorvaLabEventGraph::Refresh);
		}
	}
	if (Card)
	{
		Card->SetOwningPlayerIndex(OwningPlayerIndex);
	}
	if (CopyButton)
	{
		CopyButton->SetOwningPlayerIndex(OwningPlayerIndex);
		// SetCompact skips the button while it is null, so the compact form's rule that Copy takes
		// no focus is repeated here.
		if (bCompact)
		{
			CopyButton->SetIsFocusable(false);
		}
	}
	// Runs last so that events recorded before this widget was constructed are shown at once,
	// without waiting for the next broadcast.
	Refresh();
}

// The handles are reset even when a subsystem is gone, because a stale valid handle would stop the
// next NativeConstruct from binding.
void UNorvaLabEventGraph::NativeDestruct()
{
	if (UNorvaLabEventSubsystem* Events = GetEvents())
	{
		Events->OnEventRecorded.Remove(RecordedHandle);
		Events->OnCardsChanged.Remove(CardsChangedHandle);
	}
	if (UNorvaLabGuideSubsystem* Guide = GetGuide())
	{
		Guide->OnChanged.Remove(GuideChangedHandle);
	}
	RecordedHandle.Reset();
	CardsChangedHandle.Reset();
	GuideChangedHandle.Reset();
	Super::NativeDestruct();
}

void UNorvaLabEventGraph::HandleEventRecorded(const FNorvaLabEventRecord& Record)
{
	// Events of other players and background events leave both the picture and the pin alone.
	if (Record.PlayerIndex != GetLocalPlayerIndex() || Record.IsBackground())
	{
		return;
	}
	// A new event always replaces a pinned one.
	PinnedSerial = 0;
	Refresh();
}

// Shows the pinned record if it still exists, otherwise the player's latest one. A PinnedSerial of
// 0 means that nothing is pinned.
void UNorvaLabEventGraph::Refresh()
{
	UNorvaLabEventSubsystem* Events = GetEvents();
	if (!Events)
	{
		PinnedSerial = 0;
		ShowRecord(nullptr);
		return;
	}
	const int32 PlayerIndex = GetLocalPlayerIndex();
	if (PinnedSerial != 0)
	{
		const FNorvaLabEventRecord* Pinned =
			Events->GetRecords(PlayerIndex).FindByPredicate([this](const FNorvaLabEventRecord& Record) { return Record.Serial == PinnedSerial; });
		if (Pinned)
		{
			ShowRecord(Pinned);
			return;
		}
		// The pinned record is no longer in the player's list. Clearing the serial lets this and
		// later refreshes follow the latest record.
		PinnedSerial = 0;
	}
	ShowRecord(Events->GetLatestRecord(PlayerIndex));
}

// Passing 0 removes the pin. A serial that is not among this player's records ends the same way,
// since Refresh clears it and shows the latest record.
void UNorvaLabEventGraph::PinRecord(int32 Serial)
{
	PinnedSerial = Serial;
	Refresh();
}

// Showing a record -------------------------------------------------------------

void UNorvaLabEventGraph::ShowRecord(const FNorvaLabEventRecord* Record)
{
	// The empty hint and the card row exclude each other: one is shown exactly when the other is
	// collapsed.
	Show(EmptyText, !Record);
	Show(CardRow, Record != nullptr);
	// The state of the former record is cleared before the early return below. Otherwise the empty
	// form could keep an old C++ line, and CopyCppLine would still copy it.
	CppLine.Reset();
	UNorvaLabEventSubsystem* Events = GetEvents();
	DefinitionLines.Reset();
	StepText = FText();
	if (!Record)
	{
		if (EmptyText)
		{
			// The hint comes from the subsystem; without one the text is blanked so that no older
			// hint stays.
			EmptyText->SetText(Events ? Events->GetEventsHint() : FText());
		}
		Show(BindBox, false);
		// Both notes are emptied before UpdateNotes runs. With StepText and DefinitionLines
		// already reset, it finds nothing to show and collapses the whole notes column.
		WhatHappenedNote = FText();
		SavedNoteText = FText();
		UpdateNotes();
		RefreshTheme();
		return;
	}

	Show(BindBox, true);
	// The catalog may not know this member. The card then builds its title and labels from names,
	// and the C++ line stays empty.
	const FNorvaLabCard* CatalogCard = Events ? Events->FindCard(Record->Owner, Record->Member) : nullptr;
	if (Card)
	{
		Card->SetOwningPlayerIndex(OwningPlayerIndex);
		// The last argument marks the card as active, which shows the accent stripe on its header.
		Card->SetRecord(*Record, CatalogCard, true);
	}
	FNorvaLabCardNotes CardNotes;
	if (Events)
	{
		Events->GetEventNotes(*Record, CardNotes);
	}
	const UNorvaLabGuideSubsystem* Guide = GetGuide();
	const ULocalPlayer* GuidePlayer = Guide ? Guide->GetGuidePlayer() : nullptr;
	const UNorvaLabGuideStep* Step = Guide ? Guide->GetActiveStep() : nullptr;
	// The step's note is taken only when the guide runs for the same local player, so with two
	// players the other one's graph keeps the notes of its own record.
	if (Step && GuidePlayer && GuidePlayer->GetLocalPlayerIndex() == GetLocalPlayerIndex())
	{
		StepText = Step->Note;
	}
	// The two notes are only stored here. The theme pass writes them to their widgets, because
	// their line breaks depend on the form, the font and the width.
	WhatHappenedNote = CardNotes.WhatHappened;
	SavedNoteText = CardNotes.Saved;
	// A step note stands alone: the record's definitions only count without one.
	if (StepText.IsEmpty())
	{
		DefinitionLines = CardNotes.Definition;
	}
	if (StepNoteText)
	{
		StepNoteText->SetText(StepText);
	}
	// Has to come before RefreshTheme, whose layout reads bHasNotes to show the connector and the
	// notes box.
	UpdateNotes();
	CppLine = CatalogCard ? CatalogCard->CppLine : FString();
	if (BindText)
	{
		BindText->SetText(FText::FromString(CppLine));
	}
	// CppLine must be final by now, since the theme pass decides from it whether the code text and
	// the Copy row appear.
	RefreshTheme();
}

// Picks one kind of note by rank: a step note first, then definitions, then the two plain notes.
// For example, with no step note, two shown definition lines and a filled WhatHappenedNote, only
// the definition box appears.
void UNorvaLabEventGraph::UpdateNotes()
{
	// Has to run first, because it fills ShownDefinitionLines, which the choice below counts.
	UpdateDefinitionGrid();
	// Decided on the lines this form keeps: the dock drops panel-only lines, and must not then hide the other notes for an empty box.
	const bool bDefinitions = StepText.IsEmpty() && ShownDefinitionLines.Num() > 0;
	Show(WhatNote, StepText.IsEmpty() && !bDefinitions && !WhatHappenedNote.IsEmpty());
	Show(SavedNote, StepText.IsEmpty() && !bDefinitions && !SavedNoteText.IsEmpty());
	Show(DefinitionBox, bDefinitions);
	Show(StepNoteBox, !StepText.IsEmpty());
	// True exactly when at least one of the four boxes above is shown. The layout also uses it for
	// the connector and for the box under the card.
	bHasNotes = !StepText.IsEmpty() || !WhatHappenedNote.IsEmpty() || !SavedNoteText.IsEmpty() || bDefinitions;
	Show(Notes, bHasNotes);
}

// Filters DefinitionLines into ShownDefinitionLines. The full list is kept, so leaving the compact
// form can bring the panel-only lines back without fetching the notes again.
void UNorvaLabEventGraph::UpdateDefinitionGrid()
{
	ShownDefinitionLines.Reset();
	for (const FNorvaLabNoteLine& Line : DefinitionLines)
	{
		if (!bCompact || !Line.bPanelScreenOnly)
		{
			ShownDefinitionLines.Add(Line);
		}
	}
	if (DefinitionGrid)
	{
		// MyGrid can still be null, so the lines are stored on the widget as well as handed to the
		// live grid.
		DefinitionGrid->Lines = ShownDefinitionLines;
		if (DefinitionGrid->MyGrid)
		{
			DefinitionGrid->MyGrid->SetLines(ShownDefinitionLines);
		}
	}
}

// Forms --------------------------------------------------------------------------

void UNorvaLabEventGraph::SetCompact(bool bInCompact)
{
	// The compact form caps the card at two pin rows, while 0 means no cap. The widths are
	// unscaled, because the card multiplies them by the density itself.
	bCompact = bInCompact;
	if (Card)
	{
		Card->SetMaxPins(bCompact ? 2 : 0);
		Card->SetWidth(bCompact ? 400.f : 440.f);
		Card->SetAllowGrow(!bCompact);
		Card->SetIsFocusable(!bCompact);
	}
	if (CopyButton)
	{
		CopyButton->SetIsFocusable(!bCompact);
	}
	// The form decides which definition lines survive, so the notes are chosen again before the
	// layout runs.
	UpdateNotes();
	RefreshTheme();
}

// InForm 0 puts the notes and the side widget under the card. Form 2 puts both beside it, and any
// other value keeps the notes beside and the side widget under. A width of 0 stands for "not
// known", which makes the texts wrap by themselves; negative widths are stored as 0.
void UNorvaLabEventGraph::SetPanelLayout(uint8 InForm, float InWidth)
{
	// Leaves early when neither form nor width changed, which spares a full theme pass and new
	// line breaks.
	if (InForm == PanelForm && FMath::Abs(InWidth - ContentWidth) <= 1e-8f)
	{
		return;
	}
	PanelForm = InForm;
	ContentWidth = FMath::Max(InWidth, 0.f);
	RefreshTheme();
}

// Swaps the widget shown next to or under the card; null takes it away. The new one is not placed
// here but by ApplyPanelLayout, which knows the form.
void UNorvaLabEventGraph::SetSide(UWidget* InSide)
{
	if (InSide == Side)
	{
		return;
	}
	// The old widget is removed only while it still sits in one of this graph's boxes. If it has
	// been moved to another parent meanwhile, it is left there.
	if (Side && (Side->GetParent() == SideBeside || Side->GetParent() == SideUnder))
	{
		Side->RemoveFromParent();
	}
	Side = InSide;
	RefreshTheme();
}

// Copy -----------------------------------------------------------------------------

void UNorvaLabEventGraph::CopyCppLine()
{
	// An empty line would wipe the clipboard's content and still report a copy.
	if (CppLine.IsEmpty())
	{
		return;
	}
	FPlatformApplicationMisc::ClipboardCopy(*CppLine);
	if (UNorvaLabEventSubsystem* Events = GetEvents())
	{
		Events->BroadcastPlayerEvent(GetLocalPlayerIndex());
	}
	// GetLocalPlayer is used here for its fallback, so a graph without an owning player can still
	// report to the first local player.
	if (UNorvaSettingsCoreUIStackSubsystem* Stack = UNorvaSettingsCoreUIStackSubsystem::Get(GetLocalPlayer()))
	{
		FNorvaSettingsCoreUIToastOptions Options;
		Options.Message = LOCTEXT("Copied", "Copied.");
		Options.Kind = ENorvaSettingsCoreUIToastKind::Success;
		Stack->ShowToast(Options);
	}
}

// Widget tree ------------------------------------------------------------------------

UBorder* UNorvaLabEventGraph::AddNoteBox(const FText& LabelText, UNorvaSettingsCoreUIText*& OutLabel, UNorvaSettingsCoreUIText*& OutBody)
{
	using namespace NorvaSettingsCoreUI;
	// The first call is recognised by the empty NoteLines and gets the What names; the next call
	// gets the Saved names. BuildDefaultWidgetTree must therefore create the What box first.
	const bool bWhat = NoteLines.Num() == 0;
	UBorder* Box = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(bWhat ? "WhatNote" : "SavedNote"));
	AddToVerticalBox(Notes, Box, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	UVerticalBox* Lines = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
	Box->SetContent(Lines);
	OutLabel = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass(), FName(bWhat ? "WhatLabel" : "SavedLabel"));
	OutLabel->SetRoles(ETextRole::Caption, ERole::TextMuted);
	OutLabel->SetText(LabelText);
	OutBody = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass(), FName(bWhat ? "WhatText" : "SavedText"));
	OutBody->SetRoles(ETextRole::Caption, ERole::Text);
	// Label and body each get a size box, so the compact form can fix the height of each line.
	// NoteLines ends up as label, text, label, text, and ApplyTheme relies on that order to tell
	// them apart by index.
	for (UNorvaSettingsCoreUIText* Text : {OutLabel, OutBody})
	{
		USizeBox* Line = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
		Line->SetContent(Text);
		AddToVerticalBox(Lines, Line, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
		NoteLines.Add(Line);
	}
	return Box;
}

// Builds one tree for both forms, with places for notes, side widget and code both beside and
// below the card. Switching forms then only moves or collapses widgets.
void UNorvaLabEventGraph::BuildDefaultWidgetTree()
{
	using namespace NorvaSettingsCoreUI;
	UVerticalBox* Column = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("Column"));
	WidgetTree->RootWidget = Column;

	EmptyText = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass(), FName("EmptyText"));
	EmptyText->SetRoles(ETextRole::Caption, ERole::TextMuted);
	EmptyText->SetAutoWrapText(true);
	AddToVerticalBox(Column, EmptyText, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);

	CardRow = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName("CardRow"));
	// Cuts off what the card, connector, notes and side widget need beyond the row's width, so it
	// cannot paint over neighbouring content.
	CardRow->SetClipping(EWidgetClipping::ClipToBounds);
	AddToVerticalBox(Column, CardRow, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	Card = WidgetTree->ConstructWidget<UNorvaLabNodeCard>(UNorvaLabNodeCard::StaticClass(), FName("Card"));
	AddToHorizontalBox(CardRow, Card, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Top);
	Connector = WidgetTree->ConstructWidget<UNorvaLabDashLine>(UNorvaLabDashLine::StaticClass(), FName("Connector"));
	AddToHorizontalBox(CardRow, Connector, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Top);
	NotesBeside = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("NotesBeside"));
	AddToHorizontalBox(CardRow, NotesBeside, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Top);
	// There is a single Notes column. It starts beside the card, and the narrow form moves it into
	// NotesUnder.
	Notes = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("Notes"));
	NotesBeside->SetContent(Notes);
	SideBeside = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("SideBeside"));
	AddToHorizontalBox(CardRow, SideBeside, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Top);

	NotesUnder = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("NotesUnder"));
	AddToVerticalBox(Column, NotesUnder, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);

	WhatNote = AddNoteBox(LOCTEXT("WhatLabel", "What the engine did"), WhatLabel, WhatText);
	SavedNote = AddNoteBox(LOCTEXT("SavedLabel", "Saved"), SavedLabel, SavedText);
	DefinitionBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("DefinitionBox"));
	AddToVerticalBox(Notes, DefinitionBox, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	DefinitionNote = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName("DefinitionNote"));
	DefinitionBox->SetContent(DefinitionNote);
	DefinitionGrid = WidgetTree->ConstructWidget<UNorvaLabDefinitionGrid>(UNorvaLabDefinitionGrid::StaticClass(), FName("DefinitionGrid"));
	DefinitionNote->SetContent(DefinitionGrid);
	StepNoteBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("StepNoteBox"));
	AddToVerticalBox(Notes, StepNoteBox, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	StepNote = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName("StepNote"));
	StepNoteBox->SetContent(StepNote);
	StepNoteText = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass(), FName("StepNoteText"));
	StepNoteText->SetRoles(ETextRole::Caption, ERole::Text);
	StepNoteText->SetAutoWrapText(true);
	StepNote->SetContent(StepNoteText);
	// These start collapsed. UpdateNotes and the layout functions show them once there is content
	// and the form is known.
	for (UWidget* Hidden : TArray<UWidget*>{DefinitionBox, StepNoteBox, NotesUnder, SideBeside})
	{
		Show(Hidden, false);
	}

	BindBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("BindBox"));
	AddToVerticalBox(Column, BindBox, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	BindRow = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName("BindRow"));
	BindBox->SetContent(BindRow);
	BindLabel = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass(), FName("BindLabel"));
	BindLabel->SetRoles(ETextRole::Caption, ERole::TextMuted);
	BindLabel->SetText(LOCTEXT("Cpp", "C++"));
	AddToHorizontalBox(BindRow, BindLabel, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);
	BindText = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName("BindText"));
	// BindText is the compact form's single line, so an overlong C++ line ends in an ellipsis.
	// Copying still takes the full text from CppLine.
	BindText->SetTextOverflowPolicy(ETextOverflowPolicy::Ellipsis);
	BindText->SetClipping(EWidgetClipping::ClipToBounds);
	AddToHorizontalBox(BindRow, BindText, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Center);
	CopyButton = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIButton>(UNorvaSettingsCoreUIButton::StaticClass(), FName("CopyButton"));
	CopyButton->SetVariant(ENorvaSettingsCoreUIButtonVariant::Quiet);
	CopyButton->SetLabel(LOCTEXT("Copy", "Copy"));
	CopyButton->OnClickedNative.AddUObject(this, &UNorvaLabEventGraph::CopyCppLine);
	AddToHorizontalBox(BindRow, CopyButton, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Right, VAlign_Center);

	// The panel form shows the code here, broken over several lines, and hides BindText.
	CodeText = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName("CodeText"));
	Show(CodeText, false);
	AddToVerticalBox(Column, CodeText, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	SideUnder = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("SideUnder"));
	Show(SideUnder, false);
	AddToVerticalBox(Column, SideUnder, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Top);

	// Nothing to show until the first refresh.
	Show(CardRow, false);
	Show(BindBox, false);
	Show(Notes, false);
}

// Theme --------------------------------------------------------------------------------

void UNorvaLabEventGraph::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	using namespace NorvaSettingsCoreUI;
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
	const float Hairline = View.bHighContrast ? 2.f : View.GetShape().HairlineWidth;
	for (UBorder* Note : {WhatNote, SavedNote, DefinitionNote, StepNote})
	{
		StyleBorder(Note, View, ENorvaSettingsCoreUIRadius::Small, View.GetColor(ERole::Surface), View.GetColor(ERole::Outline), Hairline);
		if (Note)
		{
			// In the compact form the definition box is 120 units high. Padding of 12 at top and
			// bottom leaves 96, which is four of the 24-unit rows set below.
			const float PadY = Note == DefinitionNote && bCompact ? 12.f : 8.f;
			Note->SetPadding(FMargin(12.f * D, PadY * D));
		}
	}
	const FSlateFontInfo Mono = NorvaLabUI::MakeMonoFont(View, ETextRole::Caption);
	for (UTextBlock* Code : {BindText, CodeText})
	{
		if (Code)
		{
			Code->SetFont(Mono);
			Code->SetColorAndOpacity(View.GetColor(ERole::Text));
		}
	}
	const FSlateFontInfo Caption = View.GetFont(ETextRole::Caption);
	if (DefinitionGrid)
	{
		FNorvaLabDefinitionGridStyle& Style = DefinitionGrid->Style;
		Style.LabelFont = Caption;
		Style.ValueFont = Caption;
		Style.MonoFont = Mono;
		Style.LabelColor = View.GetColor(ERole::TextMuted);
		Style.ValueColor = View.GetColor(ERole::Text);
		Style.LineHeight = View.GetTextStyle(ETextRole::Caption).LineHeight;
		Style.RowHeight = 24.f * D;
		Style.LabelGap = Sizes.Space3 * D;
		Style.ColumnGap = Sizes.Space5 * D;
		Style.StackGap = Sizes.Space2 * D;
		Style.MinValueWidth = 120.f * D;
		Style.MaxColumns = 3;
		// The compact box has a fixed height, so values there stay on one line.
		Style.bSingleLine = bCompact;
		// The live grid holds its own copy of the style, so it needs the new one as well as the
		// call that applies it.
		if (DefinitionGrid->MyGrid)
		{
			DefinitionGrid->MyGrid->Style = Style;
			DefinitionGrid->MyGrid->ApplyStyle();
		}
	}
	// The sizing below needs the widgets of the default tree and uses many of them without a null
	// check, so it is skipped when that tree was not built.
	if (bTreeBuilt && CardRow)
	{
		if (UHorizontalBoxSlot* ConnectorSlot = SlotOf<UHorizontalBoxSlot>(Connector))
		{
			// The card's header is 52 units high and its exec row 12, so 58 is the middle of the
			// exec row when the rows have no padding above them.
			ConnectorSlot->SetPadding(FMargin(0.f, 58.f * D, 0.f, 0.f));
		}
		if (UVerticalBoxSlot* SavedSlot = SlotOf<UVerticalBoxSlot>(SavedNote))
		{
			SavedSlot->SetPadding(FMargin(0.f, 8.f * D, 0.f, 0.f));
		}
		if (UHorizontalBoxSlot* BindTextSlot = SlotOf<UHorizontalBoxSlot>(BindText))
		{
			BindTextSlot->SetPadding(FMargin(Sizes.Space3 * D, 0.f));
		}
		BindBox->SetHeightOverride((bCompact ? 36.f : 40.f) * D);
		const EWidgetClipping NoteClipping = bCompact ? EWidgetClipping::ClipToBounds : EWidgetClipping::Inherit;
		WhatNote->SetClipping(NoteClipping);
		SavedNote->SetClipping(NoteClipping);
		// The caption font's line is taller than the 20 units a compact note line gets: cut the excess off the outer edges.
		const float Excess = FMath::Max(GetLineHeight(Caption, 1.f) - 20.f * D, 0.f);
		for (int32 Index = 0; Index < NoteLines.Num(); ++Index)
		{
			USizeBox* Line = NoteLines[Index];
			if (bCompact)
			{
				Line->SetHeightOverride(20.f * D);
			}
			else
			{
				Line->ClearHeightOverride();
			}
			// The padding goes on the text's slot inside the size box, so the box keeps its 20
			// units while the text shifts.
			if (USizeBoxSlot* LineSlot = Cast<USizeBoxSlot>(Line->GetContentSlot()))
			{
				const bool bLabel = Index % 2 == 0;
				// With a line height of 24 at density 1 the excess is 4. A label gets -4 at the
				// top and a text -4 at the bottom, so the two stay close together. The panel form
				// has no fixed line height and needs no shift.
				LineSlot->SetPadding(!bCompact ? FMargin(0.f) : bLabel ? FMargin(0.f, -Excess, 0.f, 0.f) : FMargin(0.f, 0.f, 0.f, -Excess));
			}
		}
		for (UNorvaSettingsCoreUIText* Body : {WhatText, SavedText})
		{
			Body->SetTextOverflowPolicy(bCompact ? ETextOverflowPolicy::Ellipsis : ETextOverflowPolicy::Clip);
			Body->SetClipping(bCompact ? EWidgetClipping::ClipToBounds : EWidgetClipping::Inherit);
		}
		for (USizeBox* Box : {DefinitionBox, StepNoteBox})
		{
			// Both boxes get the same height in the compact form, so moving between a step note
			// and definitions does not make the graph jump.
			if (bCompact)
			{
				Box->SetHeightOverride(120.f * D);
			}
			else
			{
				Box->ClearHeightOverride();
			}
			Box->SetClipping(bCompact ? EWidgetClipping::ClipToBounds : EWidgetClipping::Inherit);
		}

		// This branch and ApplyPanelLayout set the same properties in opposite ways. What one of
		// them changes, the other has to set back, because a graph can switch forms at runtime.
		if (bCompact)
		{
			PlaceIn(NotesBeside, Notes);
			Show(NotesBeside, true);
			Show(NotesUnder, false);
			Show(SideBeside, false);
			Show(SideUnder, false);
			Connector->Length = 24.f;
			Connector->RefreshCanvas();
			Show(Connector, bHasNotes);
			WhatText->SetAutoWrapText(false);
			WhatText->SetText(WhatHappenedNote);
			SavedText->SetAutoWrapText(false);
			SavedText->SetText(SavedNoteText);
			Show(BindText, true);
			Show(CodeText, false);
			if (UHorizontalBoxSlot* LabelSlot = SlotOf<UHorizontalBoxSlot>(BindLabel))
			{
				// The label shrinks to its text here, so that BindText, which fills the row, gets
				// the remaining width.
				LabelSlot->SetSize(FSlateChildSize(ESlateSizeRule::Automatic));
			}
			if (UVerticalBoxSlot* BindSlot = SlotOf<UVerticalBoxSlot>(BindBox))
			{
				BindSlot->SetPadding(FMargin(0.f, Sizes.Space2 * D, 0.f, 0.f));
			}
		}
		else
		{
			ApplyPanelLayout(View);
		}
	}
	// Only the row is hidden. BindBox around it keeps its fixed height, so an event without a C++
	// line takes as much room as one with it.
	Show(BindRow, !CppLine.IsEmpty());
}

void UNorvaLabEventGraph::ApplyPanelLayout(const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = View.DensityScale;
	const float W = ContentWidth;
	const uint8 F = PanelForm;
	const bool bNarrow = F == 0;
	const bool bWide = F == 2;

	// The card takes 440 scaled units, or the whole content width if that is smaller. At density
	// 1.5 the limit is 660: a width of 600 gives a 600 card, which is passed on as 400 unscaled.
	const float CardWidth = W > 0.f && W < 440.f * D ? W : 440.f * D;
	// The card multiplies its width by the density again, so the density is divided out first. The
	// lower bound of 0.1 avoids a division by zero.
	const float Unscaled = FMath::Max(CardWidth / FMath::Max(D, 0.1f), 0.f);
	if (Card && FMath::Abs(Card->Width - Unscaled) > 1e-8f)
	{
		Card->SetWidth(Unscaled);
	}

	PlaceIn(bNarrow ? NotesUnder : NotesBeside, Notes);
	Show(bNarrow ? NotesBeside : NotesUnder, false);
	// Beside the card the box stays visible even without notes, because its Fill slot holds the
	// room between the card and the side widget. Under the card it appears only with notes, so its
	// top padding leaves no gap.
	Show(bNarrow ? NotesUnder : NotesBeside, !bNarrow || bHasNotes);
	if (UVerticalBoxSlot* UnderSlot = SlotOf<UVerticalBoxSlot>(NotesUnder))
	{
		UnderSlot->SetPadding(FMargin(0.f, 16.f * D, 0.f, 0.f));
	}
	Connector->Length = 16.f;
	Connector->RefreshCanvas();
	Show(Connector, bHasNotes && !bNarrow);

	// The side widget moves between the two boxes when the form changes. Without one PlaceIn does
	// nothing, and the two lines below collapse both boxes.
	PlaceIn(bWide ? SideBeside : SideUnder, Side);
	Show(SideBeside, bWide && Side);
	Show(SideUnder, !bWide && Side);
	if (UHorizontalBoxSlot* BesideSlot = SlotOf<UHorizontalBoxSlot>(SideBeside))
	{
		BesideSlot->SetPadding(FMargin(16.f * D, 0.f, 0.f, 0.f));
	}
	for (UWidget* Below : TArray<UWidget*>{SideUnder, BindBox})
	{
		if (UVerticalBoxSlot* BelowSlot = SlotOf<UVerticalBoxSlot>(Below))
		{
			BelowSlot->SetPadding(FMargin(0.f, 16.f * D, 0.f, 0.f));
		}
	}

	// The code moves to its own lines under the row; the label fills the row so Copy sits at its end.
	Show(BindText, false);
	if (UHorizontalBoxSlot* LabelSlot = SlotOf<UHorizontalBoxSlot>(BindLabel))
	{
		LabelSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill));
	}
	Show(CodeText, !CppLine.IsEmpty());
	// Automatic wrapping is the fallback for an unknown width. With a known width the breaks are
	// computed below.
	CodeText->SetAutoWrapText(W <= 0.f);

	if (W > 0.f)
	{
		// Example at density 1 and width 1200 in the wide form with a side widget: 300 + 16 makes
		// 316, and 1200 - 440 - 16 - 316 - 24 - 2 leaves 402 for the notes. The 24 is the note
		// border's left and right padding of 12 each.
		const float SideWidth = bWide && Side ? 300.f * D + 16.f * D : 0.f;
		const float NoteWidth = (bNarrow ? W : W - CardWidth - 16.f * D - SideWidth) - 24.f * D - 2.f;
		const FSlateFontInfo Caption = View.GetFont(ENorvaSettingsCoreUITextRole::Caption);
		WhatText->SetAutoWrapText(false);
		WhatText->SetText(FText::FromString(BreakIntoLines(WhatHappenedNote, NoteWidth, ENorvaLabBreakMode::Prose, Caption)));
		SavedText->SetAutoWrapText(false);
		SavedText->SetText(FText::FromString(BreakIntoLines(SavedNoteText, NoteWidth, ENorvaLabBreakMode::Prose, Caption)));
		// The code line stands under the row and outside the note borders, so it gets the full
		// width less 2. It is measured in the mono font it is drawn with.
		CodeText->SetText(FText::FromString(BreakIntoLines(FText::FromString(CppLine), W - 2.f, ENorvaLabBreakMode::Code,
			NorvaLabUI::MakeMonoFont(View, ENorvaSettingsCoreUITextRole::Caption))));
	}
	else
	{
		WhatText->SetAutoWrapText(true);
		WhatText->SetText(WhatHappenedNote);
		SavedText->SetAutoWrapText(true);
		SavedText->SetText(SavedNoteText);
		CodeText->SetText(FText::FromString(CppLine));
	}
}

#undef LOCTEXT_NAMESPACE
