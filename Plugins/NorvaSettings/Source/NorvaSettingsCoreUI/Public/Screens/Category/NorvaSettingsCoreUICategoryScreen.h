#pragma once
// The generic screen of categories with rows: a navigation widget chooses
// the category, a list shows its rows, a description column explains the
// focused row, a header carries the title and the restart notice and a
// footer the pending counter and the prompt bar. A subclass supplies the
// content through the hooks; the screen builds its parts once, keeps them
// on a shelf and shows them through the portals of a layout template, so a
// change of layout, area, level or search moves parts without rebuilding
// them. Game thread.

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "NorvaSettingsCoreUITypes.h"
#include "Narration/NorvaSettingsCoreUINarrationItem.h"
#include "Narration/NorvaSettingsCoreUINarrationTypes.h"
#include "Screens/Category/NorvaSettingsCoreUISearchIndex.h"
#include "Screens/NorvaSettingsCoreUIArea.h"
#include "Screens/NorvaSettingsCoreUIFact.h"
#include "Widgets/Keyboard/NorvaSettingsCoreUIKeyboard.h"
#include "Screens/NorvaSettingsCoreUIScreen.h"
#include "UObject/SoftObjectPtr.h"
#include "NorvaSettingsCoreUICategoryScreen.generated.h"

class UBorder;
class UHorizontalBox;
class UImage;
class UNorvaSettingsCoreInputDeviceSubsystem;
class UNorvaSettingsCoreUIButton;
class UNorvaSettingsCoreUICategoryNav;
class UNorvaSettingsCoreUIIcon;
class UNorvaSettingsCoreUIInlineText;
class UNorvaSettingsCoreUIKeyboard;
class UNorvaSettingsCoreUIPlayerBadge;
class UNorvaSettingsCoreUIPortal;
class UNorvaSettingsCoreUIPromptBar;
class UNorvaSettingsCoreUIRail;
class UNorvaSettingsCoreUIRailItem;
class UNorvaSettingsCoreUIRow;
class UNorvaSettingsCoreUIShelf;
class UNorvaSettingsCoreUIStackSubsystem;
class UNorvaSettingsCoreUISwitcher;
class UNorvaSettingsCoreUITab;
class UNorvaSettingsCoreUITabStrip;
class UNorvaSettingsCoreUITemplate;
class UNorvaSettingsCoreUITextField;
class UNorvaSettingsCoreUITile;
class UNorvaSettingsCoreUITiles;
class UNorvaSettingsCoreUIPrompt;
class UOverlay;
class UPanelWidget;
class UScrollBox;
class UScrollBoxSlot;
class USizeBox;
class UTextBlock;
class UVerticalBox;

/** One fact of the description column (cost, pending state, limits ...): the record rows fill. */
using FNorvaSettingsCoreUIDetailFact = FNorvaSettingsCoreUIFact;

/** What the description column shows for a row or a category. */
struct FNorvaSettingsCoreUIItemDescription
{
	FText Title;
	FText Text;
	TArray<FNorvaSettingsCoreUIDetailFact> Facts;
	/** A texture or material; none shows no preview. */
	TSoftObjectPtr<UObject> Preview;
};

UCLASS(Abstract)
class UNorvaSettingsCoreUICategoryScreen : public UNorvaSettingsCoreUIScreen
{
	GENERATED_BODY()

public:
	UNorvaSettingsCoreUICategoryScreen();

