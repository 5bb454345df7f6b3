#pragma once
// A settings screen for the showcase's pictures: a category screen with a
// Graphics and a Display category whose rows show a setting's name and value.

#include "Screens/Category/NorvaSettingsCoreUICategoryScreen.h"
#include "Widgets/NorvaSettingsCoreUIRow.h"
#include "ShowpieceShotTestTypes.generated.h"

UCLASS()
class UShowpieceTestRow : public UNorvaSettingsCoreUIRow
{
	GENERATED_BODY()

public:
	FName GetRowItem() const override { return Item; }
	FText GetRowName() const override { return Name; }
	FText GetValueText() const override { return Value; }
	UWidget* BuildValueWidget() override;

	FName Item;
	FText Name;
	FText Value;
};

UCLASS()
class UShowpieceTestSettingsScreen : public UNorvaSettingsCoreUICategoryScreen
{
	GENERATED_BODY()

public:
	void BuildCategories(TArray<FNorvaSettingsCoreUICategory>& OutCategories) override;
	void BuildRows(int32 CategoryIndex, UPanelWidget* List, TArray<UNorvaSettingsCoreUIRow*>& OutRows) override;
};
