/*
 * Shows a list of setting rows for one category at a time, with navigation widgets to switch
 * between categories. OnShown builds everything once and later only refreshes it; choices in the
 * navigation arrive through delegates and lead to ShowCategory, which rebuilds the rows.
 * SelectedCategory is what the navigation points at and ListCategory what the rows were built for,
 * and the two can differ for a while. bAtCategories tells whether the player is on the navigation
 * or among the rows. The focused row's item is remembered per category, so that coming back
 * returns to it.
 */
#include "Screens/Category/NorvaSettingsCoreUICategoryScreen.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Panels.h"
#include "Engine/LocalPlayer.h"
#include "Navigation/NorvaSettingsCoreUIRail.h"
#include "Navigation/NorvaSettingsCoreUISwitcher.h"
#include "Navigation/NorvaSettingsCoreUITabStrip.h"
#include "Navigation/NorvaSettingsCoreUITiles.h"
#include "NorvaSettingsCoreInputDeviceSubsystem.h"
#include "NorvaSettingsCoreKeyboardLayout.h"
#include "NorvaSettingsCoreUISettings.h"
#include "Narration/NorvaSettingsCoreUINarrationSubsystem.h"
#include "Screens/NorvaSettingsCoreUIKeySets.h"
#include "Templates/NorvaSettingsCoreUITemplate.h"
#include "Templates/UnrealTemplate.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"
#include "Widgets/NorvaSettingsCoreUIList.h"
#include "Widgets/NorvaSettingsCoreUIPromptBar.h"
#include "Widgets/NorvaSettingsCoreUIRow.h"
#include "Widgets/NorvaSettingsCoreUIShelf.h"
#include "Widgets/NorvaSettingsCoreUITextField.h"

namespace
{
// An empty list gives 0 as well, so the result still needs a validity check before it is used as
// an index.
int32 ClampToCount(int32 Index, int32 Count) { return Count > 0 ? FMath::Clamp(Index, 0, Count - 1) : 0; }

// The remainder of a negative number is negative, hence the added Count: with 4 categories, -1
// becomes 3 and 4 becomes 0.
int32 WrapToCount(int32 Index, int32 Count) { return Count > 0 ? ((Index % Count) + Count) % Count : 0; }

int32 FindCategoryById(const TArray<FNorvaSettingsCoreUICategory>& List, FName Id)
{
	// Categories without an Id cannot be told apart, so None finds nothing instead of the first
	// unnamed one.
	if (Id.IsNone())
	{
		return INDEX_NONE;
	}
	for (int32 Index = 0; Index < List.Num(); ++Index)
	{
		if (List[Index].Id == Id)
		{
			return Index;
		}
	}
	return INDEX_NONE;
}
} // namespace

UNorvaSettingsCoreUICategoryScreen::UNorvaSettingsCoreUICategoryScreen()
{
	PreviousTabKeys = NorvaSettingsCoreUI::DefaultPreviousTabKeys();
	NextTabKeys = NorvaSettingsCoreUI::DefaultNextTabKeys();
	ApplyKeys = NorvaSettingsCoreUI::DefaultApplyKeys();
	ResetKeys = NorvaSettingsCoreUI::DefaultResetKeys();
	RevertKeys = {EKeys::Gamepad_Special_Left, EKeys::BackSpace};
	CloseKeys = {EKeys::Gamepad_Special_Right};
	SearchKeys = {EKeys::Gamepad_RightThumbstick, EKeys::F};
}

void UNorvaSettingsCoreUICategoryScreen::NativeConstruct()
{
	Super::NativeConstruct();
	ListenToInputState();
	bUsingTouch = IsUsingTouch();
	if (!KeyboardLayoutHandle.IsValid())
	{
		// Weak, because a lambda delegate does not follow the screen's lifetime and could be
		// called after it is gone.
		TWeakObjectPtr<UNorvaSettingsCoreUICategoryScreen> Weak(this);
		// Key names in the counter and prompts follow the keyboard layout.
		KeyboardLayoutHandle = NorvaSettingsCore::AddKeyboardLayoutListener(FSimpleDelegate::CreateLambda(
			[Weak]()
			{
				UNorvaSettingsCoreUICategoryScreen* Screen = Weak.Get();
				if (Screen && Screen->bBuilt)
				{
					Screen->RefreshPendingCounter();
				}
			}));
	}
}

void UNorvaSettingsCoreUICategoryScreen::NativeDestruct()
{
	if (KeyboardLayoutHandle.IsValid())
	{
		NorvaSettingsCore::RemoveKeyboardLayoutListener(KeyboardLayoutHandle);
		// Reset, so that a widget constructed again registers again.
		KeyboardLayoutHandle.Reset();
	}
	if (UNorvaSettingsCoreInputDeviceSubsystem* Devices = InputDevices.Get())
	{
		Devices->OnInputStateChanged.Remove(InputStateHandle);
	}
	InputDevices.Reset();
	InputStateHandle.Reset();
	Super::NativeDestruct();
}

