// The category screen's keys, navigation, preview input, the Back chain,
// prompt clicks, scrolling rows into view and the focus highlight.

#include "Screens/Category/NorvaSettingsCoreUICategoryScreen.h"

#include "Components/Panels.h"
#include "Components/TextBlock.h"
#include "Navigation/NorvaSettingsCoreUIRail.h"
#include "Navigation/NorvaSettingsCoreUITiles.h"
#include "NorvaSettingsCoreUISettings.h"
#include "NorvaSettingsCoreUITweens.h"
#include "Screens/NorvaSettingsCoreUIKeySets.h"
#include "Templates/NorvaSettingsCoreUITemplate.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"
#include "Widgets/NorvaSettingsCoreUIRow.h"
#include "Widgets/NorvaSettingsCoreUITextField.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

namespace
{
const FName RailRestKey("RailRest");

bool HasKey(const TArray<FKey>& Keys, const FKey& Key) { return Keys.Contains(Key); }

// Tests against the geometry of the last layout. A widget without a size contains nothing. The
// right and bottom edges are excluded: at X 100 and width 50, 100 is inside and 150 is not.
bool Contains(const UWidget* Widget, const FVector2D& ScreenPosition)
{
	if (!Widget || Widget->GetVisibility() == ESlateVisibility::Collapsed || Widget->GetVisibility() == ESlateVisibility::Hidden)
	{
		return false;
	}
	const FGeometry& Geometry = Widget->GetCachedGeometry();
	const FVector2D Size = Geometry.GetAbsoluteSize();
	if (Size.X <= 0.0 || Size.Y <= 0.0)
	{
		return false;
	}
	const FVector2D TopLeft = Geometry.GetAbsolutePosition();
	return ScreenPosition.X >= TopLeft.X && ScreenPosition.Y >= TopLeft.Y && ScreenPosition.X < TopLeft.X + Size.X && ScreenPosition.Y < TopLeft.Y + Size.Y;
}
} // namespace

// A gamepad key counts by itself. A keyboard key needs Ctrl without Alt, so plain typing and
// AltGr, which can arrive as Ctrl with Alt, do not open the search.
bool UNorvaSettingsCoreUICategoryScreen::IsSearchKey(const FKeyEvent& KeyEvent) const
{
	const FKey Key = KeyEvent.GetKey();
	if (!SearchKeys.Contains(Key))
	{
		return false;
	}
	return Key.IsGamepadKey() || (KeyEvent.IsControlDown() && !KeyEvent.IsAltDown());
}

// Keeps the order of ListRows, so callers can take the first and last entries as the ends of the
// list.
TArray<UNorvaSettingsCoreUIRow*> UNorvaSettingsCoreUICategoryScreen::GetTargetRows() const
{
	TArray<UNorvaSettingsCoreUIRow*> Targets;
	for (UNorvaSettingsCoreUIRow* Row : ListRows)
	{
		if (IsRowTarget(Row))
		{
			Targets.Add(Row);
		}
	}
	return Targets;
}

