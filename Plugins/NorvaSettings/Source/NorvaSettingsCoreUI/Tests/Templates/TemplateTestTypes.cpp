/*
 * Builds a small widget tree in code and supplies backdrop traits for it. A region holds a row,
 * and the row holds a column with the Content slot, a keyboard place and a holder for the detail
 * part. The scripted traits start from the record they are handed, so a field they do not set
 * passes through unchanged.
 */
#include "Templates/TemplateTestTypes.h"

#include "Blueprint/WidgetTree.h"
#include "Components/NamedSlot.h"
#include "Widgets/NorvaSettingsCoreUIRegion.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

void UTestTemplate::BuildDefaultWidgetTree()
{
	using namespace NorvaSettingsCoreUI;
	UNorvaSettingsCoreUIRegion* Region = BuildRootTree();
	UHorizontalBox* Row = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName("Row"));
	Region->SetContent(Row);
	UVerticalBox* Column = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("Column"));
	AddToHorizontalBox(Row, Column, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Fill);
	AddToVerticalBox(Column, MakeSlot(FName("Content")), FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Fill);
	AddKeyboardUnder(Column);
	DetailHolder = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("DetailHolder"));
	AddToVerticalBox(Column, DetailHolder, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	// Detail is reached through a portal into DetailHolder, so the holder has to be constructed
	// before this line.
	DetailPortal = MakePortal(DetailHolder, ShelveSlot(FName("Detail")));
	// UTestUnderOnlyTemplate clears the flag in its constructor, and its row then gets the column
	// alone.
	if (bBeside)
	{
		AddKeyboardBeside(Row);
	}
}

FNorvaSettingsCoreUITemplateTraits UTestTemplate::MakeDefaultTraits(const FNorvaSettingsCoreUITemplateContext& /*InContext*/) const
{
	FNorvaSettingsCoreUITemplateTraits Traits;
	Traits.Backdrop = ENorvaSettingsCoreUIBackdropMode::Edge;
	Traits.BackdropEdgeExtent = 300.f;
	return Traits;
}

FNorvaSettingsCoreUITemplateTraits UTestScriptedTemplate::ScriptGetTraits(const FNorvaSettingsCoreUITemplateContext& /*InContext*/,
	const FNorvaSettingsCoreUITemplateTraits& Traits) const
{
	FNorvaSettingsCoreUITemplateTraits Adjusted = Traits;
	Adjusted.Backdrop = ENorvaSettingsCoreUIBackdropMode::Dim;
	Adjusted.bPausesGame = false;
	return Adjusted;
}