void UNorvaSettingsCoreUICategoryScreen::ListenToInputState()
{
	UNorvaSettingsCoreInputDeviceSubsystem* Devices = UNorvaSettingsCoreInputDeviceSubsystem::Get(GetOwningLocalPlayer());
	// Nothing to do when already listening to this subsystem, or when there is none now and was
	// none before. This lets both NativeConstruct and OnShown call in.
	if (Devices == InputDevices.Get() && (InputStateHandle.IsValid() || !Devices))
	{
		return;
	}
	if (UNorvaSettingsCoreInputDeviceSubsystem* Old = InputDevices.Get())
	{
		Old->OnInputStateChanged.Remove(InputStateHandle);
	}
	InputDevices = Devices;
	InputStateHandle.Reset();
	if (Devices)
	{
		// The state at the time of subscribing is the baseline the first change is compared with.
		ListenedInputMethod = GetInputMethod();
		ListenedGamepadFamily = GetGamepadFamily();
		InputStateHandle = Devices->OnInputStateChanged.AddUObject(this, &UNorvaSettingsCoreUICategoryScreen::HandleInputStateChanged);
	}
}

void UNorvaSettingsCoreUICategoryScreen::HandleInputStateChanged()
{
	const ENorvaSettingsCoreInputMethod Method = GetInputMethod();
	const ENorvaSettingsCoreGamepadFamily Family = GetGamepadFamily();
	// The gamepad family counts only while a gamepad is in use; a change of family during mouse
	// play does not repeat the hints.
	if (Method != ListenedInputMethod || (Method == ENorvaSettingsCoreInputMethod::Gamepad && Family != ListenedGamepadFamily))
	{
		// Hints are spoken again for another way of playing.
		bHintsSpoken = false;
	}
	ListenedInputMethod = Method;
	ListenedGamepadFamily = Family;
	const bool bTouch = Method == ENorvaSettingsCoreInputMethod::Touch;
	// Only going to or from touch changes the layout here; a switch between mouse and gamepad
	// leaves it alone.
	if (bTouch != bUsingTouch)
	{
		bUsingTouch = bTouch;
		if (bBuilt)
		{
			UpdateLayout();
			RefreshRows();
		}
	}
	if (SearchState == 1)
	{
		FollowTypingInput();
	}
}

void UNorvaSettingsCoreUICategoryScreen::OnInputMethodChanged()
{
	bUsingTouch = IsUsingTouch();
	if (bBuilt)
	{
		UpdateLayout();
		RefreshRows();
		RefreshPendingCounter();
	}
}

void UNorvaSettingsCoreUICategoryScreen::BindParts()
{
	// Binding twice would make each prompt or back press arrive twice.
	if (bPartsBound)
	{
		return;
	}
	bPartsBound = true;
	// A tree without a bound list may still hold a scroll box under the expected name.
	if (!ContentList && WidgetTree)
	{
		ContentList = Cast<UScrollBox>(WidgetTree->FindWidget(GetListName()));
	}
	if (PromptBar)
	{
		if (PromptClass)
		{
			PromptBar->PromptClass = PromptClass;
		}
		PromptBar->SetOwningPlayerIndex(FMath::Max(OwningPlayerIndex, 0));
		PromptBar->OnPromptClickedNative.AddUObject(this, &UNorvaSettingsCoreUICategoryScreen::HandlePrompt);
	}
	if (TouchBackButton)
	{
		TouchBackButton->OnClickedNative.AddUObject(this, &UNorvaSettingsCoreUICategoryScreen::HandleTouchBack);
	}
	BindSearchParts();
	// A tree built in code gets its navigation from GetOrCreateNavigation, when a kind is first
	// needed.
	if (!bTreeBuilt)
	{
		// A designed tree binds the navigation parts it has; the first one leads.
		for (UNorvaSettingsCoreUICategoryNav* Nav : GetNavigationWidgets())
		{
			BindNavigation(Nav);
			if (!ActiveNavigation)
			{
				ActiveNavigation = Nav;
			}
		}
	}
}

