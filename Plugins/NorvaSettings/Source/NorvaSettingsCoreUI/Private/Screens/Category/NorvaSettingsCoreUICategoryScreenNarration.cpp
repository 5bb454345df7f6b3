// What the category screen says aloud: the screen, categories, rows with
// their section heading once per section, a row's value after the player
// stops stepping it, notices, and the key hints once per input device.

#include "Screens/Category/NorvaSettingsCoreUICategoryScreen.h"

#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Narration/NorvaSettingsCoreUINarrationPhrases.h"
#include "Narration/NorvaSettingsCoreUINarrationSubsystem.h"
#include "Navigation/NorvaSettingsCoreUICategoryNav.h"
#include "NorvaSettingsCoreKeyNames.h"
#include "NorvaSettingsCoreUITweens.h"
#include "Widgets/NorvaSettingsCoreUIRow.h"

// Narration is built in two steps: the describing methods copy screen state into a narration item,
// and Phrases composes that item into a line which Speak hands to the narration subsystem. The
// main line goes out as Interrupt and hints follow as Queue, so the main line has to be sent
// first. LastSpokenHeading and bHintsSpoken carry state between calls: NarrateScreen stores the
// first and clears the second, and NarrateRow then uses both to leave out what was already said.
#define LOCTEXT_NAMESPACE "NorvaSettingsCoreUICategoryScreen"

namespace Phrases = NorvaSettingsCoreUINarrationPhrases;

void UNorvaSettingsCoreUICategoryScreen::Speak(const FText& Text, ENorvaSettingsCoreUINarrationClass Class)
{
	if (!Text.IsEmpty())
	{
		UNorvaSettingsCoreUINarrationSubsystem::SpeakForWidget(this, Text, Class);
	}
}

bool UNorvaSettingsCoreUICategoryScreen::IsNarrating() const { return UNorvaSettingsCoreUINarrationSubsystem::IsNarratingFor(this); }

bool UNorvaSettingsCoreUICategoryScreen::IsBrief() const { return UNorvaSettingsCoreUINarrationSubsystem::IsBriefFor(this); }

void UNorvaSettingsCoreUICategoryScreen::SpeakNotice(const FText& Text)
{
	if (IsNarrating())
	{
		Speak(Phrases::Sentence(Text), ENorvaSettingsCoreUINarrationClass::Notice);
	}
}

// Indexes Categories without a check, so callers validate Index first. Positions count from 1:
// index 0 of 4 categories becomes position 1 of 4.
void UNorvaSettingsCoreUICategoryScreen::FillCategoryItem(int32 Index, FNorvaSettingsCoreUINarrationItem& OutItem) const
{
	OutItem.Name = Categories[Index].Name;
	OutItem.Role = ENorvaSettingsCoreUINarrationRole::Tab;
	OutItem.PositionIndex = Index + 1;
	OutItem.PositionCount = Categories.Num();
	OutItem.ChangeCount = Categories[Index].PendingCount;
}

FText UNorvaSettingsCoreUICategoryScreen::DescribeCategoryAt(int32 Index) const
{
	// A bad index gives empty text, which Speak drops, so callers need no check of their own.
	if (!Categories.IsValidIndex(Index))
	{
		return FText::GetEmpty();
	}
	FNorvaSettingsCoreUINarrationItem Item;
	FillCategoryItem(Index, Item);
	return Phrases::ComposeLine(Item, IsBrief());
}

void UNorvaSettingsCoreUICategoryScreen::DescribeRow(const UNorvaSettingsCoreUIRow* Row, FNorvaSettingsCoreUINarrationItem& OutItem) const
{
	if (!Row)
	{
		return;
	}
	Row->DescribeForNarration(OutItem);
	const TArray<UNorvaSettingsCoreUIRow*> Targets = GetTargetRows();
	// The position counts only target rows, while the heading search below runs over ListRows,
	// which also holds the headings. A row that is not a target keeps whatever position
	// DescribeForNarration left in the item.
	const int32 Place = Targets.Find(const_cast<UNorvaSettingsCoreUIRow*>(Row));
	if (Place != INDEX_NONE)
	{
		OutItem.PositionIndex = Place + 1;
		OutItem.PositionCount = Targets.Num();
	}
	const int32 At = ListRows.Find(const_cast<UNorvaSettingsCoreUIRow*>(Row));
	// Walks up from the row just above and takes the nearest shown heading, passing over hidden
	// ones. With headings at 0 and 2, the row at 3 gets the heading at 2. A row not in the list
	// has At = -1, so the loop starts at -2 and never runs.
	for (int32 Index = At - 1; Index >= 0; --Index)
	{
		const UNorvaSettingsCoreUIRow* Above = ListRows[Index];
		if (IsRowShown(Above) && Above->GetNarrationRole() == ENorvaSettingsCoreUINarrationRole::Heading)
		{
			OutItem.Heading = Above->GetRowName();
			break;
		}
	}
}

