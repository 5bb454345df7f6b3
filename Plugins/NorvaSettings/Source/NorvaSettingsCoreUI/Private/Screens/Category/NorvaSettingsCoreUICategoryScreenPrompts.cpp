// The category screen's footer: prompt entries with their keys and labels,
// the pending counter fitted beside them, Apply, Revert and Reset, and the
// reset and discard questions.

#include "Screens/Category/NorvaSettingsCoreUICategoryScreen.h"
#include "Containers/Ticker.h"

#include "Components/Panels.h"
#include "Components/TextBlock.h"
#include "Narration/NorvaSettingsCoreUINarrationPhrases.h"
#include "Narration/NorvaSettingsCoreUINarrationSubsystem.h"
#include "Screens/NorvaSettingsCoreUIDialog.h"
#include "Screens/NorvaSettingsCoreUIKeySets.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Templates/NorvaSettingsCoreUITemplate.h"
#include "Templates/UnrealTemplate.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"
#include "Widgets/NorvaSettingsCoreUIPlayerBadge.h"
#include "Widgets/NorvaSettingsCoreUIPromptBar.h"
#include "Widgets/NorvaSettingsCoreUIRow.h"

// Prompts are known by a number from 0 to 7, which the lookups here turn into an id, a key and a
// label; the spoken hints use the same key and label lookups. RefreshPendingCounter turns the
// numbers into prompt entries, hands them to the bar and ends in FitFooter. FitFooter measures
// whether the counter fits beside the prompts and keeps the answer in bCounterHasRoom, which the
// next refresh reads. Reset and discard go through Ask, which runs its callback only on a
// confirmed answer, while apply and revert act at once.
#define LOCTEXT_NAMESPACE "NorvaSettingsCoreUICategoryScreen"

namespace
{
/** The first key of the kind in the set; the set's first key when none is of that kind. */
FKey PickKey(const TArray<FKey>& Keys, bool bGamepad)
{
	for (const FKey& Key : Keys)
	{
		if (Key.IsGamepadKey() == bGamepad)
		{
			return Key;
		}
	}
	return Keys.Num() > 0 ? Keys[0] : FKey();
}

// Labels are compared by their text, so two rows with the same action wording take one entry.
void AddUnique(TArray<FText>& Labels, const FText& Label)
{
	for (const FText& Existing : Labels)
	{
		if (Existing.EqualTo(Label))
		{
			return;
		}
	}
	Labels.Add(Label);
}
} // namespace

FName UNorvaSettingsCoreUICategoryScreen::GetStandardPromptId(int32 Index)
{
	// The order has to match the case numbers in GetPromptKey and GetPromptLabel, and the bound
	// below has to match the length of the array. FitFooter also looks up "Apply" by name.
	static const FName Ids[] = {FName("Accept"), FName("Category"), FName("Apply"), FName("Revert"), FName("Reset"), FName("Back"), FName("Delete"),
		FName("Space")};
	return Index >= 0 && Index < 8 ? Ids[Index] : NAME_None;
}

// Which matters only for prompt 1, where 0 gives the previous tab's key and any other value the
// next one's.
FKey UNorvaSettingsCoreUICategoryScreen::GetPromptKey(int32 Index, bool bGamepad, int32 Which) const
{
	switch (Index)
	{
	case 0: return bGamepad ? EKeys::GetGamepadAcceptKey() : EKeys::Enter;
	case 1: return PickKey(NorvaSettingsCoreUI::ResolveKeySet(Which == 0 ? PreviousTabKeys : NextTabKeys), bGamepad);
	case 2: return PickKey(NorvaSettingsCoreUI::ResolveKeySet(ApplyKeys), bGamepad);
	case 3: return PickKey(RevertKeys, bGamepad);
	case 4: return PickKey(NorvaSettingsCoreUI::ResolveKeySet(ResetKeys), bGamepad);
	case 5: return bGamepad ? EKeys::GetGamepadBackKey() : EKeys::Escape;
	case 6: return bGamepad ? EKeys::Gamepad_FaceButton_Left : EKeys::BackSpace;
	case 7: return bGamepad ? EKeys::Gamepad_FaceButton_Top : EKeys::SpaceBar;
	default: return FKey();
	}
}