	// Class settings.
	UPROPERTY(EditDefaultsOnly, BlueprintReadOnly) TArray<FKey> PreviousTabKeys;
	UPROPERTY(EditDefaultsOnly, BlueprintReadOnly) TArray<FKey> NextTabKeys;
	UPROPERTY(EditDefaultsOnly, BlueprintReadOnly) TArray<FKey> ApplyKeys;
	UPROPERTY(EditDefaultsOnly, BlueprintReadOnly) TArray<FKey> RevertKeys;
	UPROPERTY(EditDefaultsOnly, BlueprintReadOnly) TArray<FKey> ResetKeys;
	UPROPERTY(EditDefaultsOnly, BlueprintReadOnly) TArray<FKey> CloseKeys;
	/** Keyboard keys open the search only with Ctrl held. */
	UPROPERTY(EditDefaultsOnly, BlueprintReadOnly) TArray<FKey> SearchKeys;
	UPROPERTY(EditDefaultsOnly, BlueprintReadOnly) ENorvaSettingsCoreUISearchMode SearchMode = ENorvaSettingsCoreUISearchMode::Auto;
	UPROPERTY(EditDefaultsOnly, BlueprintReadOnly) FText ScreenTitle;
	UPROPERTY(EditDefaultsOnly, BlueprintReadOnly) bool bAskBeforeDiscarding = true;
	UPROPERTY(EditDefaultsOnly, BlueprintReadOnly) TSubclassOf<UNorvaSettingsCoreUITab> TabClass;
	UPROPERTY(EditDefaultsOnly, BlueprintReadOnly) TSubclassOf<UNorvaSettingsCoreUIRailItem> RailItemClass;
	UPROPERTY(EditDefaultsOnly, BlueprintReadOnly) TSubclassOf<UNorvaSettingsCoreUITile> TileClass;
	UPROPERTY(EditDefaultsOnly, BlueprintReadOnly) TSubclassOf<UNorvaSettingsCoreUIPrompt> PromptClass;

	// Parts: a designed tree may provide any of them; the built tree makes them all.
	UPROPERTY(BlueprintReadOnly) UWidget* Backdrop = nullptr;
	UPROPERTY(BlueprintReadOnly) UTextBlock* TitleText = nullptr;
	UPROPERTY(BlueprintReadOnly) UTextBlock* NoticeText = nullptr;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUIIcon* NoticeIcon = nullptr;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUIPlayerBadge* PlayerBadge = nullptr;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUIButton* TouchBackButton = nullptr;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUITabStrip* TabStrip = nullptr;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUIRail* RailList = nullptr;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUISwitcher* CategorySwitcher = nullptr;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUITiles* HubTiles = nullptr;
	UPROPERTY(BlueprintReadOnly) UTextBlock* CategoryTitle = nullptr;
	UPROPERTY(BlueprintReadOnly) UBorder* ListPanel = nullptr;
	UPROPERTY(BlueprintReadOnly) UScrollBox* ContentList = nullptr;
	UPROPERTY(BlueprintReadOnly) UBorder* DescriptionPanel = nullptr;
	UPROPERTY(BlueprintReadOnly) UTextBlock* DescriptionTitle = nullptr;
	UPROPERTY(BlueprintReadOnly) UTextBlock* DescriptionText = nullptr;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUIInlineText* DescriptionLine = nullptr;
	UPROPERTY(BlueprintReadOnly) UImage* DescriptionPreview = nullptr;
	UPROPERTY(BlueprintReadOnly) UPanelWidget* DescriptionStatus = nullptr;
	UPROPERTY(BlueprintReadOnly) UWidget* PendingCounter = nullptr;
	UPROPERTY(BlueprintReadOnly) UTextBlock* PendingCounterText = nullptr;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUIPromptBar* PromptBar = nullptr;
	UPROPERTY(BlueprintReadOnly) UHorizontalBox* HeaderActions = nullptr;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUIButton* SearchEntry = nullptr;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUITextField* SearchField = nullptr;
	UPROPERTY(BlueprintReadOnly) UTextBlock* SearchCount = nullptr;
	UPROPERTY(BlueprintReadOnly) UTextBlock* SearchMessage = nullptr;
	UPROPERTY(BlueprintReadOnly) UTextBlock* SearchRule = nullptr;
	UPROPERTY(BlueprintReadOnly) UTextBlock* SearchHint = nullptr;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUIKeyboard* Keyboard = nullptr;

	// Reflected interface.
	UFUNCTION(BlueprintCallable) void OpenCategory(int32 CategoryIndex) { StartAtCategory(CategoryIndex); }
	UFUNCTION(BlueprintCallable) void SelectCategory(int32 CategoryIndex);
	UFUNCTION(BlueprintPure) int32 GetCategoryCount() const { return Categories.Num(); }
	UFUNCTION(BlueprintPure) int32 GetSelectedCategory() const { return SelectedCategory; }
	UFUNCTION(BlueprintPure) bool IsAtCategories() const { return bAtCategories; }
	UFUNCTION(BlueprintPure) bool IsSearchAvailable() const { return bSearchAvailable; }
	UFUNCTION(BlueprintPure) bool IsSearching() const { return SearchState != 0; }

