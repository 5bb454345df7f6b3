// The category screen's search on screen: opening, typing with a pause
// before each run, the result rows with their captions, the count, limit
// and empty lines, the on-screen keyboard, closing back to where the player
// was, and what is spoken meanwhile.

#include "Screens/Category/NorvaSettingsCoreUICategoryScreen.h"

#include "Components/Panels.h"
#include "Components/TextBlock.h"
#include "HAL/IConsoleManager.h"
#include "Internationalization/Internationalization.h"
#include "UObject/StrongObjectPtr.h"
#include "Narration/NorvaSettingsCoreUINarrationPhrases.h"
#include "Narration/NorvaSettingsCoreUINarrationSubsystem.h"
#include "Navigation/NorvaSettingsCoreUICategoryNav.h"
#include "NorvaSettingsCoreInputDeviceSubsystem.h"
#include "NorvaSettingsCoreUITweens.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Templates/UnrealTemplate.h"
#include "Widgets/Keyboard/NorvaSettingsCoreUIKeyboard.h"
#include "Widgets/Keyboard/NorvaSettingsCoreUIKeyboardKey.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"
#include "Widgets/NorvaSettingsCoreUIRow.h"
#include "Widgets/NorvaSettingsCoreUITextField.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsCoreUICategoryScreen"

namespace
{
// The two delays have separate keys because they end at different times: RunSearch stops the
// refresh delay alone, while StopSearch stops both.
const FName SearchRefreshKey("SearchRefresh");
const FName SearchCountRestKey("SearchCountRest");
// Caps the rows built, not the matches counted. With 57 matches the list gets at most 40 rows, the
// count line still says 57, and the limit line reads "Showing 40 of 57".
constexpr int32 MaxResultRows = 40;
} // namespace

// The wording has to follow how the index matches: anywhere in the text for unspaced languages,
// otherwise from the start of a word.
FText UNorvaSettingsCoreUICategoryScreen::GetSearchRuleText(bool bUnspaced) const
{
	return bUnspaced ? LOCTEXT("SearchRuleUnspaced", "What you type has to appear in a name, description, option or other name.")
					 : LOCTEXT("SearchRule",
						   "Each word you type has to start a word in a name, description, option or other name. Capitals and accents don't matter.");
}

FText UNorvaSettingsCoreUICategoryScreen::GetSearchCountText(int32 Count) const { return NorvaSettingsCoreUINarrationPhrases::ResultCount(Count); }

// The count is used twice, once as the number and once to pick the plural form: 1 gives "All 1
// result", 12 gives "All 12 results".
FText UNorvaSettingsCoreUICategoryScreen::GetSearchAllCountText(int32 Count) const
{
	return FText::Format(LOCTEXT("SearchAllCount", "All {0} {0}|plural(one=result,other=results)"), Count);
}

FText UNorvaSettingsCoreUICategoryScreen::GetSearchEmptyText() const { return LOCTEXT("SearchEmpty", "Type part of a name, or what it changes."); }

FText UNorvaSettingsCoreUICategoryScreen::GetSearchNoMatchText(const FText& Query) const
{
	return FText::Format(LOCTEXT("SearchNoMatch", "Nothing matches \"{0}\"."), Query);
}

FText UNorvaSettingsCoreUICategoryScreen::GetSearchLimitText(int32 Shown, int32 Total) const
{
	return FText::Format(LOCTEXT("SearchLimit", "Showing {0} of {1}. Type more to narrow them down."), Shown, Total);
}

// The key under which the stack keeps the last query. It comes from the class path, so screens of
// one class share a query and screens of different classes don't.
FName UNorvaSettingsCoreUICategoryScreen::GetSearchMemoryName() const
{
	return FName(*(FString("Search:") + GetClass()->GetPathName()));
}

// A gamepad needs our keyboard in every case. Touch needs it only when the AllowVirtualKeyboard
// console variable is absent or 0; any other value leaves typing to the platform. Other input
// methods type directly.
bool UNorvaSettingsCoreUICategoryScreen::WouldUseOnScreenKeyboard() const
{
	const ENorvaSettingsCoreInputMethod Method = GetInputMethod();
	if (Method == ENorvaSettingsCoreInputMethod::Gamepad)
	{
		return true;
	}
	if (Method != ENorvaSettingsCoreInputMethod::Touch)
	{
		return false;
	}
	const IConsoleVariable* Platform = IConsoleManager::Get().FindConsoleVariable(TEXT("AllowVirtualKeyboard"));
	return !Platform || Platform->GetInt() == 0;
}