FText UNorvaSettingsCoreUICategoryScreen::GetPromptLabel(int32 Index) const
{
	const UNorvaSettingsCoreUIRow* Row = FocusedRow.Get();
	switch (Index)
	{
	case 0:
		if (SearchState == 1)
		{
			return LOCTEXT("Type", "Type");
		}
		// With search results open, accept leads to a category or to a row, depending on where the
		// focus is, so the row's own action label is not used.
		if (SearchState == 2)
		{
			return bAtCategories ? LOCTEXT("Open", "Open") : LOCTEXT("GoTo", "Go to");
		}
		if (bAtCategories)
		{
			return LOCTEXT("Open", "Open");
		}
		// An empty label means there is nothing to accept; BuildSpokenHints leaves such a prompt
		// out.
		return Row && Row->IsInteractive() ? Row->GetActionLabel() : FText::GetEmpty();
	case 1: return LOCTEXT("Category", "Category");
	case 2: return LOCTEXT("Apply", "Apply");
	case 3: return LOCTEXT("Revert", "Revert Changes");
	case 4:
		// An unnamed category falls back to the general label, which avoids a "Reset" with nothing
		// after it.
		if (Traits.bResetNamesCategory && Categories.IsValidIndex(SelectedCategory) && !Categories[SelectedCategory].Name.IsEmpty())
		{
			return FText::Format(LOCTEXT("ResetCategory", "Reset {0}"), Categories[SelectedCategory].Name);
		}
		return LOCTEXT("ResetTab", "Reset Tab");
	case 6: return LOCTEXT("Delete", "Delete");
	case 7: return LOCTEXT("Space", "Space");
	// Prompt 5 has no case of its own: it leaves the switch here and gets its Back label from the
	// code below, which depends on the search state and the level. Any number without a case ends
	// up there too.
	default: break;
	}
	const FText CloseSearchLabel = LOCTEXT("CloseSearch", "Close Search");
	if (SearchState == 1)
	{
		return SearchResults.Num() > 0 ? LOCTEXT("Results", "Results") : CloseSearchLabel;
	}
	if (SearchState == 2)
	{
		return Traits.bTwoLevels && !bAtCategories && !Traits.BackToCategoriesLabel.IsEmpty() ? Traits.BackToCategoriesLabel : CloseSearchLabel;
	}
	// Back names the categories only from the rows of a two-level screen that has such a label;
	// everywhere else it closes the screen and says so.
	if (bAtCategories || !Traits.bTwoLevels || Traits.BackToCategoriesLabel.IsEmpty())
	{
		return Traits.CloseLabel.IsEmpty() ? LOCTEXT("Back", "Back") : Traits.CloseLabel;
	}
	return Traits.BackToCategoriesLabel;
}

// Collects the labels a prompt may switch between, not just the current one. They become the
// entry's ReservedLabels, so a new focus, category or level can change the text within room
// already set aside.
void UNorvaSettingsCoreUICategoryScreen::BuildPrompts(int32 Index, TArray<FText>& OutLabels) const
{
	switch (Index)
	{
	case 0:
		if (Traits.bTwoLevels)
		{
			AddUnique(OutLabels, LOCTEXT("Open", "Open"));
		}
		if (bSearchAvailable && SearchState != 0)
		{
			AddUnique(OutLabels, LOCTEXT("GoTo", "Go to"));
		}
		// Accept takes its label from the focused row, so each row in the list contributes its
		// wording, whether or not it has focus now.
		for (const UNorvaSettingsCoreUIRow* Row : ListRows)
		{
			if (Row)
			{
				AddUnique(OutLabels, Row->GetActionLabel());
			}
		}
		break;
	case 4:
		if (Traits.bResetNamesCategory)
		{
			for (const FNorvaSettingsCoreUICategory& Category : Categories)
			{
				AddUnique(OutLabels, FText::Format(LOCTEXT("ResetCategory", "Reset {0}"), Category.Name));
			}
		}
		else
		{
			AddUnique(OutLabels, LOCTEXT("ResetTab", "Reset Tab"));
		}
		break;
	case 5:
		if (Traits.bTwoLevels && !Traits.BackToCategoriesLabel.IsEmpty())
		{
			AddUnique(OutLabels, Traits.BackToCategoriesLabel);
		}
		AddUnique(OutLabels, Traits.CloseLabel.IsEmpty() ? LOCTEXT("Back", "Back") : Traits.CloseLabel);
		// Opening a search always passes through typing, which rebuilds the whole bar: the search's
		// labels need room only while a search is open, where Back switches between them.
		if (bSearchAvailable && SearchState != 0)
		{
			AddUnique(OutLabels, LOCTEXT("Results", "Results"));
			AddUnique(OutLabels, LOCTEXT("CloseSearch", "Close Search"));
		}
		break;
	default: AddUnique(OutLabels, GetPromptLabel(Index)); break;
	}
	// Rows may have no action label, and a category prompt may be blank; empty texts need no room.
	OutLabels.RemoveAll([](const FText& Label) { return Label.IsEmpty(); });
}