void UNorvaSettingsCoreUICategoryScreen::OnShown()
{
	Super::OnShown();
	ListenToInputState();
	if (bBuilt)
	{
		// The screen is the top again: what is there is brought up to date.
		RefreshAll();
		return;
	}
	// From here on StartAtCategory acts at once instead of storing its index.
	bBuilt = true;
	BindParts();
	Categories.Reset();
	BuildCategories(Categories);
	SelectedCategory = ClampToCount(SelectedCategory, Categories.Num());
	for (UNorvaSettingsCoreUICategoryNav* Nav : GetNavigationWidgets())
	{
		Nav->SetCategories(Categories);
	}
	SetNavigationSelection();
	UpdateLayout();
	// -1 means that no start category was asked for. A requested one wins over bStartAtCategories
	// and opens the screen among its rows.
	if (PendingStartCategory == -1 && Traits.bTwoLevels && Traits.bStartAtCategories)
	{
		bAtCategories = true;
	}
	else
	{
		bAtCategories = false;
		if (PendingStartCategory != -1)
		{
			// Clamped only now, as the number of categories was unknown when the index was stored:
			// 7 with 4 categories opens index 3.
			SelectedCategory = ClampToCount(PendingStartCategory, Categories.Num());
			PendingStartCategory = -1;
			SetNavigationSelection();
		}
	}
	// Laid out once more, now that bAtCategories and the selection are settled.
	UpdateLayout();
	RebuildList();
	RefreshRestartNotice();
	UpdateSearchAvailable();
}

void UNorvaSettingsCoreUICategoryScreen::OnClosed()
{
	// Stored before the base class closes the screen, so the next visit can return to this row.
	RememberFocusedRow();
	Super::OnClosed();
}

void UNorvaSettingsCoreUICategoryScreen::OnAreaChanged()
{
	Super::OnAreaChanged();
	UpdateLayout();
}

// Rows come first, because a refresh can hide the focused one and the focus check right after
// relies on their visibility. Categories follow, and may rebuild the list.
void UNorvaSettingsCoreUICategoryScreen::RefreshAll()
{
	RefreshRows();
	MoveFocusOffHiddenRow();
	RefreshCategories();
	RefreshDescription();
	RefreshPendingCounter();
	RefreshRestartNotice();
	UpdateSearchAvailable();
}

void UNorvaSettingsCoreUICategoryScreen::RefreshRows()
{
	for (UNorvaSettingsCoreUIRow* Row : ListRows)
	{
		if (Row)
		{
			Row->Refresh();
		}
	}
}

// A row takes precedence over the category. With neither, OutDescription stays as the caller
// passed it.
void UNorvaSettingsCoreUICategoryScreen::DescribeItem(UNorvaSettingsCoreUIRow* Row, int32 CategoryIndex, FNorvaSettingsCoreUIItemDescription& OutDescription)
{
	if (Row)
	{
		OutDescription.Title = Row->GetRowName();
		OutDescription.Text = Row->GetRowHint();
	}
	else if (Categories.IsValidIndex(CategoryIndex))
	{
		OutDescription.Title = Categories[CategoryIndex].Name;
	}
}

void UNorvaSettingsCoreUICategoryScreen::RebuildList()
{
	// During a search the list belongs to the results, so rebuilding must not put category rows in
	// their place.
	if (SearchState != 0)
	{
		RebuildSearchResults();
		return;
	}
	const bool bSelectedValid = Categories.IsValidIndex(SelectedCategory);
	// The scroll offset is kept only when the same category is built again, compared by position
	// and by Id. Another category starts at the top.
	const bool bKeepScroll = ListCategory != -1 && ListCategory == SelectedCategory && bSelectedValid && Categories[SelectedCategory].Id == ListCategoryId;
	UNorvaSettingsCoreUIRow* Focused = FocusedRow.Get();
	APlayerController* Player = GetOwningPlayer();
	// Read before the children are cleared, since the old row loses its focus with them.
	const bool bKeepFocus =
		bKeepScroll && !bAtCategories && Focused && (Focused->HasUserFocus(Player) || Focused->HasUserFocusedDescendants(Player));
	const float KeptOffset = ContentList ? ContentList->GetScrollOffset() : 0.f;

	ListRows.Reset();
	FocusedRow.Reset();
	// Set before the focus target is sought: FindFocusTarget looks up the remembered row under
	// ListCategory.
	ListCategory = bSelectedValid ? SelectedCategory : -1;
	ListCategoryId = bSelectedValid ? Categories[SelectedCategory].Id : NAME_None;

	if (ContentList)
	{
		ContentList->ClearChildren();
		TArray<UNorvaSettingsCoreUIRow*> Built;
		if (bSelectedValid)
		{
			BuildRows(SelectedCategory, ContentList, Built);
		}
		for (UNorvaSettingsCoreUIRow* Row : Built)
		{
			if (!Row)
			{
				// Entries that BuildRows left null are dropped here.
				continue;
			}
			Row->SetOwningPlayerIndex(FMath::Max(OwningPlayerIndex, 0));
			Row->OnRowFocusedNative.AddUObject(this, &UNorvaSettingsCoreUICategoryScreen::HandleRowFocused);
			Row->OnValueChangedNative.AddUObject(this, &UNorvaSettingsCoreUICategoryScreen::HandleRowValueChanged);
			ApplyRowLayout(Row);
			ListRows.Add(Row);
		}
		if (bKeepScroll)
		{
			ContentList->SetScrollOffset(KeptOffset);
		}
		else
		{
			ContentList->ScrollToStart();
		}
	}

	// Only notes the row. Real focus moves at the end of the method, and only if a row of this
	// list held it before.
	FocusedRow = FindFocusTarget();
	OnRowsBuilt();

	bool bHasPreview = false;
	{
		// The guard puts the flag back when the block ends, also after the early break.
		TGuardValue<bool> PreviewOnly(bDescribingForPreview, true);
		for (UNorvaSettingsCoreUIRow* Row : ListRows)
		{
			FNorvaSettingsCoreUIItemDescription Description;
			DescribeItem(Row, ListCategory, Description);
			if (!Description.Preview.IsNull())
			{
				bHasPreview = true;
				break;
			}
		}
	}
	if (bHasPreview != bListHasPreview)
	{
		bListHasPreview = bHasPreview;
		// The template context carries the flag.
		UpdateLayout();
	}

	RefreshDescription();
	RefreshPendingCounter();
	if (bKeepFocus && FocusedRow.IsValid())
	{
		// The rows are new widgets, so the focus has to be given to the new one explicitly.
		FocusRow(FocusedRow.Get(), EFocusCause::SetDirectly);
	}
}

