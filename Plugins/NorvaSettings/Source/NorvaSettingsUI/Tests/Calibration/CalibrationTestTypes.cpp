/*
 * Gives the tests' calibration screen its settings and a plain widget tree, stacked in one
 * vertical box from the base class's builders and a prompt bar.
 */
#include "CalibrationTestTypes.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Panels.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"
#include "Widgets/NorvaSettingsCoreUIPromptBar.h"

void UCalibrationTestScreen::CollectSettings(const FNorvaSettingsPlayerView& View, TArray<UNorvaSetting*>& OutSettings)
{
	for (const FGameplayTag& Tag : Tags)
	{
		// Added unchecked, null included; Begin leaves out what it cannot calibrate.
		OutSettings.Add(View.FindSetting(Tag));
	}
}

void UCalibrationTestScreen::BuildDefaultWidgetTree()
{
	UVerticalBox* Root = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("TestRoot"));
	WidgetTree->RootWidget = Root;
	BuildHeader(Root);
	Root->AddChildToVerticalBox(BuildRowSlot());
	// Stored in the inherited member, not just in the tree.
	PromptBar = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIPromptBar>(UNorvaSettingsCoreUIPromptBar::StaticClass(), FName("PromptBar"));
	Root->AddChildToVerticalBox(PromptBar);
	Root->AddChildToVerticalBox(BuildTouchBackButton());
}