FText UNorvaSettingsCoreUICategoryScreen::GetBackLabel() const { return GetPromptLabel(5); }

FText UNorvaSettingsCoreUICategoryScreen::GetPendingCounterText(int32 Count) const
{
	// The count fills both places: 1 reads "1 change to apply" and 3 reads "3 changes to apply".
	return FText::Format(LOCTEXT("PendingCount", "{0} {0}|plural(one=change,other=changes) to apply"), Count);
}

void UNorvaSettingsCoreUICategoryScreen::RefreshPendingCounter()
{
	UpdateFocusHighlight();
	const int32 Pending = FMath::Max(GetPendingCount(), 0);
	if (PendingCounterText)
	{
		PendingCounterText->SetText(GetPendingCounterText(Pending));
	}
	if (PendingCounter)
	{
		// Hidden keeps the counter's place while nothing is pending, so the footer does not shift
		// when the first change is made. Collapsed gives the place up, when there is no apply step
		// or the last FitFooter found no room.
		PendingCounter->SetVisibility(!HasApplyStep() || !bCounterHasRoom ? ESlateVisibility::Collapsed
										 : Pending > 0				  ? ESlateVisibility::HitTestInvisible
																	  : ESlateVisibility::Hidden);
	}
	// Done before the PromptBar check, so the touch button's label stays current on a screen
	// without a bar.
	if (TouchBackButton)
	{
		TouchBackButton->SetLabel(GetPromptLabel(5));
	}
	if (!PromptBar)
	{
		return;
	}
	TArray<FNorvaSettingsCoreUIPromptEntry> Entries;
	// The returned reference points into Entries and may dangle after the next Add, because the
	// array can grow. Finish setting up one entry before adding another.
	const auto Add = [this, &Entries](int32 Index) -> FNorvaSettingsCoreUIPromptEntry&
	{
		FNorvaSettingsCoreUIPromptEntry& Entry = Entries.AddDefaulted_GetRef();
		Entry.Id = GetStandardPromptId(Index);
		Entry.GamepadKey = GetPromptKey(Index, true);
		Entry.KeyboardKey = GetPromptKey(Index, false);
		Entry.Label = GetPromptLabel(Index);
		BuildPrompts(Index, Entry.ReservedLabels);
		return Entry;
	};
	const UNorvaSettingsCoreUIRow* Row = FocusedRow.Get();
	if (SearchState != 1)
	{
		FNorvaSettingsCoreUIPromptEntry& Accept = Add(0);
		Accept.bAlwaysShown = true;
		Accept.bKeepPlace = true;
		// Prompts that cannot be used right now are disabled and not left out, so the set of
		// entries stays the same while the focus moves.
		Accept.bEnabled = bAtCategories || !Row || Row->ShowsAcceptHint();
		if (Traits.bCategoryPrompt && Categories.Num() > 1)
		{
			FNorvaSettingsCoreUIPromptEntry& Category = Add(1);
			// Add fills in only one key per device; the next-tab keys are set here to complete the
			// pair.
			Category.SecondGamepadKey = GetPromptKey(1, true, 1);
			Category.SecondKeyboardKey = GetPromptKey(1, false, 1);
			Category.Priority = 30;
			// During a search the category prompt stays usable only with rail navigation.
			Category.bEnabled = SearchState == 0 || Traits.Navigation == ENorvaSettingsCoreUINavigationKind::Rail;
		}
		if (HasApplyStep())
		{
			FNorvaSettingsCoreUIPromptEntry& Apply = Add(2);
			Apply.Priority = 40;
			Apply.bEnabled = Pending > 0;
			FNorvaSettingsCoreUIPromptEntry& Revert = Add(3);
			Revert.Priority = 20;
			Revert.bEnabled = Pending > 0;
		}
		if (CanResetCategory() && SearchState == 0)
		{
			FNorvaSettingsCoreUIPromptEntry& Reset = Add(4);
			Reset.Priority = 10;
			Reset.bEnabled = !bAtCategories;
		}
	}
	else if (bKeyboardShown)
	{
		// While typing, the usual prompts give way to Type, Delete and Space, and only if
		// bKeyboardShown is set. Otherwise Back is the single entry.
		for (const int32 Index : {0, 6, 7})
		{
			Add(Index).bAlwaysShown = true;
		}
	}
	Add(5).bAlwaysShown = true;
	PromptBar->SetPrompts(Entries);
	// Has to follow SetPrompts, since it measures the entries the bar holds.
	FitFooter();
}