	// Operations for code.
	/** After values, availability or input changed: rows, focus, categories, description, counter, notice, search. */
	void RefreshAll();
	/** The navigation widgets show Categories again, after a subclass updated them in place (same Ids). */
	void RefreshCategoryItems();
	/** Rebuilds the list of the selected category, keeping scroll and focus while it stays the same category. */
	void RebuildList();
	/** Describes the focused row again (callers run it after DescribeItem's answer changed). */
	void RefreshDescription();
	/** The first listed row showing the item; none when no row does. */
	UNorvaSettingsCoreUIRow* FindRow(FName Item) const;
	/** Shows the category and focuses the list; before the first build the index waits for it. */
	void StartAtCategory(int32 CategoryIndex);
	/** The tab strip's tabs; empty without a tab strip. */
	const TArray<UNorvaSettingsCoreUITab*>& GetTabs() const;
	/** The traits' row width and value share as the row's value layout, and the option dots default. */
	void ApplyRowLayout(UNorvaSettingsCoreUIRow* Row);
	/** The layout pass: traits, navigation widget, template context and the parts; not re-entered. */
	void UpdateLayout();
	/** The height of a strip or band description for the traits' lines and facts, rounded up. */
	float MeasureDetailHeight(const FNorvaSettingsCoreUIThemeView& View) const;
	/** The restart notice: text, visibility, and spoken once when it turns on. */
	void RefreshRestartNotice();
	/** Shows the category (valid indices only); with bFocusRow focus moves into its list. */
	void ShowCategory(int32 Index, bool bFocusRow);
	/** Enters or leaves the category level (two-level layouts only). */
	void SetAtCategories(bool bAt, bool bFocus);
	/** The row to focus in the list: the remembered one when shown and focusable, else the first such row. */
	UNorvaSettingsCoreUIRow* FindFocusTarget() const;
	/** Focuses the row (its item becomes the category's remembered one). */
	void FocusRow(UNorvaSettingsCoreUIRow* Row, EFocusCause Cause);
	/** The navigation widget's item at the category level, else the list's focus target. */
	void FocusDefault();

	// Screen and widget virtuals.
	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;
	void OnInputMethodChanged() override;
	UWidget* GetFocusTarget() const override;
	TOptional<FSlateRect> GetContentRect() const override;
	void CollectPartRects(TArray<FNorvaSettingsCoreUIScreenPartRect>& OutRects) const override;
	FText GetScreenTitle() const override { return ScreenTitle; }
	void PlayEnterAnimation() override;
	void OnShown() override;
	void OnClosed() override;
	void OnAreaChanged() override;

	// Hooks a subclass supplies content through.
	virtual void BuildCategories(TArray<FNorvaSettingsCoreUICategory>& /*OutCategories*/) {}
	/** Creates the rows of one category, adds them to List and returns them in order. */
	virtual void BuildRows(int32 /*CategoryIndex*/, UPanelWidget* /*List*/, TArray<UNorvaSettingsCoreUIRow*>& /*OutRows*/) {}
	virtual void RefreshRows();
	/** After a row changed its value: the categories' pending counts and summaries (here all of them are built again). */
	virtual void RefreshCategoriesAfterRowChange(UNorvaSettingsCoreUIRow* /*Row*/) { RefreshCategories(); }
	/** A row's description, or the category's when Row is none. */
	virtual void DescribeItem(UNorvaSettingsCoreUIRow* Row, int32 CategoryIndex, FNorvaSettingsCoreUIItemDescription& OutDescription);
	/**
	 * True while a list rebuild asks each row's description only for its preview: a description may
	 * leave out its facts and the column's side work then, as nothing else of it is read.
	 */
	bool IsDescribingForPreview() const { return bDescribingForPreview; }
	/** True while the search entries are only counted (whether search is offered): their texts may stay empty then. */
	bool IsCountingSearchEntries() const { return bCountingSearchEntries; }
	/** Changes waiting for Apply (counter, Apply and Revert, the discard question). */
	UFUNCTION(BlueprintPure) virtual int32 GetPendingCount() const { return 0; }
	virtual bool NeedsRestart() const { return false; }
	/** The screen holds anything that could need a restart: the notice keeps its room. */
	virtual bool MayNeedRestart() const { return false; }
	virtual bool HasApplyStep() const { return false; }
	virtual void ApplyPendingChanges() {}
	virtual void RevertPendingChanges() {}
	virtual bool CanResetCategory() const { return false; }
	virtual void ResetCategory(int32 /*CategoryIndex*/) {}
	virtual void DiscardPendingChanges() {}
	virtual FName GetListName() const { return FName("ContentList"); }
	virtual void TransferRowState(UNorvaSettingsCoreUIRow* /*From*/, UNorvaSettingsCoreUIRow* /*To*/) {}
	virtual void OnRowsBuilt() {}
	virtual bool ShowsFocusHighlight() const { return false; }
	/** A widget that must stay in view with the row (its section heading); none by default. */
	virtual UWidget* GetScrollAnchor(UNorvaSettingsCoreUIRow* /*Row*/) const { return nullptr; }