void UNorvaSettingsCoreUICategoryScreen::RefreshCategories()
{
	TArray<FNorvaSettingsCoreUICategory> Old = Categories;
	Categories.Reset();
	BuildCategories(Categories);

	const bool bCountChanged = Old.Num() != Categories.Num();
	bool bIdsChanged = bCountChanged;
	for (int32 Index = 0; !bIdsChanged && Index < Categories.Num(); ++Index)
	{
		// Only Ids count as a change. A new name under the same Id is passed to the navigation
		// below without a rebuild of the rows.
		bIdsChanged = Old[Index].Id != Categories[Index].Id;
	}

	// Categories that moved, were inserted or were replaced: the selection, the
	// remembered rows and the list follow their Ids, not their positions.
	bool bListKept = false;
	const FName SelectedId = Old.IsValidIndex(SelectedCategory) ? Old[SelectedCategory].Id : NAME_None;
	// Without an Id the selected category cannot be followed, so the positions stay as they are.
	if (bIdsChanged && !SelectedId.IsNone())
	{
		TMap<int32, FName> Moved;
		for (const TPair<int32, FName>& Entry : RememberedItems)
		{
			// With A, B, C and a new X in front, B moves from 1 to 2 and its remembered row moves
			// along. Entries of categories that are gone are dropped.
			const int32 NewIndex = Old.IsValidIndex(Entry.Key) ? FindCategoryById(Categories, Old[Entry.Key].Id) : INDEX_NONE;
			if (NewIndex != INDEX_NONE)
			{
				Moved.Add(NewIndex, Entry.Value);
			}
		}
		RememberedItems = Moved;
		const int32 NewSelected = FindCategoryById(Categories, SelectedId);
		if (NewSelected != INDEX_NONE)
		{
			SelectedCategory = NewSelected;
			// The rows already show the selected category, so it is enough to correct their index.
			if (Old.IsValidIndex(ListCategory) && Old[ListCategory].Id == SelectedId && ListCategoryId == SelectedId)
			{
				ListCategory = NewSelected;
				bListKept = true;
			}
		}
	}
	// If the selected category is gone, its position is kept as far as possible: index 3 with 2
	// categories left becomes 1.
	SelectedCategory = ClampToCount(SelectedCategory, Categories.Num());

	for (UNorvaSettingsCoreUICategoryNav* Nav : GetNavigationWidgets())
	{
		if (!bIdsChanged && Nav->Categories.Num() == Categories.Num())
		{
			Nav->Categories = Categories;
			Nav->RefreshItems();
		}
		else
		{
			Nav->SetCategories(Categories);
		}
		Nav->SetSelectedCategory(SelectedCategory);
	}

	// The list is built again when it no longer shows the selected category as it was listed.
	const bool bListStale = ListCategory != -1
		&& (ListCategory != SelectedCategory || !Categories.IsValidIndex(ListCategory) || Categories[ListCategory].Id != ListCategoryId);
	// A kept list is left alone even when the count changed, so adding another category does not
	// disturb the rows or their focus.
	if (!bListKept && (bCountChanged || bListStale))
	{
		RebuildList();
	}
}

bool UNorvaSettingsCoreUICategoryScreen::IsRowShown(const UNorvaSettingsCoreUIRow* Row) const { return Row && Row->IsRowVisible(); }