void UNorvaSettingsCoreUICategoryScreen::FitFooter()
{
	if (!PromptBar)
	{
		return;
	}
	PromptBar->SetMaxLines(FMath::Max(Traits.FooterLines, 1));
	const FNorvaSettingsCoreUIArea Area = BuildTemplateContext().Area;
	const bool bReserve = Area.Width != ENorvaSettingsCoreUIWidthClass::Tiny && Area.Height != ENorvaSettingsCoreUIHeightClass::Tiny;
	// The prompts are rebuilt only when the setting really changes, as this method runs on each
	// refresh.
	if (bReserve != PromptBar->bReservePlaces)
	{
		PromptBar->bReservePlaces = bReserve;
		PromptBar->RebuildPrompts();
	}
	// A width of zero or less skips all measuring, and the bar gets zero at the end.
	// bCounterHasRoom then keeps its earlier value.
	float Width = Traits.FooterWidth;
	if (Width > 0.f)
	{
		const FNorvaSettingsCoreUIThemeView View = GetThemeView();
		const float Gap = View.DensityScale * View.GetSizes().Space5;
		if (Traits.bBadgeInFooter && PlayerBadge && PlayerBadge->GetVisibility() != ESlateVisibility::Collapsed)
		{
			// Brings the desired size up to date before it is read; otherwise a size from an
			// earlier layout could be used.
			PlayerBadge->ForceLayoutPrepass();
			Width -= PlayerBadge->GetDesiredSize().X + Gap;
		}
		if (PendingCounter && HasApplyStep())
		{
			// A collapsed widget takes no part in layout, so the counter is made hidden first: it
			// can then be measured without being drawn.
			PendingCounter->SetVisibility(ESlateVisibility::Hidden);
			PendingCounter->ForceLayoutPrepass();
			const float CounterWidth = PendingCounter->GetDesiredSize().X;
			// First trial, at full width: counts the prompts shown when the counter takes no
			// space, as the measure for the second trial.
			PromptBar->SetAvailableWidth(Width);
			int32 Shown = 0;
			for (const FNorvaSettingsCoreUIPromptEntry& Entry : PromptBar->GetEntries())
			{
				Shown += PromptBar->IsPromptShown(Entry.Id) ? 1 : 0;
			}
			// With a width of 1000, a counter of 180 and a gap of 20, the prompts would be left
			// with 800.
			const float Narrower = Width - (CounterWidth + Gap);
			// A single-line footer must not need more lines at the narrower width. With several
			// lines allowed, extra wrapping is accepted and only the prompt count below decides.
			const bool bFits = Traits.FooterLines > 1 || PromptBar->CountLines(Narrower) <= PromptBar->CountLines(Width);
			bool bRoom = false;
			if (bFits)
			{
				PromptBar->SetAvailableWidth(Narrower);
				int32 StillShown = 0;
				for (const FNorvaSettingsCoreUIPromptEntry& Entry : PromptBar->GetEntries())
				{
					StillShown += PromptBar->IsPromptShown(Entry.Id) ? 1 : 0;
				}
				// The counter gives way to the prompts: if six are shown at full width and five
				// beside the counter, or if Apply drops out, there is no room for it.
				bRoom = PromptBar->IsPromptShown(FName("Apply")) && StillShown >= Shown;
			}
			bCounterHasRoom = bRoom;
			if (bRoom)
			{
				PendingCounter->SetVisibility(GetPendingCount() > 0 ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Hidden);
				Width = Narrower;
			}
			else
			{
				PendingCounter->SetVisibility(ESlateVisibility::Collapsed);
			}
		}
	}
	// The trials above may have left the bar at the narrower width, so the final one is always set
	// here. The clamp covers a badge wider than the footer, which makes Width negative.
	PromptBar->SetAvailableWidth(FMath::Max(Width, 0.f));
}