// The order of the checks matters: typing and the open search claim their keys before the action
// keys are looked up, and keys nothing here claims go to the base class.
FReply UNorvaSettingsCoreUICategoryScreen::NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
	const FKey Key = InKeyEvent.GetKey();
	// The field takes what it needs first; the rest of the keyboard does nothing while typing.
	if (SearchField && SearchField->HasTypingFocus() && !Key.IsGamepadKey())
	{
		return FReply::Handled();
	}
	// While a search is open Backspace edits the query, also from the on-screen keyboard's keys:
	// it must never reach Revert, which drops every pending change without asking.
	if (SearchState != 0 && Key == EKeys::BackSpace)
	{
		if (SearchField)
		{
			SearchField->RemoveLastCharacter();
		}
		return FReply::Handled();
	}
	if (!InKeyEvent.IsRepeat() && IsSearchKey(InKeyEvent))
	{
		// The key counts as handled even when the search is unavailable or already being typed in,
		// so it cannot trigger one of the actions below.
		if (bSearchAvailable && SearchState != 1)
		{
			OpenSearch();
		}
		return FReply::Handled();
	}
	// Comes before the repeat check, so holding Page Down keeps moving. The keys are handled even
	// if no row can take focus.
	if (!bAtCategories && (Key == EKeys::Home || Key == EKeys::End || Key == EKeys::PageUp || Key == EKeys::PageDown))
	{
		const TArray<UNorvaSettingsCoreUIRow*> Targets = GetTargetRows();
		if (Targets.Num() > 0)
		{
			if (Key == EKeys::Home || Key == EKeys::End)
			{
				MoveFocusToRow(Key == EKeys::Home ? Targets[0] : Targets.Last());
			}
			else
			{
				const FNorvaSettingsCoreUIThemeView View = GetThemeView();
				// At least 1, because the page size divides by it.
				const float Step = FMath::Max((View.GetSizes().RowHeight + View.GetSizes().RowGap) * View.DensityScale, 1.f);
				const float Height = ContentList ? ContentList->GetCachedGeometry().GetLocalSize().Y : 0.f;
				// A page is one row less than fits, so one row stays as a landmark: a height of
				// 600 with a step of 60 gives 10 - 1 = 9. Before layout the height is 0 and the
				// page is 1.
				const int32 Page = FMath::Max(FMath::FloorToInt(Height / Step) - 1, 1);
				// Find gives -1 when the focused row is not a target; counting then starts at the
				// first one.
				const int32 At = FMath::Max(Targets.Find(FocusedRow.Get()), 0);
				// Paging stops at the ends and does not wrap: from row 3 with a page of 9, Page Up
				// lands on row 0.
				const int32 Target = FMath::Clamp(At + (Key == EKeys::PageDown ? Page : -Page), 0, Targets.Num() - 1);
				MoveFocusToRow(Targets[Target]);
			}
		}
		return FReply::Handled();
	}
	// From here on a held key does nothing more on this screen, so actions such as apply, revert
	// and close run once per press.
	if (InKeyEvent.IsRepeat())
	{
		return Super::NativeOnKeyDown(InGeometry, InKeyEvent);
	}
	if (HasKey(NorvaSettingsCoreUI::ResolveKeySet(PreviousTabKeys), Key))
	{
		SelectRelative(-1);
		return FReply::Handled();
	}
	if (HasKey(NorvaSettingsCoreUI::ResolveKeySet(NextTabKeys), Key))
	{
		SelectRelative(1);
		return FReply::Handled();
	}
	if (HasApplyStep() && !InKeyEvent.IsControlDown() && HasKey(NorvaSettingsCoreUI::ResolveKeySet(ApplyKeys), Key))
	{
		ApplyChanges();
		return FReply::Handled();
	}
	if (HasApplyStep() && HasKey(RevertKeys, Key))
	{
		RevertChanges();
		return FReply::Handled();
	}
	// Not available at the category level or during a search, where the rows on show need not be
	// those of the selected category.
	if (CanResetCategory() && !bAtCategories && SearchState == 0 && HasKey(NorvaSettingsCoreUI::ResolveKeySet(ResetKeys), Key))
	{
		RequestReset();
		return FReply::Handled();
	}
	if (HasKey(CloseKeys, Key) && IsTopScreen())
	{
		RequestClose();
		return FReply::Handled();
	}
	return Super::NativeOnKeyDown(InGeometry, InKeyEvent);
}

// Preview events reach the screen before the focused row. That lets Accept open a search result
// instead of changing the row's value.
FReply UNorvaSettingsCoreUICategoryScreen::NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
	UNorvaSettingsCoreUIRow* Row = FocusedRow.Get();
	if (SearchState == 2 && !bAtCategories && !InKeyEvent.IsRepeat() && Row && ListRows.Contains(Row)
		&& NorvaSettingsCoreUI::GetNavigationAction(InKeyEvent) == EUINavigationAction::Accept
		&& (Row->HasUserFocus(GetOwningPlayer()) || Row->HasUserFocusedDescendants(GetOwningPlayer())))
	{
		OpenSearchResult(Row);
		return FReply::Handled();
	}
	return Super::NativeOnPreviewKeyDown(InGeometry, InKeyEvent);
}

