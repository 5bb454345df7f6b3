/*
 * Builds small widget trees with fixed names, ids and texts, so that a test can look up a widget
 * by a path it knows in advance. The plain screen and the row construct their widgets by hand, the
 * menu hands a list of entries to its base class, and the category screen fills the arrays its
 * base class passes in. Both the plain screen and the category screen create the same row type and
 * give it its item and name before adding it to a list.
 */
#include "Guide/PathTestTypes.h"

#include "Blueprint/WidgetTree.h"
#include "Components/SlotBase.h"

void UPathTestScreen::BuildDefaultWidgetTree()
{
	UVerticalBox* Column = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("Column"));
	WidgetTree->RootWidget = Column;
	USizeBox* ListBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("ListBox"));
	// Bounds the scroll box: without a fixed height the list could grow to the full height of its
	// ten rows and have nothing to scroll.
	ListBox->SetHeightOverride(300.f);
	Column->AddChild(ListBox);
	List = WidgetTree->ConstructWidget<UScrollBox>(UScrollBox::StaticClass(), FName("List"));
	ListBox->AddChild(List);
	for (int32 Index = 0; Index < 10; ++Index)
	{
		UPathTestRow* Row = CreateWidget<UPathTestRow>(WidgetTree);
		Row->Item = FName(*FString::Printf(TEXT("Row%d"), Index));
		Row->Name = FText::FromString(FString::Printf(TEXT("Row %d"), Index));
		Row->SetIsFocusable(true);
		List->AddChild(Row);
		Rows.Add(Row);
	}
	Prompts = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIPromptBar>(UNorvaSettingsCoreUIPromptBar::StaticClass(), FName("Prompts"));
	Column->AddChild(Prompts);
	FNorvaSettingsCoreUIPromptEntry Apply;
	Apply.Id = FName("Apply");
	Apply.KeyboardKey = EKeys::Enter;
	Apply.GamepadKey = EKeys::Gamepad_FaceButton_Bottom;
	Apply.Label = FText::FromString("Apply");
	Prompts->SetPrompts({Apply});
}

UWidget* UPathTestRow::BuildValueWidget()
{
	UVerticalBox* Texts = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("Texts"));
	for (const char* Name : {"Centred", "Right"})
	{
		UTextBlock* Text = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName(Name));
		Text->SetText(FText::FromString("Apply"));
		// Both blocks hold the same text, so only the widget name and the justification tell them
		// apart.
		Text->SetJustification(FString(Name) == "Centred" ? ETextJustify::Center : ETextJustify::Right);
		Texts->AddChild(Text);
	}
	return Texts;
}

void UPathTestMenu::BuildDefaultWidgetTree()
{
	UVerticalBox* Column = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("EntryList"));
	WidgetTree->RootWidget = Column;
	// The inherited pointer is set to the new column before SetEntries runs below.
	EntryList = Column;
	TArray<FNorvaLabMenuEntry> Listed;
	for (const char* Id : {"Look", "Settings", "Quit"})
	{
		FNorvaLabMenuEntry Entry;
		Entry.Id = FName(Id);
		Entry.Label = FText::FromString(FString(Id) + " Entry");
		Listed.Add(Entry);
	}
	// The list makes its own entry widgets, as a menu does.
	SetEntries(MoveTemp(Listed));
}

void UPathTestCategoryScreen::BuildCategories(TArray<FNorvaSettingsCoreUICategory>& OutCategories)
{
	for (const char* Name : {"Audio", "Video"})
	{
		FNorvaSettingsCoreUICategory Category;
		Category.Name = FText::FromString(FString(Name) + " Settings");
		Category.Id = FName(Name);
		OutCategories.Add(Category);
	}
}

void UPathTestCategoryScreen::BuildRows(int32 CategoryIndex, UPanelWidget* List, TArray<UNorvaSettingsCoreUIRow*>& OutRows)
{
	// Follows the order of BuildCategories: index 0 is "Audio", and any other index counts as
	// "Video".
	const FString Category = CategoryIndex == 0 ? "Audio" : "Video";
	for (int32 Index = 0; Index < 3; ++Index)
	{
		UPathTestRow* Row = CreateWidget<UPathTestRow>(WidgetTree);
		// Category 1 and Index 2 give "Video.2", which also becomes the row's shown name.
		Row->Item = FName(*FString::Printf(TEXT("%s.%d"), *Category, Index));
		Row->Name = FText::FromString(Row->Item.ToString());
		Row->SetIsFocusable(true);
		Row->Refresh();
		List->AddChild(Row);
		OutRows.Add(Row);
	}
}