bool UNorvaSettingsCoreUICategoryScreen::IsRowTarget(const UNorvaSettingsCoreUIRow* Row) const { return IsRowShown(Row) && Row->IsFocusable(); }

// Prefers the row remembered for this category, then the first one that can take focus. A
// remembered row that is hidden or disabled for focus is passed over; null means that no row
// qualifies.
UNorvaSettingsCoreUIRow* UNorvaSettingsCoreUICategoryScreen::FindFocusTarget() const
{
	if (const FName* Item = RememberedItems.Find(ListCategory))
	{
		// Rows without an item would all match None, so None counts as nothing remembered.
		if (!Item->IsNone())
		{
			for (UNorvaSettingsCoreUIRow* Row : ListRows)
			{
				if (Row && Row->GetRowItem() == *Item && IsRowTarget(Row))
				{
					return Row;
				}
			}
		}
	}
	for (UNorvaSettingsCoreUIRow* Row : ListRows)
	{
		if (IsRowTarget(Row))
		{
			return Row;
		}
	}
	return nullptr;
}

void UNorvaSettingsCoreUICategoryScreen::MoveFocusOffHiddenRow()
{
	UNorvaSettingsCoreUIRow* Row = FocusedRow.Get();
	if (!Row || IsRowShown(Row) || ListRows.Num() < 2)
	{
		return;
	}
	// The nearest row below or above that can take focus (a heading cannot).
	const int32 Index = ListRows.Find(Row);
	UNorvaSettingsCoreUIRow* Found = nullptr;
	if (Index == INDEX_NONE)
	{
		// The focused row is no longer in the list and has no neighbours, so the first usable row
		// is taken.
		for (UNorvaSettingsCoreUIRow* Candidate : ListRows)
		{
			if (IsRowTarget(Candidate))
			{
				Found = Candidate;
				break;
			}
		}
	}
	else
	{
		// Searches outwards, the row below first: from index 2 of 5 the order is 3, 1, 4, 0.
		// Positions outside the list are skipped.
		for (int32 Distance = 1; !Found && Distance < ListRows.Num(); ++Distance)
		{
			for (const int32 At : {Index + Distance, Index - Distance})
			{
				if (ListRows.IsValidIndex(At) && IsRowTarget(ListRows[At]))
				{
					Found = ListRows[At];
					break;
				}
			}
		}
	}
	if (!Found)
	{
		return;
	}
	if (bAtCategories)
	{
		// Focusing a row here would pull the player off the navigation, as HandleRowFocused leaves
		// the category level. Only the noted row changes.
		FocusedRow = Found;
	}
	else
	{
		FocusRow(Found, EFocusCause::SetDirectly);
	}
}

void UNorvaSettingsCoreUICategoryScreen::RememberFocusedRow()
{
	const UNorvaSettingsCoreUIRow* Row = FocusedRow.Get();
	// -1 means that the rows belong to no category, so there is nothing to remember them under.
	if (Row && ListCategory != -1)
	{
		RememberedItems.Add(ListCategory, Row->GetRowItem());
	}
}

// Row must not be null. The item is stored right away, so a rebuild that replaces the widgets can
// find the matching row.
void UNorvaSettingsCoreUICategoryScreen::TakeFocusedRow(UNorvaSettingsCoreUIRow* Row)
{
	FocusedRow = Row;
	if (ListCategory != -1)
	{
		RememberedItems.Add(ListCategory, Row->GetRowItem());
	}
}

// Does not move the focus; that is left to the caller. Calling it among the rows does nothing, so
// the page change is not played again.
void UNorvaSettingsCoreUICategoryScreen::LeaveCategoryLevel()
{
	if (!bAtCategories)
	{
		return;
	}
	bAtCategories = false;
	UpdateLayout();
	if (Template)
	{
		Template->PlayPageChange(1);
	}
	RefreshPendingCounter();
}

void UNorvaSettingsCoreUICategoryScreen::FocusRow(UNorvaSettingsCoreUIRow* Row, EFocusCause Cause)
{
	if (!Row)
	{
		return;
	}
	TakeFocusedRow(Row);
	// Under another screen the row is noted but gets no focus; GetFocusTarget offers it later.
	if (IsTopScreen())
	{
		FocusForPlayer(Row, Cause);
	}
	UpdateFocusHighlight();
}

void UNorvaSettingsCoreUICategoryScreen::FocusDefault()
{
	if (bAtCategories)
	{
		UWidget* Item = ActiveNavigation ? ActiveNavigation->GetSelectedItem() : nullptr;
		if (Item && IsTopScreen())
		{
			FocusForPlayer(Item, EFocusCause::SetDirectly);
		}
		// Returns even without an item, so the rows do not take the focus while the player is
		// choosing a category.
		return;
	}
	FocusRow(FindFocusTarget(), EFocusCause::SetDirectly);
}