	// Steps that search, prompts, focus highlight and narration fill in.
	/** The pending counter, the touch back label and the prompt entries. */
	virtual void RefreshPendingCounter();
	/** Whether search can be opened now. */
	virtual void UpdateSearchAvailable();
	/** While searching, the list shows the search results: rebuilds them. */
	virtual void RebuildSearchResults();
	/** The footer fitted to its width. */
	virtual void FitFooter();
	/** The persistent focus highlight follows the focused element. */
	virtual void UpdateFocusHighlight();
	/** The Back prompt's label shown by the touch back button. */
	virtual FText GetBackLabel() const;
	/** The pending counter's text for a count. */
	virtual FText GetPendingCounterText(int32 Count) const;
	/** A spoken notice for the screen's player. */
	virtual void SpeakNotice(const FText& Text);
	/** The search parts' events bound, once. */
	virtual void BindSearchParts();
	/** A prompt of the prompt bar was clicked. */
	virtual void HandlePrompt(FName PromptId);
	/** While typing a search: the player's way of typing changed (on-screen keyboard or not). */
	virtual void FollowTypingInput();
	/** A shown search ends without a sound or a spoken line. */
	virtual void StopSearch();
	/** The selected category spoken, with its focused row or without. */
	virtual void NarrateCategory(bool bWithRow);
	/** The category of the search result a row shows; -1 when it shows none. */
	virtual int32 GetSearchResultCategory(const UNorvaSettingsCoreUIRow* Row) const;

	// Navigation, keys and the Back chain.
	/** The previous (-1) or next (+1) category, wrapping; ignored with fewer than two categories. */
	void SelectRelative(int32 Delta);
	/** Moves the player's focus to the row by navigation (Home, End, Page Up and Down). */
	void MoveFocusToRow(UNorvaSettingsCoreUIRow* Row);
	/** Scrolls the row (with its anchor) into view with a margin. */
	void ScrollRowIntoView(UNorvaSettingsCoreUIRow* Row);
	/** The focused row scrolled into view, away from the category level. */
	void ScrollFocusedRowIntoView();
	/** The discard question with pending changes, else the screen base's Back. */
	void RequestClose();
	/** The key is a search key: a gamepad key of SearchKeys, or a keyboard one with Ctrl and without Alt. */
	bool IsSearchKey(const FKeyEvent& KeyEvent) const;
	bool HandleBack() override;

	// Prompts, pending changes and confirmations.
	UFUNCTION(BlueprintCallable) void ApplyChanges();
	UFUNCTION(BlueprintCallable) void RevertChanges();
	UFUNCTION(BlueprintCallable) void RequestReset();
	/** The Id of a standard prompt (0 Accept ... 7 Space); none above. */
	static FName GetStandardPromptId(int32 Index);
	/** The prompt's key for gamepad or keyboard; Which picks the previous (0) or next (1) category set. */
	FKey GetPromptKey(int32 Index, bool bGamepad, int32 Which = 0) const;
	FText GetPromptLabel(int32 Index) const;
	/** Every label the standard prompt can show, so the bar keeps its width. */
	virtual void BuildPrompts(int32 Index, TArray<FText>& OutLabels) const;
	/** The dialog the reset question was shown in, while it is open. */
	TWeakObjectPtr<UNorvaSettingsCoreUIScreen> ConfirmationDialog;
	/** The last footer fit left room for the pending counter. */
	bool bCounterHasRoom = true;