// Looks at the press before the row's own widgets do, so a press on a result's name or caption is
// taken here and the rest goes on as usual.
FReply UNorvaSettingsCoreUICategoryScreen::NativeOnPreviewMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
	if (SearchState != 0 && InMouseEvent.GetEffectingButton() == EKeys::LeftMouseButton)
	{
		const FVector2D At = InMouseEvent.GetScreenSpacePosition();
		for (UNorvaSettingsCoreUIRow* Row : ListRows)
		{
			// A press on the value still changes the value; the name and caption open the result.
			if (Row && (Contains(Row->NameText, At) || Contains(Row->CaptionText, At)))
			{
				OpenSearchResult(Row);
				return FReply::Handled();
			}
		}
	}
	return Super::NativeOnPreviewMouseButtonDown(InGeometry, InMouseEvent);
}

// Handles two places, the search entry and the row list; focus elsewhere follows the base class.
FNavigationReply UNorvaSettingsCoreUICategoryScreen::NativeOnNavigation(
	const FGeometry& MyGeometry, const FNavigationEvent& InNavigationEvent, const FNavigationReply& InDefaultReply)
{
	const EUINavigation Direction = InNavigationEvent.GetNavigationType();
	const bool bWrap = GetThemeView().GetBehaviour().bWrapNavigation;
	APlayerController* Player = GetOwningPlayer();
	UWidget* Entry = Traits.SearchEntryForm == ENorvaSettingsCoreUISearchEntryForm::Button && SearchEntry ? static_cast<UWidget*>(SearchEntry)
																											: static_cast<UWidget*>(SearchField);
	const bool bFieldTyping = SearchField && SearchField->IsTyping();
	// A field that is being typed in keeps its own handling.
	if (Entry && !bFieldTyping && Entry->HasUserFocus(Player))
	{
		UWidget* Target = nullptr;
		if (ActiveNavigation && ActiveNavigation == RailList && RailList->Items.Num() > 0)
		{
			if (Direction == EUINavigation::Down)
			{
				Target = RailList->Items[0];
			}
			else if (Direction == EUINavigation::Up && bWrap)
			{
				Target = RailList->Items.Last();
			}
		}
		else if (ActiveNavigation && ActiveNavigation == HubTiles && HubTiles->Tiles.Num() > 0 && Direction == EUINavigation::Down)
		{
			const int32 Count = HubTiles->Tiles.Num();
			// Goes back to the remembered tile, or else to the last tile of the top row: 3 columns
			// and 5 tiles give index 2, 4 columns and 2 tiles give index 1. The clamp below covers
			// a column count of 0.
			const int32 Index = HubTiles->Tiles.IsValidIndex(HubTiles->ReturnIndex) ? HubTiles->ReturnIndex : FMath::Min(HubTiles->Columns, Count) - 1;
			Target = HubTiles->Tiles[FMath::Clamp(Index, 0, Count - 1)];
		}
		if (Target && Target->GetCachedWidget().IsValid())
		{
			return FNavigationReply::Explicit(Target->GetCachedWidget());
		}
		// Without a target that has a live Slate widget, focus stays on the entry.
		return FNavigationReply::Stop();
	}
	if (ContentList && ContentList->HasUserFocusedDescendants(Player))
	{
		if (Direction == EUINavigation::Previous || Direction == EUINavigation::Next)
		{
			// In a two-level rail layout, Previous leads back from the rows to the categories. In
			// other layouts, and for Next, focus stays in the list.
			if (Direction == EUINavigation::Previous && Traits.bTwoLevels && Traits.Navigation == ENorvaSettingsCoreUINavigationKind::Rail)
			{
				PlayThemeSound(ENorvaSettingsCoreUISoundRole::Navigate);
				SetAtCategories(true, true);
			}
			return FNavigationReply::Stop();
		}
		if (Direction == EUINavigation::Up || Direction == EUINavigation::Down)
		{
			if (bWrap)
			{
				const TArray<UNorvaSettingsCoreUIRow*> Targets = GetTargetRows();
				// The result does not depend on the focused row: Down gives the first target and
				// Up the last.
				UNorvaSettingsCoreUIRow* Target = Targets.Num() > 0 ? (Direction == EUINavigation::Down ? Targets[0] : Targets.Last()) : nullptr;
				// With a single target the wrap would lead back to the same row, so it stops
				// instead.
				if (Target && Target != FocusedRow.Get() && Target->GetCachedWidget().IsValid())
				{
					return FNavigationReply::Explicit(Target->GetCachedWidget());
				}
			}
			return FNavigationReply::Stop();
		}
		if (Direction == EUINavigation::Left || Direction == EUINavigation::Right)
		{
			// Keeps Left and Right from moving focus out of the list.
			return FNavigationReply::Stop();
		}
	}
	return Super::NativeOnNavigation(MyGeometry, InNavigationEvent, InDefaultReply);
}

