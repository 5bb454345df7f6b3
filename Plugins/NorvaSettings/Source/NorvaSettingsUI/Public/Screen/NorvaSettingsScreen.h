#pragma once
// The screen on which a player changes the settings: the category screen
// filled from the player's settings collection through the player's view.
// One category per collection category with a visible setting, one row per
// setting under its section headings, the key-mapping rows of a key list,
// one shared preview per preview class, and the profile chip in the header.
// Everything is read from the model at each refresh; the screen keeps no
// values. Game thread only.

#include "CoreMinimal.h"
#include "GameplayTagContainer.h"
#include "InputCoreTypes.h"
#include "Model/NorvaSettingsModelTypes.h"
#include "NorvaSettingsCoreInputMethod.h"
#include "Screen/NorvaSettingsVideoMemoryWatch.h"
#include "Screens/Category/NorvaSettingsCoreUICategoryScreen.h"
#include "Templates/SubclassOf.h"
#include "UObject/WeakObjectPtr.h"
#include "NorvaSettingsScreen.generated.h"

class UNorvaSetting;
class UNorvaSettingsCostBlock;
class UNorvaSettingsVideoMemoryMeter;
class UNorvaSettingsCoreUIText;
class UNorvaSettingsPreview;
class UNorvaSettingsProfileChip;
class UNorvaSettingsRow;
class UNorvaSettingsSettingRow;
class UNorvaSettingsSubsystem;
class UUserWidget;
struct FNorvaSettingsRowClassLayer;

/** A heading of the list and the setting rows under it. */
struct FNorvaSettingsScreenSection
{
	TWeakObjectPtr<UNorvaSettingsCoreUIText> Heading;
	TArray<TWeakObjectPtr<UNorvaSettingsRow>> Rows;
	/** The heading was the list's first child. */
	bool bFirst = false;
};

/** One preview widget shared by the rows whose settings name the same preview class. */
struct FNorvaSettingsScreenPreviewGroup
{
	struct FEntry
	{
		TWeakObjectPtr<UNorvaSettingsRow> Row;
		TWeakObjectPtr<USizeBox> Holder;
	};
	TWeakObjectPtr<UNorvaSettingsPreview> Preview;
	TArray<FEntry> Entries;
};

UCLASS()
class UNorvaSettingsScreen : public UNorvaSettingsCoreUICategoryScreen
{
	GENERATED_BODY()

public:
	UNorvaSettingsScreen();

	UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
	TMap<TSubclassOf<UNorvaSetting>, TSubclassOf<UNorvaSettingsRow>> RowClasses;
	UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
	TArray<FKey> ProfileKeys;
	UPROPERTY(BlueprintReadOnly, Instanced)
	UNorvaSettingsProfileChip* ProfileChip = nullptr;
	/** The description panel's widgets; a designed tree may supply them. */
	UPROPERTY(BlueprintReadOnly, Instanced)
	UNorvaSettingsVideoMemoryMeter* VideoMemoryMeter = nullptr;
	UPROPERTY(BlueprintReadOnly, Instanced)
	UNorvaSettingsCostBlock* CostBlock = nullptr;
	/** The cost in one line beside the description's title (the band form). */
	UPROPERTY(BlueprintReadOnly, Instanced)
	UNorvaSettingsCostBlock* CostBand = nullptr;

	UFUNCTION(BlueprintPure)
	int32 GetSelectedTab() const { return GetSelectedCategory(); }
	UFUNCTION(BlueprintPure)
	int32 GetTabCount() const { return GetCategoryCount(); }
	/** Wraps the index into the categories, so -1 selects the last. */
	UFUNCTION(BlueprintCallable)
	void SelectTab(int32 TabIndex);
	/** Opens the category with the tag; false when there is none or it shows no setting. */
	UFUNCTION(BlueprintCallable)
	bool OpenCategoryWithTag(FGameplayTag CategoryTag);
	UFUNCTION(BlueprintCallable)
	void OpenProfiles();