	// Search.
	/** Opens the search (typing, or every entry for a script the on-screen keyboard cannot type). */
	UFUNCTION(BlueprintCallable) void OpenSearch();
	/** Ends the search and returns to the category, row and level of its opening. */
	UFUNCTION(BlueprintCallable) void CloseSearch();
	/** The searchable items; none by default. */
	virtual void BuildSearchEntries(TArray<FNorvaSettingsCoreUISearchEntry>& /*OutEntries*/) const {}
	/** A row showing a result; none by default. */
	virtual UNorvaSettingsCoreUIRow* MakeSearchResultRow(const FNorvaSettingsCoreUISearchEntry& /*Entry*/) { return nullptr; }
	virtual FText GetSearchRuleText(bool bUnspaced) const;
	virtual FText GetSearchCountText(int32 Count) const;
	virtual FText GetSearchAllCountText(int32 Count) const;
	virtual FText GetSearchEmptyText() const;
	virtual FText GetSearchNoMatchText(const FText& Query) const;
	virtual FText GetSearchLimitText(int32 Shown, int32 Total) const;
	/** Runs the query against the index and lists the results. */
	void RunSearch();
	/** From typing to the results; closes the search when no result row can take focus. */
	void ShowSearchResults();
	void EnterSearchTyping(bool bFocusField);
	void AnnounceSearchCount();
	void NarrateSearchField();
	/** Goes to the result's category with its real row focused. */
	void OpenSearchResult(UNorvaSettingsCoreUIRow* Row);
	/** Places the search entry and field again after a subclass changed its header. */
	void RearrangeSearchEntry() { if (SearchField) { ArrangeSearchEntry(GetThemeView()); } }

	FNorvaSettingsCoreUISearchIndex SearchIndex;
	TArray<FNorvaSettingsCoreUISearchResult> SearchResults;
	/** Per row of ListRows while results are shown, the entry it shows. */
	TArray<int32> ResultEntryIndices;
	int32 SavedCategory = 0;
	FName SavedItemKey;
	bool bSavedAtCategories = false;
	bool bSuppressQueryEvents = false;
	bool bSearchPartsBound = false;
	FNorvaSettingsCoreUIKeyboardRowSet KeyboardRows;

	// Narration.
	FText DescribeCategoryAt(int32 Index) const;
	void DescribeRow(const UNorvaSettingsCoreUIRow* Row, FNorvaSettingsCoreUINarrationItem& OutItem) const;
	void NarrateRow(UNorvaSettingsCoreUIRow* Row);
	void SpeakHintsOnce();
	/** The key hints spoken once per input device. */
	virtual void BuildSpokenHints(TArray<FText>& OutHints) const;
	bool DescribeFocus(FNorvaSettingsCoreUINarrationItem& OutItem) const override;
	void NarrateScreen() override;
	void NarrateFocusFull() override;
	/** Every line the screen says goes through here. */
	virtual void Speak(const FText& Text, ENorvaSettingsCoreUINarrationClass Class);
	virtual bool IsNarrating() const;
	virtual bool IsBrief() const;

	/** What the template is told: the measured area, the level, input, search, keyboard and players. */
	FNorvaSettingsCoreUITemplateContext BuildTemplateContext() const;

	// Run-time state.
	UPROPERTY(Transient) UNorvaSettingsCoreUITemplate* Template = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUICategoryNav* ActiveNavigation = nullptr;
	UPROPERTY(Transient) TArray<UNorvaSettingsCoreUIRow*> ListRows;
	UPROPERTY(Transient) UNorvaSettingsCoreUIShelf* PartsShelf = nullptr;
	UPROPERTY(Transient) TMap<FName, UNorvaSettingsCoreUIPortal*> SlotPortals;