// With no on-screen keyboard rows for the language, a player who depends on them can't type, so a
// blank query lists every entry instead of none. KeyboardRows is filled by BuildSearchIndex, which
// therefore has to run first.
bool UNorvaSettingsCoreUICategoryScreen::IsAllEntriesMode() const
{
	return KeyboardRows.bNoOnScreenKeyboard && WouldUseOnScreenKeyboard() && (!SearchField || FNorvaSettingsCoreUISearchIndex::IsBlank(SearchField->GetText().ToString()));
}

void UNorvaSettingsCoreUICategoryScreen::UpdateSearchAvailable()
{
	bool bAvailable = false;
	if (SearchMode != ENorvaSettingsCoreUISearchMode::Off && SearchField && ContentList)
	{
		TArray<FNorvaSettingsCoreUISearchEntry> Entries;
		{
			// Raises the flag just for this call, so BuildSearchEntries can tell a count from a
			// real index build. The guard puts the old value back at the end of the block.
			TGuardValue<bool> CountOnly(bCountingSearchEntries, true);
			BuildSearchEntries(Entries);
		}
		// On needs a single entry. The remaining mode also asks whether a search is worth it: 3
		// categories with 19 entries give false, with 20 entries true.
		bAvailable = SearchMode == ENorvaSettingsCoreUISearchMode::On ? Entries.Num() > 0 : Categories.Num() > 1 && Entries.Num() >= 20;
	}
	if (bAvailable != bSearchAvailable)
	{
		bSearchAvailable = bAvailable;
		if (!bAvailable && SearchState != 0)
		{
			// An open search can't stay once there is nothing to search, so the player is taken
			// back to the saved category.
			CloseSearch();
		}
	}
	ArrangeSearchEntry(GetThemeView());
}

// The order matters: the keyboard rows are made from the culture name and the letters that the
// freshly built index holds. Building them first would give the keys of the previous language or
// entries.
void UNorvaSettingsCoreUICategoryScreen::BuildSearchIndex()
{
	TArray<FNorvaSettingsCoreUISearchEntry> Entries;
	BuildSearchEntries(Entries);
	TArray<FText> Names;
	for (const FNorvaSettingsCoreUICategory& Category : Categories)
	{
		Names.Add(Category.Name);
	}
	SearchIndex.Build(Entries, Names);
	KeyboardRows = NorvaSettingsCoreUI::BuildKeyboardRows(SearchIndex.CultureName, SearchIndex.CollectLetters());
	if (Keyboard)
	{
		Keyboard->SetRows(KeyboardRows);
	}
}