// Returns false, with OutItem untouched, when neither a valid category nor a live row has focus.
// NarrateScreen then leaves the focus line out, and NarrateFocusFull falls back to the screen
// title.
bool UNorvaSettingsCoreUICategoryScreen::DescribeFocus(FNorvaSettingsCoreUINarrationItem& OutItem) const
{
	if (bAtCategories)
	{
		if (!Categories.IsValidIndex(SelectedCategory))
		{
			return false;
		}
		FillCategoryItem(SelectedCategory, OutItem);
		return true;
	}
	if (!FocusedRow.IsValid())
	{
		return false;
	}
	DescribeRow(FocusedRow.Get(), OutItem);
	return true;
}

void UNorvaSettingsCoreUICategoryScreen::NarrateScreen()
{
	if (!IsNarrating())
	{
		return;
	}
	TArray<FText> Lines = {ScreenTitle};
	// With focus on the categories, DescribeFocus already yields the selected category; adding it
	// here as well would say it twice.
	if (!bAtCategories)
	{
		Lines.Add(DescribeCategoryAt(SelectedCategory));
	}
	FNorvaSettingsCoreUINarrationItem Item;
	if (DescribeFocus(Item))
	{
		Lines.Add(Phrases::ComposeLine(Item, IsBrief()));
		LastSpokenHeading = Item.Heading;
	}
	FText Text = Phrases::JoinSentences(Lines);
	const ULocalPlayer* Player = GetOwningLocalPlayer();
	const UGameInstance* Game = Player ? Player->GetGameInstance() : nullptr;
	// With several local players, the line starts with whose screen it is, counted from 1: the
	// player at index 1 is announced as 2.
	if (Game && Game->GetNumLocalPlayers() > 1)
	{
		const int32 Index = Game->GetLocalPlayers().Find(const_cast<ULocalPlayer*>(Player));
		if (Index != INDEX_NONE)
		{
			Text = Phrases::JoinSentences({Phrases::PlayerPrefix(Index + 1), Text});
		}
	}
	Speak(Text, ENorvaSettingsCoreUINarrationClass::Interrupt);
	// Must be cleared before the call below, which returns at once while the flag is set.
	bHintsSpoken = false;
	SpeakHintsOnce();
}

// Gives the full line even in brief mode, and calls BuildSpokenHints directly so that hints are
// heard again although SpeakHintsOnce has already run. Neither bHintsSpoken nor LastSpokenHeading
// changes.
void UNorvaSettingsCoreUICategoryScreen::NarrateFocusFull()
{
	if (!IsNarrating())
	{
		return;
	}
	FNorvaSettingsCoreUINarrationItem Item;
	if (!DescribeFocus(Item))
	{
		Speak(ScreenTitle, ENorvaSettingsCoreUINarrationClass::Interrupt);
		return;
	}
	Speak(Phrases::ComposeLine(Item, false), ENorvaSettingsCoreUINarrationClass::Interrupt);
	for (const FText& Hint : Item.Hints)
	{
		Speak(Phrases::Sentence(Hint), ENorvaSettingsCoreUINarrationClass::Queue);
	}
	TArray<FText> Hints;
	BuildSpokenHints(Hints);
	for (const FText& Hint : Hints)
	{
		Speak(Hint, ENorvaSettingsCoreUINarrationClass::Queue);
	}
}

void UNorvaSettingsCoreUICategoryScreen::NarrateCategory(bool bWithRow)
{
	if (!IsNarrating())
	{
		return;
	}
	TArray<FText> Lines = {DescribeCategoryAt(SelectedCategory)};
	if (bWithRow && !bAtCategories && FocusedRow.IsValid())
	{
		FNorvaSettingsCoreUINarrationItem Item;
		DescribeRow(FocusedRow.Get(), Item);
		// The heading is spoken here in full, so it is remembered and the next NarrateRow in the
		// same section leaves it out.
		LastSpokenHeading = Item.Heading;
		Lines.Add(Phrases::ComposeLine(Item, IsBrief()));
	}
	Speak(Phrases::JoinSentences(Lines), ENorvaSettingsCoreUINarrationClass::Interrupt);
}

void UNorvaSettingsCoreUICategoryScreen::NarrateRow(UNorvaSettingsCoreUIRow* Row)
{
	if (!Row || !IsNarrating())
	{
		return;
	}
	FNorvaSettingsCoreUINarrationItem Item;
	DescribeRow(Row, Item);
	// A row without a heading stores the empty text, so going from a section to such a row and
	// back speaks the section's heading again.
	if (Item.Heading.EqualTo(LastSpokenHeading))
	{
		// The same section as the last row: its heading is not repeated.
		Item.Heading = FText::GetEmpty();
	}
	else
	{
		LastSpokenHeading = Item.Heading;
	}
	const bool bBrief = IsBrief();
	Speak(Phrases::ComposeLine(Item, bBrief), ENorvaSettingsCoreUINarrationClass::Interrupt);
	if (!bBrief)
	{
		for (const FText& Hint : Item.Hints)
		{
			Speak(Phrases::Sentence(Hint), ENorvaSettingsCoreUINarrationClass::Queue);
		}
	}
	SpeakHintsOnce();
}