	TArray<FNorvaSettingsCoreUICategory> Categories;
	int32 SelectedCategory = 0;
	int32 ListCategory = -1;
	FName ListCategoryId;
	int32 PendingStartCategory = -1;
	bool bAtCategories = false;
	bool bBuilt = false;
	/** Per category index, the item of the row last focused in it. */
	TMap<int32, FName> RememberedItems;
	TWeakObjectPtr<UNorvaSettingsCoreUIRow> FocusedRow;
	TWeakObjectPtr<UWidget> HighlightedWidget;
	FNorvaSettingsCoreUIItemDescription CurrentDescription;
	FText ShortenedValueText;
	/** 0 not searching, 1 typing, 2 showing results. */
	uint8 SearchState = 0;
	bool bSearchAvailable = false;
	bool bKeyboardShown = false;
	bool bListHasPreview = false;
	bool bDescribingForPreview = false;
	bool bCountingSearchEntries = false;
	bool bWantsPause = false;
	bool bRestartNoticeShown = false;
	bool bReserveNoticeSpace = true;
	bool bHintsSpoken = false;
	FText LastSpokenHeading;
	FName LayoutName;
	bool bUsingTouch = false;
	FNorvaSettingsCoreUITemplateTraits Traits;

	// Parts of the built tree.
	UPROPERTY(Transient) UOverlay* TemplateHost = nullptr;
	UPROPERTY(Transient) UVerticalBox* HeaderBar = nullptr;
	UPROPERTY(Transient) UVerticalBox* ContentRegion = nullptr;
	UPROPERTY(Transient) UHorizontalBox* FooterBar = nullptr;
	UPROPERTY(Transient) USizeBox* PreviewBox = nullptr;
	UPROPERTY(Transient) USizeBox* DetailHeightBox = nullptr;
	UPROPERTY(Transient) USizeBox* PendingCounterWidth = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIPortal* HeaderBadgePortal = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIPortal* FooterBadgePortal = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIPortal* DetailPreviewPortal = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIPortal* HeaderFieldPortal = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIPortal* RailFieldPortal = nullptr;
	UPROPERTY(Transient) USizeBox* HeaderFieldBox = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIPortal* ContentKeyboardPortal = nullptr;
	UPROPERTY(Transient) UTextBlock* SearchLimitLine = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIPortal* HeaderActionsPortal = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIPortal* HeaderActionsLine = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIPortal* HeaderNavigationPortal = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIPortal* HeaderNavigationLine = nullptr;
	UPROPERTY(Transient) UHorizontalBox* NavigationLine = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIPortal* NavigationLineContent = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIPortal* NavigationLineActions = nullptr;

protected:
	void NativeConstruct() override;
	void NativeDestruct() override;
	FReply NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;
	FReply NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;
	FReply NativeOnPreviewMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
	FNavigationReply NativeOnNavigation(const FGeometry& MyGeometry, const FNavigationEvent& InNavigationEvent, const FNavigationReply& InDefaultReply) override;