void UNorvaSettingsCoreUICategoryScreen::BindSearchParts()
{
	// The handlers below are added, not replaced, so a second pass would make each event run them
	// twice.
	if (bSearchPartsBound)
	{
		return;
	}
	bSearchPartsBound = true;
	// An owning player index below zero, meaning none is set, falls back to player 0.
	const int32 Player = FMath::Max(OwningPlayerIndex, 0);
	if (SearchEntry)
	{
		SearchEntry->SetOwningPlayerIndex(Player);
		SearchEntry->SetVariant(ENorvaSettingsCoreUIButtonVariant::Quiet);
		SearchEntry->SetIcon(ENorvaSettingsCoreUIIcon::Search);
		SearchEntry->SetSquareSize(40.f);
		// A square entry holds its icon only: a visible label would run out of
		// the 40-unit box (past a narrow drawer's edge), so "Search" is spoken.
		SearchEntry->SetLabel(FText::GetEmpty());
		SearchEntry->NarrationLabel = LOCTEXT("SearchEntry", "Search");
		SearchEntry->RefreshTheme();
		SearchEntry->OnClickedNative.AddWeakLambda(this, [this] { OpenSearch(); });
	}
	if (SearchField)
	{
		SearchField->SetOwningPlayerIndex(Player);
		SearchField->FieldName = LOCTEXT("SearchField", "Search");
		SearchField->bShowSearchIcon = true;
		SearchField->OnTextChanged.AddWeakLambda(this, [this](const FText& Text) { HandleQueryChanged(Text); });
		SearchField->OnTextCommitted.AddWeakLambda(this,
			[this](const FText&)
			{
				// ShowSearchResults sets SearchState to 2 before it ends typing, so a commit
				// raised by that very step finds another state here and does not start it again.
				if (SearchState == 1)
				{
					ShowSearchResults();
				}
			});
		SearchField->OnActivated.AddWeakLambda(this, [this] { OpenSearch(); });
		TWeakObjectPtr<UNorvaSettingsCoreUICategoryScreen> Weak(this);
		// The field may call this filter after the screen is gone, hence the weak pointer. True
		// means the key was dealt with here; outside typing the filter lets every key through.
		SearchField->KeyFilter = [Weak](const FKeyEvent& KeyEvent)
		{
			UNorvaSettingsCoreUICategoryScreen* Screen = Weak.Get();
			if (!Screen || Screen->SearchState != 1)
			{
				return false;
			}
			const FKey Key = KeyEvent.GetKey();
			if (Key == EKeys::Escape || Key == EKeys::Down)
			{
				// A repeat comes from a key already held down. It is swallowed without acting, so
				// holding Escape or Down from an earlier step does not leave typing at once.
				if (!KeyEvent.IsRepeat())
				{
					Screen->ShowSearchResults();
				}
				return true;
			}
			return Screen->IsSearchKey(KeyEvent);
		};
		FKey GamepadKey;
		TArray<FKey> KeyboardKeys;
		// Takes the first gamepad key and the first other key as hints. If SearchKeys held F,
		// gamepad X and gamepad Y, the hints would be gamepad X and Left Ctrl + F.
		for (const FKey& Key : SearchKeys)
		{
			if (Key.IsGamepadKey() && !GamepadKey.IsValid())
			{
				GamepadKey = Key;
			}
			else if (!Key.IsGamepadKey() && KeyboardKeys.Num() == 0)
			{
				KeyboardKeys = {EKeys::LeftControl, Key};
			}
		}
		SearchField->SetKeyHints(GamepadKey, KeyboardKeys);
	}
	if (Keyboard)
	{
		Keyboard->SetOwningPlayerIndex(Player);
		Keyboard->OnDone.AddWeakLambda(this,
			[this]
			{
				if (SearchState == 1)
				{
					ShowSearchResults();
				}
			});
	}
}

// SearchState is 0 when closed, 1 while typing and 2 while the player is in the results. Opening
// from 0 saves the place to return to and builds the index; opening from 2 only goes back to
// typing and keeps both, so closing later still leads to where the search began.
void UNorvaSettingsCoreUICategoryScreen::OpenSearch()
{
	if (!bSearchAvailable || !SearchField || !ContentList || SearchState == 1)
	{
		return;
	}
	PlayThemeSound(ENorvaSettingsCoreUISoundRole::Accept);
	if (SearchState == 0)
	{
		// All of this is read before the layout and the list change, since the focused row goes
		// away with the first run. CloseSearch uses the three saved values.
		RememberFocusedRow();
		SavedCategory = SelectedCategory;
		SavedItemKey = FocusedRow.IsValid() ? FocusedRow->GetRowItem() : NAME_None;
		bSavedAtCategories = bAtCategories;
		BuildSearchIndex();
		const UNorvaSettingsCoreUIStackSubsystem* Owner = GetStack();
		// HandleQueryChanged must not treat the restored text as typing, or it would start its
		// delays. RunSearch below searches that text at once.
		bSuppressQueryEvents = true;
		SearchField->SetText(FText::FromString(Owner ? Owner->GetRememberedSearch(GetSearchMemoryName()) : FString()));
		bSuppressQueryEvents = false;
		for (UNorvaSettingsCoreUICategoryNav* Nav : GetNavigationWidgets())
		{
			Nav->SetSearching(true);
		}
	}
	bAtCategories = false;
	// Nothing can be typed here, so the player goes straight to the results. ShowSearchResults
	// refuses to run in state 0, which is why the state is set to 1 first.
	if (KeyboardRows.bNoOnScreenKeyboard && WouldUseOnScreenKeyboard())
	{
		SearchState = 1;
		ShowSearchResults();
		return;
	}
	// Typing is entered before the run because RunSearch does nothing in state 0 and looks at
	// bKeyboardShown to choose between rows and the short summary.
	EnterSearchTyping(true);
	RunSearch();
	NarrateSearchField();
}