	/** The focused row when it is a settings row. */
	UNorvaSettingsRow* GetFocusedRow() const;
	/** The row class that shows the setting; none when no layer has one. */
	UClass* GetRowClassFor(const UNorvaSetting* Setting) const;
	/** The screen's own row classes, the project's, the built-in rows. */
	TArray<FNorvaSettingsRowClassLayer> GetRowClassLayers() const;
	/** The preview shown under the row; none when its holder is hidden. */
	UWidget* FindRowCompanion(const UNorvaSettingsCoreUIRow* Row) const;
	/** After the list was filled: column titles, headings, previews and section texts. */
	void OnListRebuilt();
	/** Updates key-mapping rows in place, or rebuilds the list when the set of mappings changed. */
	void RefreshKeyMappingRows();
	void UpdateProfileChip();
	/** Every label the prompt of the kind can show (kind 0 is Accept). */
	void BuildPrompts(int32 PromptKind, TArray<FText>& OutLabels) const override;
	/** The profiles hint after the hints of the category screen. */
	void BuildSpokenHints(TArray<FText>& OutHints) const override;

	const TArray<UNorvaSettingsRow*>& GetSettingsRows() const { return SettingsRows; }
	const TArray<UNorvaSettingsRow*>& GetColumnTitleRows() const { return ColumnTitleRows; }
	const TArray<FNorvaSettingsScreenSection>& GetSections() const { return Sections; }
	const TArray<FNorvaSettingsScreenPreviewGroup>& GetPreviewGroups() const { return PreviewGroups; }
	/** Per shown category, the index of its collection category. */
	const TArray<int32>& GetCategoryIndices() const { return CategoryIndices; }
	/** The owning player's settings subsystem, looked up at each call. */
	UNorvaSettingsSubsystem* GetSettingsSubsystem() const;
	/** The bound subsystem, else the owning player's. */
	UNorvaSettingsSubsystem* FindSettingsSubsystem() const;
	/** The settings screen's list is its own. */
	FName GetListName() const override { return FName("SettingsList"); }
	bool IsBound() const { return SettingsSubsystem.IsValid(); }

	// Category screen hooks.
	void BuildDefaultWidgetTree() override;
	void BuildCategories(TArray<FNorvaSettingsCoreUICategory>& OutCategories) override;
	void BuildRows(int32 CategoryIndex, UPanelWidget* List, TArray<UNorvaSettingsCoreUIRow*>& OutRows) override;
	void RefreshRows() override;
	/** Only the categories that hold the row's setting. */
	void RefreshCategoriesAfterRowChange(UNorvaSettingsCoreUIRow* Row) override;
	void OnRowsBuilt() override { OnListRebuilt(); }
	UWidget* GetScrollAnchor(UNorvaSettingsCoreUIRow* Row) const override;
	void OnShown() override;
	void OnCovered() override;
	void OnClosed() override;
	void OnAreaChanged() override;

	// Description.
	/** Title, text, facts and preview, then video memory and cost. */
	void DescribeItem(UNorvaSettingsCoreUIRow* Row, int32 CategoryIndex, FNorvaSettingsCoreUIItemDescription& OutDescription) override;
	/** Up to four values of the collection category, for a tile without a summary of its own. */
	TArray<FText> BuildCategorySummary(int32 CollectionIndex) const;
	const FNorvaSettingsVideoMemoryWatch& GetVideoMemoryWatch() const { return VideoMemoryWatch; }
	FNorvaSettingsVideoMemoryWatch& GetVideoMemoryWatch() { return VideoMemoryWatch; }

	// Pending changes, Apply, Revert, Reset.
	int32 GetPendingCount() const override;
	bool NeedsRestart() const override;
	bool MayNeedRestart() const override;
	bool HasApplyStep() const override { return true; }
	bool CanResetCategory() const override { return true; }
	void ApplyPendingChanges() override;
	void RevertPendingChanges() override;
	void ResetCategory(int32 CategoryIndex) override;
	void DiscardPendingChanges() override;
	/** Applies what is pending; false when unbound or nothing waits. */
	bool RequestApply();
	/** Puts pending values back; false when unbound or nothing waits. */
	bool RequestRevert();
	/** An Apply from this screen is running (its toast follows). */
	bool IsApplyRequested() const { return bApplyRequested; }

	// Search.
	/** One item per setting row and per key mapping of every category, as the list shows them and under its headings. */
	void BuildSearchEntries(TArray<FNorvaSettingsCoreUISearchEntry>& OutEntries) const override;
	/** A row for the result, made like a list row; none when its setting or mapping is gone. */
	UNorvaSettingsCoreUIRow* MakeSearchResultRow(const FNorvaSettingsCoreUISearchEntry& Entry) override;
	/** The key column picked in a result moves over to the same mapping's row in its category. */
	void TransferRowState(UNorvaSettingsCoreUIRow* From, UNorvaSettingsCoreUIRow* To) override;
	FText GetSearchRuleText(bool bUnspaced) const override;
	FText GetSearchCountText(int32 Count) const override;
	FText GetSearchAllCountText(int32 Count) const override;
	FText GetSearchEmptyText() const override;
	FText GetSearchNoMatchText(const FText& Query) const override;
	FText GetSearchLimitText(int32 Shown, int32 Total) const override;
	/** Remembers which items there are; a running search runs again when they changed (settings shown or hidden). */
	void SyncSearchItems();

