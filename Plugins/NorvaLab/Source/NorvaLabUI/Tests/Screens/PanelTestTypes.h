/*
 * Lets a test steer the panel base from outside: the overrides return what the test has put into
 * public fields and record the base's calls as a build count and a list of clicked prompts.
 * Getters open the base's widgets to the checks. Changing a field alone does not alter the
 * widgets; the tests call RefreshTheme() afterwards.
 */
#pragma once
// A panel screen whose title, prompts and title actions the panel tests set.

#include "CoreMinimal.h"
#include "Components/SizeBox.h"
#include "Screens/NorvaLabPanelScreen.h"
#include "PanelTestTypes.generated.h"

UCLASS()
class UPanelTestScreen : public UNorvaLabPanelScreen
{
	GENERATED_BODY()

public:
	FText GetPanelTitle() const override { return Title; }
	void BuildPanelContent(UVerticalBox*) override { ++Builds; }
	void AddPanelPrompts(TArray<FNorvaSettingsCoreUIPromptEntry>& InOutPrompts) override
	{
		// Adds to the array without clearing it, so entries already there are kept.
		FNorvaSettingsCoreUIPromptEntry& Reset = InOutPrompts.AddDefaulted_GetRef();
		Reset.Id = FName("Reset");
		Reset.KeyboardKey = EKeys::R;
		Reset.Label = FText::FromString("Reset");
	}
	void HandlePanelPrompt(FName PromptId) override { Clicked.Add(PromptId); }
	float GetTitleActionsWidth(const FNorvaSettingsCoreUIThemeView&, float) const override { return ActionsWidth; }

	UBorder* GetCard() const { return Card; }
	UTextBlock* GetTitle() const { return TitleText; }
	UVerticalBox* GetContent() const { return Content; }
	UNorvaSettingsCoreUIPromptBar* GetPromptBar() const { return PromptBar; }
	UHorizontalBox* GetTitleActions() const { return TitleActions; }
	// Null when no widget has the name or when it is not a size box.
	USizeBox* Named(const TCHAR* Name) const { return Cast<USizeBox>(WidgetTree->FindWidget(FName(Name))); }

	FText Title = FText::FromString("Players");
	float ActionsWidth = 0.f;
	int32 Builds = 0;
	TArray<FName> Clicked;
};