UNorvaSettingsCoreUIRow* UNorvaSettingsCoreUICategoryScreen::FindRow(FName Item) const
{
	for (UNorvaSettingsCoreUIRow* Row : ListRows)
	{
		if (Row && Row->GetRowItem() == Item)
		{
			return Row;
		}
	}
	return nullptr;
}

const TArray<UNorvaSettingsCoreUITab*>& UNorvaSettingsCoreUICategoryScreen::GetTabs() const
{
	// Static, because the method returns a reference that must outlive the call.
	static const TArray<UNorvaSettingsCoreUITab*> None;
	return TabStrip ? TabStrip->Tabs : None;
}

void UNorvaSettingsCoreUICategoryScreen::ShowCategory(int32 Index, bool bFocusRow)
{
	if (!Categories.IsValidIndex(Index))
	{
		return;
	}
	if (SearchState != 0)
	{
		// Ended before the rebuild, as RebuildList would otherwise build search results again.
		StopSearch();
	}
	// Has to come before RebuildList, which changes ListCategory and so the key the row is stored
	// under.
	RememberFocusedRow();
	const int32 Old = SelectedCategory;
	SelectedCategory = Index;
	if (ActiveNavigation)
	{
		ActiveNavigation->SetSelectedCategory(Index);
	}
	RebuildList();
	UpdateHeader(GetThemeView());
	if (bFocusRow)
	{
		FocusRow(FindFocusTarget(), EFocusCause::SetDirectly);
	}
	if (Template && Index != Old && !bAtCategories)
	{
		// The sign follows the order of the categories: from 1 to 3 passes 1, back again passes
		// -1.
		Template->PlayPageChange(Index > Old ? 1 : -1);
	}
}

void UNorvaSettingsCoreUICategoryScreen::SelectCategory(int32 CategoryIndex)
{
	if (Categories.Num() == 0)
	{
		return;
	}
	// Stepping past either end goes round. With a single category the index stays the same, so no
	// sound plays.
	const int32 Index = WrapToCount(CategoryIndex, Categories.Num());
	if (Index != SelectedCategory)
	{
		PlayThemeSound(ENorvaSettingsCoreUISoundRole::Navigate);
	}
	ShowCategory(Index, !bAtCategories);
	if (bAtCategories)
	{
		FocusDefault();
	}
	NarrateCategory(true);
}

void UNorvaSettingsCoreUICategoryScreen::SetAtCategories(bool bAt, bool bFocus)
{
	// A layout without two levels has no category level, so a request for it ends among the rows.
	const bool bNew = bAt && Traits.bTwoLevels;
	if (bNew != bAtCategories)
	{
		bAtCategories = bNew;
		UpdateLayout();
		if (Template && !bAtCategories)
		{
			Template->PlayPageChange(1);
		}
		RefreshPendingCounter();
	}
	if (!bFocus)
	{
		return;
	}
	UWidget* Item = bAtCategories && ActiveNavigation ? ActiveNavigation->GetSelectedItem() : nullptr;
	if (Item)
	{
		if (IsTopScreen())
		{
			FocusForPlayer(Item, EFocusCause::SetDirectly);
		}
		return;
	}
	// Also reached at the category level when the navigation has no selected item.
	FocusRow(FindFocusTarget(), EFocusCause::SetDirectly);
}

void UNorvaSettingsCoreUICategoryScreen::StartAtCategory(int32 CategoryIndex)
{
	if (!bBuilt)
	{
		PendingStartCategory = CategoryIndex;
		return;
	}
	// Compared with ListCategory, since the tiles can move the selection ahead of the rows. An
	// invalid index changes no category, but the player is still taken to the rows.
	if (Categories.IsValidIndex(CategoryIndex) && CategoryIndex != ListCategory)
	{
		ShowCategory(CategoryIndex, false);
	}
	SetAtCategories(false, true);
}

// Tried in order: the search field or its on-screen key, the selected category item, the noted
// row, the remembered or first usable row, and last the base class. The noted row only has to be
// visible here, not focusable.
UWidget* UNorvaSettingsCoreUICategoryScreen::GetFocusTarget() const
{
	if (SearchState == 1 && SearchField)
	{
		UWidget* Key = bKeyboardShown && Keyboard ? Keyboard->FindFocusedKey() : nullptr;
		return Key ? Key : static_cast<UWidget*>(SearchField);
	}
	if (bAtCategories && ActiveNavigation)
	{
		if (UWidget* Item = ActiveNavigation->GetSelectedItem())
		{
			return Item;
		}
	}
	if (UNorvaSettingsCoreUIRow* Row = FocusedRow.Get(); IsRowShown(Row))
	{
		return Row;
	}
	if (UNorvaSettingsCoreUIRow* Row = FindFocusTarget())
	{
		return Row;
	}
	return Super::GetFocusTarget();
}