void UNorvaSettingsCoreUICategoryScreen::SelectRelative(int32 Delta)
{
	const int32 Count = Categories.Num();
	// During a search only a rail may still change the category.
	if (Count < 2 || (SearchState != 0 && Traits.Navigation != ENorvaSettingsCoreUINavigationKind::Rail))
	{
		return;
	}
	if (bAtCategories && ActiveNavigation && ActiveNavigation == HubTiles)
	{
		PlayThemeSound(ENorvaSettingsCoreUISoundRole::Navigate);
		// Wraps both ways: with 5 categories, 0 - 1 gives 4 and 4 + 1 gives 0. The second addition
		// keeps the index positive for steps below -Count, where % alone would give a negative
		// result.
		SelectedCategory = ((Count + SelectedCategory + Delta) % Count + Count) % Count;
		// On the hub only the selected tile changes; the category is not entered.
		HubTiles->SetSelectedCategory(SelectedCategory);
		FocusDefault();
		RefreshPendingCounter();
		NarrateCategory(false);
		return;
	}
	// The sum can be -1 or Count here; bringing it into range is left to SelectCategory.
	SelectCategory(SelectedCategory + Delta);
}

void UNorvaSettingsCoreUICategoryScreen::MoveFocusToRow(UNorvaSettingsCoreUIRow* Row)
{
	if (!Row || Row == FocusedRow.Get())
	{
		return;
	}
	// Set before the focus call, so the row is remembered even where no focus is given.
	FocusedRow = Row;
	// The row-focused event does the rest; FocusForPlayer stays out of a non-interactive preview.
	FocusForPlayer(Row, EFocusCause::Navigation);
}

