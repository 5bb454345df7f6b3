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
	UWidget* BuildValueWidget() override;
	void RefreshValue() override;
	void RefreshValueVisuals(const FNorvaSettingsCoreUIThemeView& View) override;

	FName Item;
	FText Name;
	FText Hint;
	FText Value;
	bool bShown = true;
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
	}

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
};