void UNorvaSettingsCoreUICategoryScreen::HandleRowFocused(UNorvaSettingsCoreUIRow* Row)
{
	if (!Row)
	{
		return;
	}
	TakeFocusedRow(Row);
	const UNorvaSettingsCoreUISettings* Settings = UNorvaSettingsCoreUISettings::Get();
	// A row focused by mouse scrolls only if the project setting asks for it, because scrolling
	// moves the rows under the pointer.
	if (!Row->bFocusedByMouse || (Settings && Settings->bScrollListsOnHover))
	{
		ScrollRowIntoView(Row);
	}
	// Focus can reach a row directly, for example by a click, without the category being entered
	// first.
	LeaveCategoryLevel();
	RefreshDescription();
	RefreshPendingCounter();
	// Focus set by code stays silent; rebuilds and refreshes would otherwise speak.
	if (Row->bFocusedByUser)
	{
		NarrateRow(Row);
	}
}

void UNorvaSettingsCoreUICategoryScreen::HandleRowValueChanged(UNorvaSettingsCoreUIRow* Row)
{
	RefreshDescription();
	RefreshPendingCounter();
	RefreshCategoriesAfterRowChange(Row);
	// A null Row still refreshes the screen; only the narration needs it.
	if (Row)
	{
		NarrateValueAfterRest(Row);
	}
}

TArray<UNorvaSettingsCoreUICategoryNav*> UNorvaSettingsCoreUICategoryScreen::GetNavigationWidgets() const
{
	TArray<UNorvaSettingsCoreUICategoryNav*> Found;
	// The order matters: in a designed tree the first part found becomes the active navigation.
	// The casts give the list a single element type.
	for (UNorvaSettingsCoreUICategoryNav* Nav : {static_cast<UNorvaSettingsCoreUICategoryNav*>(TabStrip), static_cast<UNorvaSettingsCoreUICategoryNav*>(RailList),
			 static_cast<UNorvaSettingsCoreUICategoryNav*>(CategorySwitcher), static_cast<UNorvaSettingsCoreUICategoryNav*>(HubTiles)})
	{
		if (Nav)
		{
			Found.Add(Nav);
		}
	}
	return Found;
}

void UNorvaSettingsCoreUICategoryScreen::RefreshCategoryItems()
{
	for (UNorvaSettingsCoreUICategoryNav* Nav : GetNavigationWidgets())
	{
		if (Nav->Categories.Num() == Categories.Num())
		{
			Nav->Categories = Categories;
			Nav->RefreshItems();
		}
		else
		{
			Nav->SetCategories(Categories);
			// New items need the selection set again; the branch above leaves it as it was.
			Nav->SetSelectedCategory(SelectedCategory);
		}
	}
}

void UNorvaSettingsCoreUICategoryScreen::SetNavigationSelection()
{
	for (UNorvaSettingsCoreUICategoryNav* Nav : GetNavigationWidgets())
	{
		Nav->SetSelectedCategory(SelectedCategory);
	}
}

UNorvaSettingsCoreUICategoryNav* UNorvaSettingsCoreUICategoryScreen::GetOrCreateNavigation(ENorvaSettingsCoreUINavigationKind Kind)
{
	UNorvaSettingsCoreUICategoryNav* Nav = nullptr;
	switch (Kind)
	{
	case ENorvaSettingsCoreUINavigationKind::Rail: Nav = RailList; break;
	case ENorvaSettingsCoreUINavigationKind::Switcher: Nav = CategorySwitcher; break;
	case ENorvaSettingsCoreUINavigationKind::Tiles: Nav = HubTiles; break;
	default: Nav = TabStrip; break;
	}
	// A designed tree is not given parts it lacks, so the result can be null there.
	if (Nav || !bTreeBuilt || !WidgetTree)
	{
		return Nav;
	}
	switch (Kind)
	{
	case ENorvaSettingsCoreUINavigationKind::Rail:
		RailList = CreateWidget<UNorvaSettingsCoreUIRail>(WidgetTree, UNorvaSettingsCoreUIRail::StaticClass(), FName("RailList"));
		if (RailList)
		{
			RailList->ItemClass = RailItemClass;
		}
		Nav = RailList;
		break;
	case ENorvaSettingsCoreUINavigationKind::Switcher:
		Nav = CategorySwitcher = CreateWidget<UNorvaSettingsCoreUISwitcher>(WidgetTree, UNorvaSettingsCoreUISwitcher::StaticClass(), FName("CategorySwitcher"));
		break;
	case ENorvaSettingsCoreUINavigationKind::Tiles:
		HubTiles = CreateWidget<UNorvaSettingsCoreUITiles>(WidgetTree, UNorvaSettingsCoreUITiles::StaticClass(), FName("HubTiles"));
		if (HubTiles)
		{
			HubTiles->TileClass = TileClass;
		}
		Nav = HubTiles;
		break;
	default:
		TabStrip = CreateWidget<UNorvaSettingsCoreUITabStrip>(WidgetTree, UNorvaSettingsCoreUITabStrip::StaticClass(), FName("TabStrip"));
		if (TabStrip && TabClass)
		{
			TabStrip->TabClass = TabClass;
		}
		Nav = TabStrip;
		break;
	}
	if (Nav)
	{
		NorvaSettingsCoreUI::EnsureChild(PartsShelf, Nav);
		BindNavigation(Nav);
	}
	return Nav;
}