void UNorvaSettingsCoreUICategoryScreen::ApplyChanges()
{
	// Nothing pending is answered with the error sound, and neither the settings nor the screen
	// are touched.
	if (GetPendingCount() < 1)
	{
		PlayThemeSound(ENorvaSettingsCoreUISoundRole::Error);
		return;
	}
	PlayThemeSound(ENorvaSettingsCoreUISoundRole::Accept);
	ApplyPendingChanges();
	RefreshAll();
}

void UNorvaSettingsCoreUICategoryScreen::RevertChanges()
{
	if (GetPendingCount() < 1)
	{
		PlayThemeSound(ENorvaSettingsCoreUISoundRole::Error);
		return;
	}
	PlayThemeSound(ENorvaSettingsCoreUISoundRole::Back);
	RevertPendingChanges();
	RefreshAll();
	// Spoken only after a real revert; the early return above leaves without a notice.
	SpeakNotice(NorvaSettingsCoreUINarrationPhrases::ChangesReverted());
}

void UNorvaSettingsCoreUICategoryScreen::RequestReset()
{
	UNorvaSettingsCoreUIStackSubsystem* Owner = GetStack();
	if (!Owner || !CanResetCategory() || !Categories.IsValidIndex(SelectedCategory))
	{
		return;
	}
	FNorvaSettingsCoreUIDialogOptions Options;
	Options.Title = FText::Format(LOCTEXT("ResetTitle", "Reset {0}?"), Categories[SelectedCategory].Name);
	Options.Message = LOCTEXT("ResetMessage", "Every setting on this tab goes back to its default value.");
	Options.ConfirmText = LOCTEXT("ResetConfirm", "Reset");
	Options.ConfirmVariant = ENorvaSettingsCoreUIButtonVariant::Danger;
	Options.CancelText = LOCTEXT("ResetCancel", "Cancel");
	Options.CancelVariant = ENorvaSettingsCoreUIButtonVariant::Secondary;
	// The categories may be rebuilt while the question is open: the answer follows the
	// category's Id, not its position, and resets nothing when the category is gone.
	const int32 AskedIndex = SelectedCategory;
	// Copied now because the callback runs after the player answers, when SelectedCategory may
	// point at something else.
	const FName AskedId = Categories[SelectedCategory].Id;
	Ask(*Owner, Options,
		[AskedIndex, AskedId](UNorvaSettingsCoreUICategoryScreen& Screen)
		{
			// A reset may ask a question of its own (keep or revert). It runs once this question has left the
			// stack, whose leaving would otherwise close the new question with it.
			TWeakObjectPtr<UNorvaSettingsCoreUICategoryScreen> Weak(&Screen);
			FTSTicker::GetCoreTicker().AddTicker(TEXT("NorvaSettingsCoreUICategoryReset"), 0.f,
				[Weak, AskedIndex, AskedId](float)
				{
					// The screen can be destroyed between the confirmation and this tick; the
					// reset is then dropped.
					if (UNorvaSettingsCoreUICategoryScreen* Alive = Weak.Get())
					{
						Alive->ConfirmReset(AskedIndex, AskedId);
					}
					// Returning false removes the ticker, so the reset runs once and not on every
					// tick.
					return false;
				});
		});
}