// Also used to return to typing from the results and to swap between the field and the on-screen
// keyboard, so it has to work from any state. It reads the previous bKeyboardShown before
// replacing it.
void UNorvaSettingsCoreUICategoryScreen::EnterSearchTyping(bool bFocusField)
{
	const bool bWasShown = bKeyboardShown;
	SearchState = 1;
	bKeyboardShown = WouldUseOnScreenKeyboard() && Keyboard && !KeyboardRows.bNoOnScreenKeyboard;
	UpdateLayout();
	if (SearchField)
	{
		// The field is asked to take focus only without the on-screen keyboard; with it, the focus
		// belongs on a key.
		SearchField->SetTyping(true, bFocusField && !bKeyboardShown, false);
	}
	if (bKeyboardShown)
	{
		Keyboard->SetTarget(SearchField);
		Keyboard->SetRows(KeyboardRows);
		// A screen lying under another one must not pull the focus away from it.
		if (IsTopScreen())
		{
			const TArray<TArray<UNorvaSettingsCoreUIKeyboardKey*>>& Rows = Keyboard->GetRowKeys();
			// Focus starts on the first key of the second row, or of the only row when there is
			// just one. If that row is missing or empty, the keyboard picks its own first key.
			const int32 RowIndex = Rows.Num() > 1 ? 1 : 0;
			if (Rows.IsValidIndex(RowIndex) && Rows[RowIndex].Num() > 0)
			{
				FocusForPlayer(Rows[RowIndex][0], EFocusCause::SetDirectly);
			}
			else
			{
				Keyboard->FocusFirstKey();
			}
		}
		// Fades and slides in only when the keyboard was hidden before, so entering typing again
		// with it open does not replay the motion.
		if (!bWasShown)
		{
			const FNorvaSettingsCoreUIThemeView View = GetThemeView();
			// The tweens scale the time by the motion setting themselves.
			const float Duration = View.GetMotion().DurationStandard;
			FNorvaSettingsCoreUITweens::TweenOpacity(Keyboard, 0.f, 1.f, Duration, View.GetMotion().EaseEnter);
			FNorvaSettingsCoreUITweens::TweenTranslation(Keyboard, FVector2D(0.0, 16.0 * View.DensityScale), FVector2D::ZeroVector, Duration,
				View.GetMotion().EaseEnter);
		}
	}
	RefreshDescription();
	RefreshPendingCounter();
}

// Call this only while typing: EnterSearchTyping sets SearchState to 1 whatever it was, so a call
// from the results would throw the player back into the field.
void UNorvaSettingsCoreUICategoryScreen::FollowTypingInput()
{
	// Has to stay the same test as in EnterSearchTyping. If the two differed, bKeyboardShown would
	// not reach the wanted value and each call would enter typing again.
	const bool bWanted = WouldUseOnScreenKeyboard() && Keyboard && !KeyboardRows.bNoOnScreenKeyboard;
	if (bWanted == bKeyboardShown)
	{
		return;
	}
	// The pointer may be on its way to a key of the open keyboard.
	const UNorvaSettingsCoreInputDeviceSubsystem* Devices = UNorvaSettingsCoreInputDeviceSubsystem::Get(GetOwningLocalPlayerOfWidget());
	if (bKeyboardShown && Devices && Devices->IsUsingMousePointer())
	{
		return;
	}
	// A keyboard that goes takes the focus of its keys with it: the field gets it, so the keys still answer.
	EnterSearchTyping(bKeyboardShown && IsTopScreen());
}

// Runs for each change of the text, but only stores the query and restarts the delays; the search
// itself waits for RunSearch.
void UNorvaSettingsCoreUICategoryScreen::HandleQueryChanged(const FText& Text)
{
	if (bSuppressQueryEvents || SearchState == 0)
	{
		return;
	}
	FString Query = Text.ToString();
	if (SearchField && FNorvaSettingsCoreUISearchIndex::LimitQuery(Query).Len() < Query.Len())
	{
		// A pasted text is cut to what the search looks at, so nothing downstream measures or shows all of it.
		Query = FNorvaSettingsCoreUISearchIndex::LimitQuery(Query);
		// Setting the shortened text changes the field again; the flag keeps that change from
		// coming back into this method.
		bSuppressQueryEvents = true;
		SearchField->SetText(FText::FromString(Query));
		bSuppressQueryEvents = false;
	}
	if (UNorvaSettingsCoreUIStackSubsystem* Owner = GetStack())
	{
		// Stored on each change and after the cut, so the query is kept however the search is
		// closed, and no longer than the search can use.
		Owner->RememberSearch(GetSearchMemoryName(), Query);
	}
	TWeakObjectPtr<UNorvaSettingsCoreUICategoryScreen> Weak(this);
	// One run per pause in typing, not per keystroke.
	FNorvaSettingsCoreUITweens::Tween(this, SearchRefreshKey, 0.15f,
		[Weak]
		{
			if (UNorvaSettingsCoreUICategoryScreen* Screen = Weak.Get())
			{
				Screen->RunSearch();
			}
		});
	// Longer than the 0.15 s before the run, so SearchResults is up to date when the count is
	// spoken: after a last key at 0 s the run comes at 0.15 s and the count at 0.75 s.
	FNorvaSettingsCoreUITweens::Tween(this, SearchCountRestKey, 0.75f,
		[Weak]
		{
			if (UNorvaSettingsCoreUICategoryScreen* Screen = Weak.Get())
			{
				Screen->AnnounceSearchCount();
			}
		});
}