// Brings the row and its anchor into view together, measured in the list's local space. Relies on
// cached geometry, so it does nothing before the first layout.
void UNorvaSettingsCoreUICategoryScreen::ScrollRowIntoView(UNorvaSettingsCoreUIRow* Row)
{
	if (!ContentList || !Row)
	{
		return;
	}
	UWidget* Anchor = GetScrollAnchor(Row);
	if (!Anchor || Anchor->GetVisibility() == ESlateVisibility::Collapsed)
	{
		return;
	}
	const FGeometry& ListGeometry = ContentList->GetCachedGeometry();
	const auto Span = [&ListGeometry](const UWidget* Widget, float& OutTop, float& OutBottom)
	{
		const FGeometry& Geometry = Widget->GetCachedGeometry();
		OutTop = ListGeometry.AbsoluteToLocal(Geometry.GetAbsolutePosition()).Y;
		OutBottom = ListGeometry.AbsoluteToLocal(Geometry.GetAbsolutePosition() + Geometry.GetAbsoluteSize()).Y;
	};
	float RowTop, RowBottom, AnchorTop, AnchorBottom;
	Span(Row, RowTop, RowBottom);
	Span(Anchor, AnchorTop, AnchorBottom);
	const float Visible = ListGeometry.GetLocalSize().Y;
	const float Top = FMath::Min(RowTop, AnchorTop);
	const float Bottom = FMath::Max(RowBottom, AnchorBottom);
	// Also gives up when both together are higher than the list, since no scroll position could
	// show them whole.
	if (Visible <= 0.f || RowBottom <= RowTop || AnchorBottom <= AnchorTop || Bottom - Top > Visible)
	{
		return;
	}
	const FNorvaSettingsCoreUIThemeView View = GetThemeView();
	// Aims to keep one more row visible beyond the target, but never more than half the free room.
	// With 600 visible, a span of 60 and a row step of 60 it is 60; with 100 visible and a span of
	// 80 it is 10. Without this cap both edges could ask for a scroll at once.
	const float Margin =
		FMath::Max(FMath::Min((View.GetSizes().RowGap + View.GetSizes().RowHeight) * View.DensityScale, (Visible - (Bottom - Top)) / 2.f), 0.f);
	const bool bAnimate = View.MotionScale > 0.f;
	if (Top < Margin)
	{
		// Scrolls to whichever of the two reaches further up; the branch below does the same for
		// the lower edge.
		ContentList->ScrollWidgetIntoView(RowTop <= AnchorTop ? static_cast<UWidget*>(Row) : Anchor, bAnimate, EDescendantScrollDestination::IntoView, Margin);
	}
	else if (Bottom > Visible - Margin)
	{
		ContentList->ScrollWidgetIntoView(RowBottom >= AnchorBottom ? static_cast<UWidget*>(Row) : Anchor, bAnimate, EDescendantScrollDestination::IntoView, Margin);
	}
}

void UNorvaSettingsCoreUICategoryScreen::ScrollFocusedRowIntoView()
{
	if (FocusedRow.IsValid() && !bAtCategories)
	{
		ScrollRowIntoView(FocusedRow.Get());
	}
}

// Keeps at most one widget highlighted: the old one is cleared before the new one is set. Both are
// restyled only when their flag changes, so repeated calls cost little.
void UNorvaSettingsCoreUICategoryScreen::UpdateFocusHighlight()
{
	UWidget* Target = nullptr;
	if (ShowsFocusHighlight())
	{
		UWidget* Item = bAtCategories && ActiveNavigation ? ActiveNavigation->GetSelectedItem() : nullptr;
		// At the category level the selected item is used, with the focused row as the fallback
		// when there is none.
		Target = Item ? Item : static_cast<UWidget*>(FocusedRow.Get());
	}
	UNorvaSettingsCoreUIUserWidget* Next = Cast<UNorvaSettingsCoreUIUserWidget>(Target);
	UNorvaSettingsCoreUIUserWidget* Previous = Cast<UNorvaSettingsCoreUIUserWidget>(HighlightedWidget.Get());
	if (Previous && Previous != Next && Previous->bHighlighted)
	{
		Previous->bHighlighted = false;
		Previous->OnThemeChanged();
	}
	HighlightedWidget = Next;
	if (Next && !Next->bHighlighted)
	{
		Next->bHighlighted = true;
		Next->OnThemeChanged();
	}
}

