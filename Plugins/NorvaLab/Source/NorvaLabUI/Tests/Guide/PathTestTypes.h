#pragma once
// Screens for the widget-path tests: a plain screen with a scrolled list of
// rows, a prompt bar and centred and right-justified texts; a menu list
// screen whose entries a test sets; a category screen of rows; and a row.

#include "Components/Panels.h"
#include "Components/TextBlock.h"
#include "Menus/NorvaLabMenuScreens.h"
#include "Screens/Category/NorvaSettingsCoreUICategoryScreen.h"
#include "Screens/NorvaSettingsCoreUIScreen.h"
#include "Widgets/NorvaSettingsCoreUIPromptBar.h"
#include "Widgets/NorvaSettingsCoreUIRow.h"
#include "PathTestTypes.generated.h"

UCLASS()
class UPathTestRow : public UNorvaSettingsCoreUIRow
{
	GENERATED_BODY()

public:
	FName GetRowItem() const override { return Item; }
	FText GetRowName() const override { return Name; }
	/** "Centred" and "Right": the text "Apply", centred and right-justified. */
	UWidget* BuildValueWidget() override;

	FName Item;
	FText Name;
};

/** "List": a 300-high scroll box of rows "Row0" ... "Row9" in "ListBox"; "Prompts": a bar with "Apply". */
UCLASS()
class UPathTestScreen : public UNorvaSettingsCoreUIScreen
{
	GENERATED_BODY()

public:
	void BuildDefaultWidgetTree() override;

	UPROPERTY() UScrollBox* List = nullptr;
	UPROPERTY() UNorvaSettingsCoreUIPromptBar* Prompts = nullptr;
	UPROPERTY() TArray<UPathTestRow*> Rows;
};

UCLASS()
class UPathTestOtherScreen : public UNorvaSettingsCoreUIScreen
{
	GENERATED_BODY()
};

/** Entries "Look", "Settings" and "Quit", each made by the list as a menu makes it. */
UCLASS()
class UPathTestMenu : public UNorvaLabMenuListScreen
{
	GENERATED_BODY()

public:
	void BuildDefaultWidgetTree() override;
};

/** Categories "Audio" and "Video" of three rows each ("Audio.0" ...). */
UCLASS()
class UPathTestCategoryScreen : public UNorvaSettingsCoreUICategoryScreen
{
	GENERATED_BODY()

public:
	void BuildCategories(TArray<FNorvaSettingsCoreUICategory>& OutCategories) override;
	void BuildRows(int32 CategoryIndex, UPanelWidget* List, TArray<UNorvaSettingsCoreUIRow*>& OutRows) override;
};
