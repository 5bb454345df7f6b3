/*
 * Supplies the row and screen types that the category screen tests run on, with plain data in
 * place of real settings. Tests fill Given, RowSpecs and Values; the screen turns them into rows
 * in BuildRows, and into search entries in AddEntriesForRows for MakeSearchResultRow to show.
 * Specs are found by the category's name and values by the item, so both must match exactly.
 */
#include "CategoryScreenTestTypes.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Panels.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

UWidget* UTestCategoryRow::BuildValueWidget()
{
	ValueText = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName("ValueText"));
	ValueText->SetTextOverflowPolicy(ETextOverflowPolicy::Ellipsis);
	ValueText->SetClipping(EWidgetClipping::OnDemand);
	// Comes after the construction, since RefreshValue does nothing while there is no text widget.
	RefreshValue();
	return ValueText;
}

void UTestCategoryRow::RefreshValue()
{
	if (ValueText)
	{
		ValueText->SetText(Value);
	}
}

void UTestCategoryRow::RefreshValueVisuals(const FNorvaSettingsCoreUIThemeView& View)
{
	NorvaSettingsCoreUI::StyleText(ValueText, View, ENorvaSettingsCoreUITextRole::Value, GetTextColorRole());
}

void UTestCategoryScreen::AddCategory(const char* CategoryName, FName Id, int32 RowCount)
{
	FNorvaSettingsCoreUICategory Category;
	Category.Name = FText::FromString(CategoryName);
	Category.Id = Id;
	Given.Add(Category);
	// Calling this twice with one name appends to the same specs, and both categories then show
	// all the rows. Items are numbered from 0: "B" with 3 rows gives B.0, B.1 and B.2.
	TArray<FTestRowSpec>& Specs = RowSpecs.FindOrAdd(CategoryName);
	for (int32 Index = 0; Index < RowCount; ++Index)
	{
		FTestRowSpec Spec;
		Spec.Item = FName(*FString::Printf(TEXT("%s.%d"), *FString(CategoryName), Index));
		Specs.Add(Spec);
	}
}

void UTestCategoryScreen::BuildRows(int32 CategoryIndex, UPanelWidget* List, TArray<UNorvaSettingsCoreUIRow*>& OutRows)
{
	// Counted before the early return, so a build that yields no rows counts too.
	++Builds;
	const TArray<FTestRowSpec>* Specs = Given.IsValidIndex(CategoryIndex) ? RowSpecs.Find(Given[CategoryIndex].Name.ToString()) : nullptr;
	if (!Specs)
	{
		return;
	}
	for (const FTestRowSpec& Spec : *Specs)
	{
		if (Spec.bMissing)
		{
			// A missing row keeps its place in OutRows as null but adds nothing to the list, so
			// the two can differ in length.
			OutRows.Add(nullptr);
			continue;
		}
		UTestCategoryRow* Made = CreateWidget<UTestCategoryRow>(WidgetTree);
		Made->Item = Spec.Item;
		Made->Name = FText::FromString(Spec.Item.ToString());
		if (!bNoHints)
		{
			Made->Hint = FText::FromString(FString("About ") + Spec.Item.ToString() + ".");
		}
		const FString* Value = Values.Find(Made->Item);
		Made->Value = FText::FromString(Value ? *Value : FString("On"));
		Made->bShown = !Hidden.Contains(Made->Item);
		Made->SetIsFocusable(!Spec.bHeading);
		Made->bHeadingRow = Spec.bHeading;
		// Refresh comes after the fields are set, so that the row shows them.
		Made->Refresh();
		List->AddChild(Made);
		OutRows.Add(Made);
	}
}

void UTestCategoryScreen::DescribeItem(UNorvaSettingsCoreUIRow* ForRow, int32 CategoryIndex, FNorvaSettingsCoreUIItemDescription& OutDescription)
{
	Super::DescribeItem(ForRow, CategoryIndex, OutDescription);
	if (ForRow)
	{
		OutDescription.Facts.Append(Facts);
		OutDescription.Preview = PreviewObject;
		if (!PreviewPath.IsEmpty())
		{
			// A path wins over PreviewObject, and as a soft reference it can name an asset that is
			// not loaded.
			OutDescription.Preview = TSoftObjectPtr<UObject>(FSoftObjectPath(PreviewPath));
		}
	}
}

UTestCategoryRow* UTestCategoryScreen::Row(const char* Item) const { return Cast<UTestCategoryRow>(FindRow(FName(Item))); }

// Looks up value and visibility like BuildRows but sets no hint, and leaves adding the row to the
// list to the caller.
UNorvaSettingsCoreUIRow* UTestCategoryScreen::MakeSearchResultRow(const FNorvaSettingsCoreUISearchEntry& Entry)
{
	UTestCategoryRow* Made = CreateWidget<UTestCategoryRow>(WidgetTree);
	Made->Item = Entry.Key;
	Made->Name = Entry.Name;
	const FString* Value = Values.Find(Entry.Key);
	Made->Value = FText::FromString(Value ? *Value : FString("On"));
	Made->bShown = !Hidden.Contains(Entry.Key);
	Made->Refresh();
	return Made;
}

void UTestCategoryScreen::AddEntriesForRows()
{
	for (int32 Index = 0; Index < Given.Num(); ++Index)
	{
		// Takes heading and missing specs as well. Entries are appended, so a second call would
		// list each row twice.
		for (const FTestRowSpec& Spec : RowSpecs.FindOrAdd(Given[Index].Name.ToString()))
		{
			FNorvaSettingsCoreUISearchEntry Entry;
			Entry.CategoryIndex = Index;
			Entry.Key = Spec.Item;
			Entry.Name = FText::FromString(Spec.Item.ToString());
			Entries.Add(Entry);
		}
	}
}
