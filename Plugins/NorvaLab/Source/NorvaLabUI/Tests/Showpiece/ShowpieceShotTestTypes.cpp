/*
 * Fills a category screen with fixed graphics and display settings. BuildRows chooses its table by
 * the position at which BuildCategories added the category: 0 is Graphics, any other index is
 * Display, so the two orders must agree. A row is created first and given its data afterwards,
 * which is why its value text is found by name and set again.
 */
#include "Showpiece/ShowpieceShotTestTypes.h"

#include "Blueprint/WidgetTree.h"
#include "Components/PanelWidget.h"
#include "Components/TextBlock.h"

UWidget* UShowpieceTestRow::BuildValueWidget()
{
	// BuildRows looks this widget up by the same name; rename both together.
	UTextBlock* Text = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName("ValueText"));
	Text->SetText(Value);
	Text->SetJustification(ETextJustify::Right);
	return Text;
}

void UShowpieceTestSettingsScreen::BuildCategories(TArray<FNorvaSettingsCoreUICategory>& OutCategories)
{
	for (const TCHAR* Name : {TEXT("Graphics"), TEXT("Display")})
	{
		FNorvaSettingsCoreUICategory Category;
		Category.Name = FText::FromString(Name);
		Category.Id = FName(Name);
		OutCategories.Add(Category);
	}
}

void UShowpieceTestSettingsScreen::BuildRows(int32 CategoryIndex, UPanelWidget* List, TArray<UNorvaSettingsCoreUIRow*>& OutRows)
{
	static const TCHAR* const Graphics[][2] = {{TEXT("Shadow Quality"), TEXT("Epic")}, {TEXT("Texture Quality"), TEXT("High")},
		{TEXT("Anti-Aliasing"), TEXT("TAA")}, {TEXT("Reflections"), TEXT("Medium")}, {TEXT("Foliage"), TEXT("High")}};
	static const TCHAR* const Display[][2] = {{TEXT("Window Mode"), TEXT("Fullscreen")}, {TEXT("Resolution"), TEXT("1920 x 1080")},
		{TEXT("Frame Rate Limit"), TEXT("60")}};
	const int32 Count = CategoryIndex == 0 ? UE_ARRAY_COUNT(Graphics) : UE_ARRAY_COUNT(Display);
	for (int32 Index = 0; Index < Count; ++Index)
	{
		const TCHAR* const* Entry = CategoryIndex == 0 ? Graphics[Index] : Display[Index];
		UShowpieceTestRow* Row = CreateWidget<UShowpieceTestRow>(WidgetTree);
		Row->Item = FName(Entry[0]);
		Row->Name = FText::FromString(Entry[0]);
		Row->Value = FText::FromString(Entry[1]);
		Row->SetIsFocusable(true);
		// The row's getters return the fields set above, so they are filled before the refresh.
		Row->Refresh();
		// The value widget was built with the row, before the row had its value.
		if (UTextBlock* ValueText = Row->WidgetTree->FindWidget<UTextBlock>(FName("ValueText")))
		{
			ValueText->SetText(Row->Value);
		}
		List->AddChild(Row);
		OutRows.Add(Row);
	}
}