// Goes back one step per call: from typing to the results, from there out of the search or to the
// categories, then from the rows to the categories, and at last closes. It returns true on each
// path, so Back is always consumed here.
bool UNorvaSettingsCoreUICategoryScreen::HandleBack()
{
	if (SearchState == 1)
	{
		PlayThemeSound(ENorvaSettingsCoreUISoundRole::Back);
		ShowSearchResults();
		return true;
	}
	if (SearchState == 2)
	{
		PlayThemeSound(ENorvaSettingsCoreUISoundRole::Back);
		if (!Traits.bTwoLevels)
		{
			CloseSearch();
		}
		else if (Traits.Navigation == ENorvaSettingsCoreUINavigationKind::Rail)
		{
			// With a rail the results take two steps: the first returns to the category level with
			// focus in the search field and the search still open, the second closes the search.
			if (bAtCategories)
			{
				CloseSearch();
			}
			else
			{
				bAtCategories = true;
				UpdateLayout();
				if (SearchField && IsTopScreen())
				{
					FocusForPlayer(SearchField, EFocusCause::SetDirectly);
				}
				RefreshPendingCounter();
				NarrateSearchField();
			}
		}
		else
		{
			StopSearch();
			// The level is set before UpdateLayout so that the layout is built for the categories,
			// and focus moves only afterwards.
			bAtCategories = true;
			UpdateLayout();
			UWidget* Entry = Traits.SearchEntryForm == ENorvaSettingsCoreUISearchEntryForm::Button && SearchEntry ? static_cast<UWidget*>(SearchEntry)
																													: static_cast<UWidget*>(SearchField);
			const UUserWidget* EntryWidget = Cast<UUserWidget>(Entry);
			// An entry that cannot take focus, or a screen that is not on top, falls back to
			// FocusDefault.
			if (EntryWidget && EntryWidget->IsFocusable() && IsTopScreen())
			{
				FocusForPlayer(Entry, EFocusCause::SetDirectly);
			}
			else
			{
				FocusDefault();
			}
			RefreshPendingCounter();
		}
		return true;
	}
	if (Traits.bTwoLevels && !bAtCategories)
	{
		PlayThemeSound(ENorvaSettingsCoreUISoundRole::Back);
		SetAtCategories(true, true);
		NarrateCategory(false);
		return true;
	}
	RequestClose();
	return true;
}

void UNorvaSettingsCoreUICategoryScreen::HandlePrompt(FName PromptId)
{
	if (PromptId == FName("Accept"))
	{
		// While the query is being typed, a click on Accept does nothing.
		if (SearchState == 1)
		{
			return;
		}
		if (bAtCategories)
		{
			HandleCategoryEntered(SelectedCategory);
		}
		else if (UNorvaSettingsCoreUIRow* Row = FocusedRow.Get())
		{
			// Matches NativeOnPreviewKeyDown: a result is opened, not activated.
			if (SearchState == 2)
			{
				OpenSearchResult(Row);
			}
			else
			{
				Row->TryActivate();
			}
		}
	}
	else if (PromptId == FName("Category"))
	{
		SelectRelative(1);
	}
	else if (PromptId == FName("Apply"))
	{
		ApplyChanges();
	}
	else if (PromptId == FName("Revert"))
	{
		RevertChanges();
	}
	else if (PromptId == FName("Reset"))
	{
		RequestReset();
	}
	else if (PromptId == FName("Back"))
	{
		HandleBack();
	}
	else if (PromptId == FName("Delete"))
	{
		if (SearchField)
		{
			SearchField->RemoveLastCharacter();
		}
	}
	else if (PromptId == FName("Space"))
	{
		if (SearchField)
		{
			SearchField->AppendText(TEXT(" "));
		}
	}
}

// Shows a category only after focus has rested on its rail item for 0.08 seconds, so moving
// quickly along the rail does not show each one passed.
void UNorvaSettingsCoreUICategoryScreen::StartRailRest(int32 Index)
{
	TWeakObjectPtr<UNorvaSettingsCoreUICategoryScreen> Weak(this);
	FNorvaSettingsCoreUITweens::Tween(this, RailRestKey, 0.08f,
		[Weak, Index]()
		{
			UNorvaSettingsCoreUICategoryScreen* Screen = Weak.Get();
			// The level, the rail or the active navigation may have changed during the wait, so
			// all are checked again.
			if (!Screen || !Screen->bAtCategories || !Screen->RailList || Screen->ActiveNavigation != Screen->RailList)
			{
				return;
			}
			// Only while focus still rests on the same item.
			const TArray<UNorvaSettingsCoreUIRailItem*>& Items = Screen->RailList->Items;
			// The index was captured earlier and the items may differ by now, hence the range and
			// null checks.
			if (Items.IsValidIndex(Index) && Items[Index] && Items[Index]->HasUserFocus(Screen->GetOwningPlayer()))
			{
				Screen->ShowCategory(Index, false);
			}
		});
}

// Uses the same key as StartRailRest, so it ends the wait that call began.
void UNorvaSettingsCoreUICategoryScreen::StopRailRest() { FNorvaSettingsCoreUITweens::Stop(this, RailRestKey, false); }