// Moves from typing to the result rows. It runs the search itself rather than waiting for the
// delay, so the focused row belongs to the text as it stands now.
void UNorvaSettingsCoreUICategoryScreen::ShowSearchResults()
{
	if (SearchState == 0 || !SearchField)
	{
		return;
	}
	// The state and the keyboard flag are set before RunSearch, because with the keyboard flag
	// still up a narrow screen would get the one-line summary and have no row to focus.
	SearchState = 2;
	bKeyboardShown = false;
	SearchField->SetTyping(false, false, false);
	UpdateLayout();
	RunSearch();
	UNorvaSettingsCoreUIRow* First = FindFocusTarget();
	// With no row to focus the player would be stuck in an empty list, so the search closes and
	// returns to the saved place.
	if (!First)
	{
		CloseSearch();
		return;
	}
	FocusRow(First, EFocusCause::SetDirectly);
	RefreshDescription();
	RefreshPendingCounter();
	if (IsNarrating())
	{
		FNorvaSettingsCoreUINarrationItem Item;
		DescribeRow(First, Item);
		// Count and row are spoken as one line, since two interrupting lines would cut each other
		// off. The count is the full number of matches, even past the row limit.
		Speak(NorvaSettingsCoreUINarrationPhrases::JoinSentences({GetSearchCountText(SearchResults.Num()), NorvaSettingsCoreUINarrationPhrases::ComposeLine(Item, IsBrief())}),
			ENorvaSettingsCoreUINarrationClass::Interrupt);
	}
}

// Puts one of the shared text blocks into the list with fresh text. RunSearch clears the list
// first, so a block is placed again on each run that needs it.
void UNorvaSettingsCoreUICategoryScreen::PlaceSearchLine(UTextBlock* Part, const FText& Text, bool bSpaced)
{
	if (!Part || !ContentList)
	{
		return;
	}
	Part->SetText(Text);
	// Shown, but does not catch the pointer.
	Part->SetVisibility(ESlateVisibility::HitTestInvisible);
	const FNorvaSettingsCoreUIThemeView View = GetThemeView();
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& S = View.GetSizes();
	// Lines the text up with the rows: inside a list panel 10 units of the inset are taken off,
	// and the result is kept from going below zero. If Space5 were 24 at density 1.5, a list panel
	// would give 36 - 15 = 21.
	const float X = FMath::Max(S.Space5 * D - (Traits.bListPanel ? 10.f * D : 0.f), 0.f);
	FMargin Padding(X, bSpaced ? S.Space2 * D : 0.f, X, 0.f);
	if (Part == SearchCount)
	{
		Padding = FMargin(X, 0.f, X, S.Space2 * D);
	}
	else if (Part == SearchLimitLine)
	{
		Padding = FMargin(X, S.Space4 * D, X, S.Space2 * D);
	}
	NorvaSettingsCoreUI::AddToScrollBox(ContentList, Part, Padding);
}