void UNorvaSettingsCoreUICategoryScreen::NarrateValueAfterRest(UNorvaSettingsCoreUIRow* Row)
{
	// The callback runs later, when the screen or the row may already be gone; weak pointers let
	// it notice that.
	TWeakObjectPtr<UNorvaSettingsCoreUICategoryScreen> Weak(this);
	TWeakObjectPtr<UNorvaSettingsCoreUIRow> WeakRow(Row);
	// A player stepping a value quickly hears only where it stopped.
	FNorvaSettingsCoreUITweens::Tween(this, FName("NarrationValueRest"), 0.25f,
		[Weak, WeakRow]
		{
			UNorvaSettingsCoreUICategoryScreen* Screen = Weak.Get();
			UNorvaSettingsCoreUIRow* Changed = WeakRow.Get();
			// Checked when the callback runs, because the row can be hidden or narration switched
			// off during the wait. The value is read then too, so it is the latest one.
			if (!Screen || !Changed || !Changed->IsRowVisible() || !Screen->IsNarrating())
			{
				return;
			}
			const FText Value = Changed->GetSpokenValue();
			if (!Value.IsEmpty())
			{
				Screen->Speak(Phrases::Sentence(Value), ENorvaSettingsCoreUINarrationClass::Interrupt);
			}
		});
}

void UNorvaSettingsCoreUICategoryScreen::SpeakCategoryItem(int32 Index)
{
	if (IsNarrating())
	{
		Speak(DescribeCategoryAt(Index), ENorvaSettingsCoreUINarrationClass::Interrupt);
		SpeakHintsOnce();
	}
}

void UNorvaSettingsCoreUICategoryScreen::SpeakHintsOnce()
{
	// Brief mode returns before the flag is set, so the hints are still due if brief mode is
	// turned off later.
	if (bHintsSpoken || !IsNarrating() || IsBrief())
	{
		return;
	}
	bHintsSpoken = true;
	ListenedInputMethod = GetInputMethod();
	ListenedGamepadFamily = GetGamepadFamily();
	TArray<FText> Hints;
	BuildSpokenHints(Hints);
	for (const FText& Hint : Hints)
	{
		Speak(Hint, ENorvaSettingsCoreUINarrationClass::Queue);
	}
}

void UNorvaSettingsCoreUICategoryScreen::BuildSpokenHints(TArray<FText>& OutHints) const
{
	const ENorvaSettingsCoreInputMethod Method = GetInputMethod();
	// Touch input has no keys to name, so no hints are built.
	if (Method == ENorvaSettingsCoreInputMethod::Touch)
	{
		return;
	}
	const bool bGamepad = Method == ENorvaSettingsCoreInputMethod::Gamepad;
	const ENorvaSettingsCoreGamepadFamily Family = GetGamepadFamily();
	const auto Name = [Family](const FKey& Key) { return NorvaSettingsCore::GetSpokenKeyName(Key, Family); };
	const auto AddHint = [&](int32 Index)
	{
		const FText Label = GetPromptLabel(Index);
		if (!Label.IsEmpty())
		{
			OutHints.Add(Phrases::Hint(Name(GetPromptKey(Index, bGamepad)), Label));
		}
	};
	const UNorvaSettingsCoreUIRow* Row = FocusedRow.Get();
	// Without a focused row the accept hint is still tried, but AddHint drops it when its label is
	// empty.
	if (bAtCategories || !Row || Row->ShowsAcceptHint())
	{
		AddHint(0);
	}
	if (Categories.Num() > 1)
	{
		// The last argument picks the key set: 0 for the previous tab, 1 for the next.
		OutHints.Add(Phrases::PairedHint(Name(GetPromptKey(1, bGamepad, 0)), Name(GetPromptKey(1, bGamepad, 1)), GetPromptLabel(1)));
	}
	if (HasApplyStep() && GetPendingCount() > 0)
	{
		AddHint(2);
		AddHint(3);
	}
	if (CanResetCategory() && !bAtCategories)
	{
		AddHint(4);
	}
	AddHint(5);
	if (bSearchAvailable && SearchState == 0)
	{
		const FText SearchLabel = LOCTEXT("SearchHint", "Search");
		for (const FKey& Key : SearchKeys)
		{
			// Only the first search key of the current device is spoken. The keyboard key is
			// paired with the left Control key's name, while a gamepad key stands alone.
			if (Key.IsGamepadKey() == bGamepad)
			{
				OutHints.Add(bGamepad ? Phrases::Hint(Name(Key), SearchLabel)
									  : Phrases::PairedHint(NorvaSettingsCore::GetModifierKeyName(EKeys::LeftControl), Name(Key), SearchLabel));
				break;
			}
		}
	}
}

#undef LOCTEXT_NAMESPACE