// Returns false when no dialog could be shown, and OnConfirmed is then never called. True only
// means that the question is open; the answer comes later through the delegate.
bool UNorvaSettingsCoreUICategoryScreen::Ask(
	UNorvaSettingsCoreUIStackSubsystem& Owner, const FNorvaSettingsCoreUIDialogOptions& Options, TFunction<void(UNorvaSettingsCoreUICategoryScreen&)> OnConfirmed)
{
	UNorvaSettingsCoreUIDialog* Dialog = Owner.ShowDialog(Options);
	if (!Dialog)
	{
		return false;
	}
	ConfirmationDialog = Dialog;
	// The dialog holds this callback, so a weak pointer keeps it from reaching a screen that is
	// already gone.
	TWeakObjectPtr<UNorvaSettingsCoreUICategoryScreen> Weak(this);
	Dialog->OnDialogResultNative.AddLambda(
		[Weak, OnConfirmed = MoveTemp(OnConfirmed)](ENorvaSettingsCoreUIDialogResult Result)
		{
			UNorvaSettingsCoreUICategoryScreen* Screen = Weak.Get();
			// Any result other than Confirmed changes nothing.
			if (Screen && Result == ENorvaSettingsCoreUIDialogResult::Confirmed)
			{
				OnConfirmed(*Screen);
			}
		});
	return true;
}

void UNorvaSettingsCoreUICategoryScreen::ConfirmReset(int32 AskedIndex, FName AskedId)
{
	int32 Index = INDEX_NONE;
	if (AskedId.IsNone())
	{
		// Without an Id only the position can tell; it must still be there.
		Index = Categories.IsValidIndex(AskedIndex) ? AskedIndex : INDEX_NONE;
	}
	else
	{
		// Finds where the category is now: asked about at position 2 and moved to 0 by a rebuild,
		// it is reset at 0. If several share the Id, the first one is taken.
		for (int32 At = 0; At < Categories.Num(); ++At)
		{
			if (Categories[At].Id == AskedId)
			{
				Index = At;
				break;
			}
		}
	}
	if (Index == INDEX_NONE)
	{
		return;
	}
	ResetCategory(Index);
	RefreshAll();
	// Resetting and refreshing can change the categories, so the index is checked again before the
	// name is read.
	if (!Categories.IsValidIndex(Index))
	{
		return;
	}
	SpeakNotice(NorvaSettingsCoreUINarrationPhrases::CategoryReset(Categories[Index].Name));
	// On a screen with an apply step, changes may still wait after a reset, so a second notice
	// says how many.
	if (HasApplyStep() && GetPendingCount() >= 1)
	{
		SpeakNotice(NorvaSettingsCoreUINarrationPhrases::ChangesToApply(GetPendingCount()));
	}
}

void UNorvaSettingsCoreUICategoryScreen::RequestClose()
{
	UNorvaSettingsCoreUIStackSubsystem* Owner = GetStack();
	// The question needs all four: the option, an apply step, a pending change and a stack to show
	// the dialog on. If one is missing, the base class handles Back directly.
	if (!(bAskBeforeDiscarding && HasApplyStep() && GetPendingCount() > 0 && Owner))
	{
		Super::HandleBack();
		return;
	}
	FNorvaSettingsCoreUIDialogOptions Options;
	Options.Title = LOCTEXT("DiscardTitle", "Discard your changes?");
	Options.Message = LOCTEXT("DiscardMessage", "Some changes are not applied yet. Leaving now drops them.");
	Options.ConfirmText = LOCTEXT("DiscardConfirm", "Discard");
	Options.ConfirmVariant = ENorvaSettingsCoreUIButtonVariant::Danger;
	Options.CancelText = LOCTEXT("DiscardCancel", "Keep Editing");
	Options.CancelVariant = ENorvaSettingsCoreUIButtonVariant::Secondary;
	// Without the question the changes stay: nothing is dropped unasked.
	Ask(*Owner, Options,
		[](UNorvaSettingsCoreUICategoryScreen& Screen)
		{
			// The changes are dropped while the screen is still on the stack, and only then does
			// it leave.
			Screen.DiscardPendingChanges();
			Screen.RemoveFromStack();
		});
}

#undef LOCTEXT_NAMESPACE
