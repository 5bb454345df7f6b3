#pragma once
// A category screen whose categories and rows a test sets (rows may be
// hidden, headings, or missing), that counts its list builds and spoken
// notices, and a row with a value text that ends in an ellipsis.

#include "Components/TextBlock.h"
#include "Screens/Category/NorvaSettingsCoreUICategoryScreen.h"
#include "Widgets/NorvaSettingsCoreUIRow.h"
#include "CategoryScreenTestTypes.generated.h"

UCLASS()
class UTestCategoryRow : public UNorvaSettingsCoreUIRow
{
	GENERATED_BODY()

public:
	FName GetRowItem() const override { return Item; }
	FText GetRowName() const override { return Name; }
	FText GetRowHint() const override { return Hint; }
	bool IsRowVisible() const override { return bShown; }
	ENorvaSettingsCoreUINarrationRole GetNarrationRole() const override
	{
		return bHeadingRow ? ENorvaSettingsCoreUINarrationRole::Heading : Super::GetNarrationRole();
	}
	UWidget* BuildValueWidget() override;
	void RefreshValue() override;
	void RefreshValueVisuals(const FNorvaSettingsCoreUIThemeView& View) override;

	FName Item;
	FText Name;
	FText Hint;
	FText Value;
	bool bShown = true;
	bool bHeadingRow = false;
	UPROPERTY() UTextBlock* ValueText = nullptr;
};

/** What one row of the test screen is. */
struct FTestRowSpec
{
	FName Item;
	/** A heading takes no focus. */
	bool bHeading = false;
	/** Leaves a gap (none) in what BuildRows returns. */
	bool bMissing = false;
};

UCLASS()
class UTestCategoryScreen : public UNorvaSettingsCoreUICategoryScreen
{
	GENERATED_BODY()

public:
	void BuildCategories(TArray<FNorvaSettingsCoreUICategory>& OutCategories) override { OutCategories = Given; }
	void BuildRows(int32 CategoryIndex, UPanelWidget* List, TArray<UNorvaSettingsCoreUIRow*>& OutRows) override;
	void DescribeItem(UNorvaSettingsCoreUIRow* Row, int32 CategoryIndex, FNorvaSettingsCoreUIItemDescription& OutDescription) override;
	bool NeedsRestart() const override { return bNeedsRestart; }
	bool MayNeedRestart() const override { return bMayNeedRestart; }
	void SpeakNotice(const FText& Text) override { Spoken.Add(Text.ToString()); }
	/** The last step of every layout pass; may ask for another pass from inside it. */
	void FitFooter() override
	{
		++Fits;
		if (bReenterLayout)
		{
			UpdateLayout();
		}
		if (bRealFit)
		{
			Super::FitFooter();
		}
	}
	int32 GetPendingCount() const override { return Pending; }
	bool HasApplyStep() const override { return bApplyStep; }
	bool CanResetCategory() const override { return bCanReset; }
	void ApplyPendingChanges() override { ++Applied; Pending = 0; }
	void RevertPendingChanges() override { ++Reverted; Pending = 0; }
	void ResetCategory(int32 CategoryIndex) override { ResetIds.Add(Given.IsValidIndex(CategoryIndex) ? Given[CategoryIndex].Id : NAME_None); }
	void DiscardPendingChanges() override { ++Discarded; }
	void BuildSearchEntries(TArray<FNorvaSettingsCoreUISearchEntry>& OutEntries) const override { OutEntries = Entries; }
	UNorvaSettingsCoreUIRow* MakeSearchResultRow(const FNorvaSettingsCoreUISearchEntry& Entry) override;
	void Speak(const FText& Text, ENorvaSettingsCoreUINarrationClass /*Class*/) override
	{
		if (!Text.IsEmpty())
		{
			Lines.Add(Text.ToString());
		}
	}
	bool IsNarrating() const override { return bNarrating; }
	bool IsBrief() const override { return bBrief; }
	/** Adds a search entry for each row of every category (name = item). */
	void AddEntriesForRows();

	/** Adds a category of the name and Id with rows "<name>.0" ... of the count. */
	void AddCategory(const char* CategoryName, FName Id, int32 RowCount);
	/** The row of the item in the list; none when it is not listed. */
	class UTestCategoryRow* Row(const char* Item) const;

	TArray<FNorvaSettingsCoreUICategory> Given;
	/** Per category name, its rows. */
	TMap<FString, TArray<FTestRowSpec>> RowSpecs;
	/** Items whose rows are built hidden. */
	TArray<FName> Hidden;
	/** Per item, the value text its row shows. */
	TMap<FName, FString> Values;
	/** Facts every row's description carries. */
	TArray<FNorvaSettingsCoreUIDetailFact> Facts;
	/** The preview every row's description points at; none for no preview. */
	UPROPERTY() UObject* PreviewObject = nullptr;
	/** Used instead when set: a path to an asset. */
	FString PreviewPath;
	bool bNoHints = false;
	bool bNeedsRestart = false;
	bool bMayNeedRestart = false;
	int32 Builds = 0;
	int32 Fits = 0;
	bool bReenterLayout = false;
	TArray<FString> Spoken;
	bool bRealFit = false;
	int32 Pending = 0;
	bool bApplyStep = false;
	bool bCanReset = false;
	int32 Applied = 0;
	int32 Reverted = 0;
	int32 Discarded = 0;
	TArray<FName> ResetIds;
	TArray<FNorvaSettingsCoreUISearchEntry> Entries;
	/** What the screen said through Speak. */
	TArray<FString> Lines;
	bool bNarrating = false;
	bool bBrief = false;
};