	/** The navigation widget of the kind; the built tree creates a missing one. */
	UNorvaSettingsCoreUICategoryNav* GetOrCreateNavigation(ENorvaSettingsCoreUINavigationKind Kind);
	/** Player, step keys, events, categories and selection; once per widget. */
	void BindNavigation(UNorvaSettingsCoreUICategoryNav* Nav);
	void HandleCategoryChosen(int32 Index);
	void HandleCategoryFocused(int32 Index);
	void HandleCategoryEntered(int32 Index);
	void HandleRowFocused(UNorvaSettingsCoreUIRow* Row);
	void HandleRowValueChanged(UNorvaSettingsCoreUIRow* Row);
	UFUNCTION()
	void HandleTouchBack();

private:
	/** BuildCategories again; selection, remembered rows and list follow the categories' Ids. */
	void RefreshCategories();
	/** Focus leaves a row that is no longer shown for the nearest shown, focusable row. */
	void MoveFocusOffHiddenRow();
	/** The focused row's item kept for the listed category. */
	void RememberFocusedRow();
	/** The row becomes the focused one and the listed category's remembered one. */
	void TakeFocusedRow(UNorvaSettingsCoreUIRow* Row);
	/** Back from the category level into the list: layout, page motion, counter. */
	void LeaveCategoryLevel();
	/** Every navigation widget there is, in binding order. */
	TArray<UNorvaSettingsCoreUICategoryNav*> GetNavigationWidgets() const;
	/** Gives every navigation widget the selection (wrapped into its count). */
	void SetNavigationSelection();
	void BindParts();
	void HandleInputStateChanged();
	void ListenToInputState();
	bool IsRowShown(const UNorvaSettingsCoreUIRow* Row) const;
	/** The listed rows that are shown and focusable, in order. */
	TArray<UNorvaSettingsCoreUIRow*> GetTargetRows() const;
	void StartRailRest(int32 Index);
	void StopRailRest();
	void ConfirmReset(int32 AskedIndex, FName AskedId);
	/** Shows the question; OnConfirmed runs on Confirmed while the screen lives. False without a dialog. */
	bool Ask(UNorvaSettingsCoreUIStackSubsystem& Owner, const FNorvaSettingsCoreUIDialogOptions& Options,
		TFunction<void(UNorvaSettingsCoreUICategoryScreen&)> OnConfirmed);
	bool WouldUseOnScreenKeyboard() const;
	bool IsAllEntriesMode() const;
	FName GetSearchMemoryName() const;
	void BuildSearchIndex();
	void HandleQueryChanged(const FText& Text);
	void PlaceSearchLine(UTextBlock* Part, const FText& Text, bool bSpaced);
	void FillCategoryItem(int32 Index, FNorvaSettingsCoreUINarrationItem& OutItem) const;
	void NarrateValueAfterRest(UNorvaSettingsCoreUIRow* Row);
	void SpeakCategoryItem(int32 Index);
	bool IsRowTarget(const UNorvaSettingsCoreUIRow* Row) const;

	// Tree and layout.
	void CreateTemplate(FName LayoutId);
	void SwitchLayout(FName LayoutId);
	void ApplyLayout(const FNorvaSettingsCoreUIThemeView& View);
	void UpdateHeader(const FNorvaSettingsCoreUIThemeView& View);
	void ArrangeSearchEntry(const FNorvaSettingsCoreUIThemeView& View);
	void ArrangeTitleLine(UWidget* Navigation, const FNorvaSettingsCoreUIThemeView& View);
	/** The title line's width and what it needs (Notice for the restart notice, Title and Parts for the rest). */
	void MeasureTitleLine(UWidget* Navigation, bool bWithActions, const FNorvaSettingsCoreUIThemeView& View, float& OutWidth, float& OutNotice,
		float& OutTitleAndParts, float& OutParts) const;
	UNorvaSettingsCoreUIPortal* FindSlotPortal(FName Name) const;

	// Description column.
	void UpdateDetailColumn(const FNorvaSettingsCoreUIThemeView& View);
	void RefreshNoticeVisibility();
	UWidget* MakeFactWidget(const FNorvaSettingsCoreUIDetailFact& Fact, const FText& Text, bool bWrap, const FNorvaSettingsCoreUIThemeView& View);

	TWeakObjectPtr<UNorvaSettingsCoreInputDeviceSubsystem> InputDevices;
	FDelegateHandle InputStateHandle;
	FDelegateHandle KeyboardLayoutHandle;
	ENorvaSettingsCoreInputMethod ListenedInputMethod = ENorvaSettingsCoreInputMethod::KeyboardMouse;
	ENorvaSettingsCoreGamepadFamily ListenedGamepadFamily = ENorvaSettingsCoreGamepadFamily::Generic;
	bool bPartsBound = false;
	bool bInLayout = false;
	TArray<TWeakObjectPtr<UNorvaSettingsCoreUICategoryNav>> BoundNavigation;
};

namespace NorvaSettingsCoreUI
{
/** Adds the child; when the new slot is a scroll-box slot, pads it with Margin, fills it across and returns it. */
UScrollBoxSlot* AddToScrollBox(UScrollBox* ScrollBox, UWidget* Child, const FMargin& Margin);
} // namespace NorvaSettingsCoreUI