void UNorvaSettingsCoreUICategoryScreen::BindNavigation(UNorvaSettingsCoreUICategoryNav* Nav)
{
	// A part is bound once only, or each choice would be handled twice. The weak pointers do not
	// keep it alive.
	if (!Nav || BoundNavigation.Contains(TWeakObjectPtr<UNorvaSettingsCoreUICategoryNav>(Nav)))
	{
		return;
	}
	BoundNavigation.Add(Nav);
	Nav->SetOwningPlayerIndex(FMath::Max(OwningPlayerIndex, 0));
	Nav->SetStepKeys(PreviousTabKeys, NextTabKeys);
	Nav->OnCategoryChosen.AddUObject(this, &UNorvaSettingsCoreUICategoryScreen::HandleCategoryChosen);
	Nav->OnCategoryFocused.AddUObject(this, &UNorvaSettingsCoreUICategoryScreen::HandleCategoryFocused);
	Nav->OnCategoryEntered.AddUObject(this, &UNorvaSettingsCoreUICategoryScreen::HandleCategoryEntered);
	// A part created after the screen was built starts with the current categories and selection.
	Nav->SetCategories(Categories);
	Nav->SetSelectedCategory(SelectedCategory);
}

void UNorvaSettingsCoreUICategoryScreen::HandleCategoryChosen(int32 Index)
{
	// A rest still pending from an earlier item could otherwise switch the category again after
	// this choice.
	StopRailRest();
	if (Index != SelectedCategory)
	{
		PlayThemeSound(ENorvaSettingsCoreUISoundRole::Navigate);
	}
	// At the category level the focus stays on the navigation.
	ShowCategory(Index, !bAtCategories);
	NarrateCategory(true);
}

void UNorvaSettingsCoreUICategoryScreen::HandleCategoryFocused(int32 Index)
{
	const bool bRailOrTiles = ActiveNavigation && (ActiveNavigation == RailList || ActiveNavigation == HubTiles);
	if (bRailOrTiles && Categories.IsValidIndex(Index))
	{
		const UNorvaSettingsCoreUIUserWidget* Item = nullptr;
		if (ActiveNavigation == RailList && RailList->Items.IsValidIndex(Index))
		{
			Item = RailList->Items[Index];
		}
		else if (ActiveNavigation == HubTiles && HubTiles->Tiles.IsValidIndex(Index))
		{
			Item = HubTiles->Tiles[Index];
		}
		// Only focus moved by the player is spoken.
		if (Item && Item->bFocusedByUser)
		{
			SpeakCategoryItem(Index);
		}
	}
	// The tiles only move the selection; the list follows when a tile is entered.
	if (ActiveNavigation && ActiveNavigation == HubTiles)
	{
		if (Categories.IsValidIndex(Index))
		{
			// The rows still show the old category from here on, and ListCategory keeps its index
			// until HandleCategoryEntered compares the two.
			SelectedCategory = Index;
			RefreshPendingCounter();
		}
		return;
	}
	// During a search the selected category counts too, because the list shows results instead of
	// its rows.
	if (Index != SelectedCategory || SearchState != 0)
	{
		// Focus resting on a rail item shows its category without entering it.
		StartRailRest(Index);
	}
}

void UNorvaSettingsCoreUICategoryScreen::HandleCategoryEntered(int32 Index)
{
	StopRailRest();
	// The tiles have already moved SelectedCategory, so only ListCategory tells whether the rows
	// are right. An empty list is built again as well.
	if (Index != ListCategory || ListRows.Num() == 0)
	{
		ShowCategory(Index, false);
	}
	// Called directly, because without a focusable row no focus event would come to leave the
	// level.
	LeaveCategoryLevel();
	FocusRow(FindFocusTarget(), EFocusCause::SetDirectly);
	NarrateCategory(true);
}

void UNorvaSettingsCoreUICategoryScreen::HandleTouchBack() { HandleBack(); }