// Rebuilds the whole list from the current text: it notes the focused result, matches, empties the
// list, adds rows or messages, then gives the focus back. It works in states 1 and 2.
void UNorvaSettingsCoreUICategoryScreen::RunSearch()
{
	if (SearchState == 0 || !ContentList || !SearchField)
	{
		return;
	}
	// This run covers the pending one. The delay for the spoken count goes on, as it has not been
	// spoken yet.
	FNorvaSettingsCoreUITweens::Stop(this, SearchRefreshKey, false);
	// Names and word rules depend on the language, so a change of culture while searching needs a
	// new index before matching.
	if (!SearchIndex.IsBuiltForCurrentCulture())
	{
		BuildSearchIndex();
	}
	int32 KeptPosition = INDEX_NONE;
	int32 KeptEntry = INDEX_NONE;
	// Has to be read before the list is emptied. Only a result row that really holds the focus
	// counts; while typing, the focus stays with the field or the keys.
	if (UNorvaSettingsCoreUIRow* Row = FocusedRow.Get(); SearchState == 2 && Row
		&& (Row->HasKeyboardFocus() || Row->HasUserFocus(GetOwningPlayer()) || Row->HasUserFocusedDescendants(GetOwningPlayer())))
	{
		KeptPosition = ListRows.Find(Row);
		KeptEntry = ResultEntryIndices.IsValidIndex(KeptPosition) ? ResultEntryIndices[KeptPosition] : INDEX_NONE;
	}
	const FString Query = SearchField->GetText().ToString();
	const bool bAll = IsAllEntriesMode();
	SearchResults = bAll ? SearchIndex.GetAllEntries() : SearchIndex.Match(Query);

	ListRows.Reset();
	ResultEntryIndices.Reset();
	FocusedRow.Reset();
	// Marks the list as showing no category, since the rows below belong to the search.
	ListCategory = -1;
	ContentList->ScrollToStart();
	ContentList->ClearChildren();

	const int32 Count = SearchResults.Num();
	const int32 Shown = FMath::Min(Count, MaxResultRows);
	if (Count > 0)
	{
		const FText CountText = bAll ? GetSearchAllCountText(Count) : GetSearchCountText(Count);
		const FNorvaSettingsCoreUIArea Area = BuildTemplateContext().Area;
		// On a narrow area that is not tall, the open keyboard leaves little room for rows, so the
		// names go into one line after the count. An area without a width yet is treated as roomy.
		// ListRows stays empty in this case.
		const bool bSummary = SearchState == 1 && bKeyboardShown && Area.Size.X > 0.0 && Area.Width == ENorvaSettingsCoreUIWidthClass::Narrow
			&& Area.Height != ENorvaSettingsCoreUIHeightClass::Tall;
		if (bSummary)
		{
			const FString Separator = LOCTEXT("SearchSummarySeparator", ", ").ToString();
			FString Names;
			for (int32 Index = 0; Index < Shown; ++Index)
			{
				// The separator goes before each name but the first: matches A and B read "A, B"
				// after the count and colon.
				Names += (Index > 0 ? Separator : FString()) + SearchIndex.Entries[SearchResults[Index].EntryIndex].Entry.Name.ToString();
			}
			PlaceSearchLine(SearchCount, FText::Format(LOCTEXT("SearchSummary", "{0}: {1}"), CountText, FText::FromString(Names)), false);
		}
		else
		{
			PlaceSearchLine(SearchCount, CountText, false);
			for (int32 Index = 0; Index < Shown; ++Index)
			{
				const FNorvaSettingsCoreUISearchResult& Result = SearchResults[Index];
				UNorvaSettingsCoreUIRow* Row = MakeSearchResultRow(SearchIndex.Entries[Result.EntryIndex].Entry);
				// Skipped rows enter neither array below, so positions stay in step without gaps.
				if (!Row || !Row->IsRowVisible())
				{
					continue;
				}
				Row->SetOwningPlayerIndex(FMath::Max(OwningPlayerIndex, 0));
				Row->SetCaption(SearchIndex.MakeCaption(Result));
				Row->OnRowFocusedNative.AddUObject(this, &UNorvaSettingsCoreUICategoryScreen::HandleRowFocused);
				Row->OnValueChangedNative.AddUObject(this, &UNorvaSettingsCoreUICategoryScreen::HandleRowValueChanged);
				ApplyRowLayout(Row);
				ContentList->AddChild(Row);
				Row->Refresh();
				// ListRows and ResultEntryIndices grow together: the row at position 2 shows the
				// entry whose index stands at position 2. GetSearchResultCategory and
				// OpenSearchResult look rows up through this pairing.
				ListRows.Add(Row);
				ResultEntryIndices.Add(Result.EntryIndex);
			}
			if (Count > MaxResultRows)
			{
				PlaceSearchLine(SearchLimitLine, GetSearchLimitText(MaxResultRows, Count), true);
			}
		}
	}
	else
	{
		// Blank means nothing was typed. A query such as "!!" is not blank but holds no word, so
		// it gets the line for no match.
		const bool bBlank = FNorvaSettingsCoreUISearchIndex::IsBlank(Query);
		PlaceSearchLine(SearchMessage, bBlank ? GetSearchEmptyText() : GetSearchNoMatchText(FText::FromString(Query)), false);
		PlaceSearchLine(SearchRule, GetSearchRuleText(SearchIndex.bUnspaced), true);
		TArray<FString> Words;
		Query.ParseIntoArrayWS(Words);
		// Each word has to match, so dropping one can only widen the result; with a single word
		// the hint would be no help.
		if (!bBlank && Words.Num() > 1)
		{
			PlaceSearchLine(SearchHint, LOCTEXT("SearchFewerWords", "Try fewer words."), true);
		}
	}
	ContentList->ScrollToStart();
	if (KeptPosition != INDEX_NONE && ListRows.Num() > 0)
	{
		// The same entry is focused again if it is still listed, otherwise the row nearest to the
		// old position: position 5 in a list that shrank to 3 rows becomes 2.
		int32 At = ResultEntryIndices.Find(KeptEntry);
		if (At == INDEX_NONE)
		{
			At = FMath::Clamp(KeptPosition, 0, ListRows.Num() - 1);
		}
		FocusRow(ListRows[At], EFocusCause::SetDirectly);
		NarrateRow(ListRows[At]);
	}
	else if (KeptPosition != INDEX_NONE)
	{
		// The focused result went with the rest: back to the field, which answers Back, rather than to nothing.
		EnterSearchTyping(true);
		NarrateSearchField();
		// EnterSearchTyping has already refreshed the description and the counter.
		return;
	}
	RefreshDescription();
	RefreshPendingCounter();
}