	UFUNCTION()
	void HandleSettingsApplied(bool bRestartRequired);
	UFUNCTION()
	void HandleConfirmationEnded(ENorvaSettingsConfirmationResult Result);
	UFUNCTION()
	void HandleControlsChanged();
	UFUNCTION()
	void HandleInputMethodChanged(ENorvaSettingsCoreInputMethod InputMethod, ENorvaSettingsCoreGamepadFamily GamepadFamily);
	UFUNCTION()
	void HandleProfilesChanged();
	UFUNCTION()
	void HandleServerValuesChanged();
	UFUNCTION()
	void HandleAvailabilityChanged();

	/** Refreshes run so far, full ones and those after a value change (tests watch the re-entrancy guard with it). */
	int32 GetRefreshCount() const { return RefreshCount; }
	/** Full refreshes (categories, list, search) run so far. */
	int32 GetFullRefreshCount() const { return FullRefreshCount; }

protected:
	void NativeOnInitialized() override;
	FReply NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;

private:
	void Bind();
	void Unbind();
	/** A value changed: what it changed, or everything when a setting appeared or went. */
	void OnViewChanged(UNorvaSetting* Setting, const FString& Value);
	/** Rows, the badges of the changed settings' categories, description, counter and notice. */
	void RefreshValues();
	/** Pending counts and summaries of the categories holding a changed setting; consumes ChangedSettings. */
	void UpdateChangedCategories();
	/** The badge and the summary of one shown category from its collection category. */
	void FillCategoryValues(FNorvaSettingsCoreUICategory& Shown, int32 CollectionIndex, const FNorvaSettingsPlayerView& View) const;
	/** Looks again which settings shown under conditions on other values are visible; true when that changed. */
	bool UpdateShownSettings();
	/** RefreshAll unless a refresh is running; the search items follow. */
	void GuardedRefresh();
	void RunRefreshAll();
	/** The collection category behind a screen category; null outside. */
	const struct FNorvaSettingsCategory* FindCollectionCategory(int32 ScreenIndex) const;
	void GetProfileHintKeys(FKey& OutGamepad, FKey& OutKeyboard) const;
	void UpdateSectionHeadings();
	void PlacePreviews();
	void UpdatePreviewRooms();
	void HandlePreviewRowFocused(UNorvaSettingsCoreUIRow* Row);
	void BindRowRequests(UNorvaSettingsRow* Row);
	void DescribeVideoMemory(const UNorvaSettingsCoreUIRow* Row, int32 CategoryIndex, FNorvaSettingsCoreUIItemDescription& OutDescription);
	void DescribeCost(const UNorvaSettingsCoreUIRow* Row, FNorvaSettingsCoreUIItemDescription& OutDescription);

	UPROPERTY(Transient)
	TArray<UNorvaSettingsRow*> SettingsRows;
	UPROPERTY(Transient)
	TArray<UNorvaSettingsRow*> ColumnTitleRows;

	TArray<int32> CategoryIndices;
	TArray<FName> SearchItemIds;
	TArray<FNorvaSettingsScreenSection> Sections;
	TArray<FNorvaSettingsScreenPreviewGroup> PreviewGroups;
	TWeakObjectPtr<UNorvaSettingsSubsystem> SettingsSubsystem;
	FNorvaSettingsVideoMemoryWatch VideoMemoryWatch;
	FDelegateHandle ViewChangedHandle;
	FDelegateHandle CultureChangedHandle;
	FDelegateHandle LayoutListenerHandle;
	/** The visible settings among those shown under conditions on other values, when last looked at. */
	TArray<const UNorvaSetting*> ShownSettings;
	/** Settings whose values changed since the last value refresh. */
	TArray<const UNorvaSetting*> ChangedSettings;
	/** The Accept prompt's labels for the shown settings; they change only with the settings shown. */
	mutable TArray<FText> AcceptLabels;
	mutable bool bAcceptLabelsKnown = false;
	bool bRefreshing = false;
	bool bApplyRequested = false;
	int32 RefreshCount = 0;
	int32 FullRefreshCount = 0;
};