// For entries that changed while the language stayed the same; RunSearch by itself rebuilds the
// index only after a change of culture.
void UNorvaSettingsCoreUICategoryScreen::RebuildSearchResults()
{
	BuildSearchIndex();
	RunSearch();
}

// Ends the search but leaves the result rows in the list. CloseSearch and OpenSearchResult follow
// it with ShowCategory, which any other caller has to take care of too.
void UNorvaSettingsCoreUICategoryScreen::StopSearch()
{
	FNorvaSettingsCoreUITweens::Stop(this, SearchRefreshKey, false);
	FNorvaSettingsCoreUITweens::Stop(this, SearchCountRestKey, false);
	if (SearchState == 0)
	{
		return;
	}
	// Set before the field is touched: HandleQueryChanged does nothing in state 0, so clearing the
	// text can't replace the remembered query with an empty one.
	SearchState = 0;
	bKeyboardShown = false;
	SearchResults.Reset();
	ResultEntryIndices.Reset();
	if (SearchField)
	{
		SearchField->SetTyping(false, false, false);
		// The list is not filtered any more; the stack keeps the query for the next opening.
		bSuppressQueryEvents = true;
		SearchField->ClearText();
		bSuppressQueryEvents = false;
	}
	if (ContentList)
	{
		ContentList->ScrollToStart();
	}
	for (UNorvaSettingsCoreUICategoryNav* Nav : GetNavigationWidgets())
	{
		Nav->SetSearching(false);
	}
	UpdateLayout();
}

void UNorvaSettingsCoreUICategoryScreen::CloseSearch()
{
	if (SearchState == 0)
	{
		return;
	}
	StopSearch();
	// The categories may have changed during the search; if the saved index no longer exists, the
	// selected category is used.
	const int32 Back = Categories.IsValidIndex(SavedCategory) ? SavedCategory : SelectedCategory;
	if (!SavedItemKey.IsNone())
	{
		// Recorded before the category is shown and focused, so the row the player left is the
		// remembered one by then. Without a saved key the earlier memory stays as it is.
		RememberedItems.Add(Back, SavedItemKey);
	}
	// The layout may have lost its separate category level while the search was open.
	bAtCategories = bSavedAtCategories && Traits.bTwoLevels;
	// The list holds the results: it is built again for the category even when it is the same index.
	ListCategory = -1;
	ShowCategory(Back, false);
	UpdateLayout();
	if (IsTopScreen())
	{
		FocusDefault();
	}
	RefreshPendingCounter();
	NarrateCategory(true);
}

int32 UNorvaSettingsCoreUICategoryScreen::GetSearchResultCategory(const UNorvaSettingsCoreUIRow* Row) const
{
	// ListRows holds non-const pointers, so the cast is needed for the lookup alone; the row is
	// not changed. An unknown row or a closed search gives -1.
	const int32 At = ListRows.Find(const_cast<UNorvaSettingsCoreUIRow*>(Row));
	if (SearchState == 0 || !ResultEntryIndices.IsValidIndex(At) || !SearchIndex.Entries.IsValidIndex(ResultEntryIndices[At]))
	{
		return -1;
	}
	return SearchIndex.Entries[ResultEntryIndices[At]].Entry.CategoryIndex;
}

// Leaves the search for the real setting behind a result. Unlike CloseSearch it ignores the saved
// place: the player ends up in the result's own category, on its row.
void UNorvaSettingsCoreUICategoryScreen::OpenSearchResult(UNorvaSettingsCoreUIRow* Row)
{
	const int32 At = ListRows.Find(Row);
	if (SearchState == 0 || !ResultEntryIndices.IsValidIndex(At) || !SearchIndex.Entries.IsValidIndex(ResultEntryIndices[At]))
	{
		return;
	}
	// Looked up and copied before StopSearch, which empties ResultEntryIndices.
	const FNorvaSettingsCoreUISearchEntry Entry = SearchIndex.Entries[ResultEntryIndices[At]].Entry;
	if (!Categories.IsValidIndex(Entry.CategoryIndex))
	{
		return;
	}
	PlayThemeSound(ENorvaSettingsCoreUISoundRole::Accept);
	// The result row goes with the list; keep it until its state has moved over.
	TStrongObjectPtr<UNorvaSettingsCoreUIRow> Held(Row);
	StopSearch();
	RememberedItems.Add(Entry.CategoryIndex, Entry.Key);
	bAtCategories = false;
	// Forces a new build of the list, as in CloseSearch.
	ListCategory = -1;
	ShowCategory(Entry.CategoryIndex, false);
	UpdateLayout();
	// The category has its own row for this setting, so the state of the result row is handed to
	// it before it gets the focus. If no such row is found, the category still opens.
	if (UNorvaSettingsCoreUIRow* Real = FindRow(Entry.Key))
	{
		TransferRowState(Row, Real);
		FocusRow(Real, EFocusCause::SetDirectly);
		if (ContentList)
		{
			ContentList->ScrollWidgetIntoView(Real, false);
		}
	}
	RefreshDescription();
	RefreshPendingCounter();
	NarrateCategory(true);
}

void UNorvaSettingsCoreUICategoryScreen::AnnounceSearchCount()
{
	// The delay may end after the player has moved on; ShowSearchResults has then spoken the count
	// itself.
	if (SearchState != 1 || !IsNarrating())
	{
		return;
	}
	const FString Query = SearchField ? SearchField->GetText().ToString() : FString();
	const FText Line = SearchResults.Num() > 0 ? GetSearchCountText(SearchResults.Num())
					   : !FNorvaSettingsCoreUISearchIndex::IsBlank(Query) ? GetSearchNoMatchText(FText::FromString(Query))
												: GetSearchEmptyText();
	// Queued, so it waits for speech already under way instead of cutting it off.
	Speak(NorvaSettingsCoreUINarrationPhrases::Sentence(Line), ENorvaSettingsCoreUINarrationClass::Queue);
}

void UNorvaSettingsCoreUICategoryScreen::NarrateSearchField()
{
	if (!SearchField || !IsNarrating())
	{
		return;
	}
	FNorvaSettingsCoreUINarrationItem Item;
	SearchField->DescribeForNarration(Item);
	Speak(NorvaSettingsCoreUINarrationPhrases::ComposeLine(Item, IsBrief()), ENorvaSettingsCoreUINarrationClass::Interrupt);
	// The focused key is queued behind the field's line; interrupting here would cut the field's
	// name off.
	if (bKeyboardShown && Keyboard)
	{
		if (UNorvaSettingsCoreUIKeyboardKey* Key = Keyboard->FindFocusedKey())
		{
			FNorvaSettingsCoreUINarrationItem KeyItem;
			Key->DescribeForNarration(KeyItem);
			Speak(NorvaSettingsCoreUINarrationPhrases::JoinSentences(
					  {NorvaSettingsCoreUINarrationPhrases::Keyboard(), NorvaSettingsCoreUINarrationPhrases::ComposeLine(KeyItem, IsBrief())}),
				ENorvaSettingsCoreUINarrationClass::Queue);
		}
	}
}

#undef LOCTEXT_NAMESPACE
