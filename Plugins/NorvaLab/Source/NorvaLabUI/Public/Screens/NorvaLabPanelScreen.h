#pragma once
// The base of the showcase's panel-shaped screens: a card centred over a
// dimmed backdrop with a title line (room for buttons beside the title, or
// under it when the title needs the width), a content column the derived
// screen fills once, and a prompt bar that always ends with Back. The card
// follows the area: short areas get tighter spacing and the card never
// grows past the area.

#include "CoreMinimal.h"
#include "NorvaSettingsCoreUITypes.h"
#include "Screens/NorvaSettingsCoreUIScreen.h"
#include "NorvaLabPanelScreen.generated.h"

class UBorder;
class UHorizontalBox;
class UNorvaSettingsCoreUIPromptBar;
class USizeBox;
class UTextBlock;
class UVerticalBox;

UCLASS(Abstract)
class UNorvaLabPanelScreen : public UNorvaSettingsCoreUIScreen
{
	GENERATED_BODY()

public:
	/** The title line's text. */
	virtual FText GetPanelTitle() const { return FText::GetEmpty(); }
	/** Fills the content column; called once, the first time the screen shows. */
	virtual void BuildPanelContent(UVerticalBox* /*InContent*/) {}
	/** Appends the screen's own prompts; Back is added after them. */
	virtual void AddPanelPrompts(TArray<FNorvaSettingsCoreUIPromptEntry>& /*InOutPrompts*/) {}
	/** One of the screen's own prompts was clicked. */
	virtual void HandlePanelPrompt(FName /*PromptId*/) {}
	/** The card's width (not scaled by density). */
	virtual float GetPanelWidth(const FNorvaSettingsCoreUIThemeView& /*View*/) const { return 880.f; }
	/** The width the title actions need in the inner width; 0 for none. */
	virtual float GetTitleActionsWidth(const FNorvaSettingsCoreUIThemeView& /*View*/, float /*InnerWidth*/) const { return 0.f; }

	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;
	void OnShown() override;
	void OnAreaChanged() override { RefreshTheme(); }

	bool AreTitleActionsUnder() const { return bTitleActionsUnder; }

protected:
	UPROPERTY(BlueprintReadOnly) UBorder* Backdrop = nullptr;
	UPROPERTY(BlueprintReadOnly) UBorder* Card = nullptr;
	UPROPERTY(BlueprintReadOnly) UTextBlock* TitleText = nullptr;
	UPROPERTY(BlueprintReadOnly) UVerticalBox* Content = nullptr;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUIPromptBar* PromptBar = nullptr;

	/** Where a derived screen puts its title buttons. */
	UPROPERTY(Transient) UHorizontalBox* TitleActions = nullptr;

private:
	void FitPanelTitle(float InnerWidth);
	void PlaceTitleActions(const FNorvaSettingsCoreUIThemeView& View, float InnerWidth);
	void HandlePromptClicked(FName PromptId);

	UPROPERTY(Transient) USizeBox* TitleLine = nullptr;
	UPROPERTY(Transient) USizeBox* TitleActionsBeside = nullptr;
	UPROPERTY(Transient) USizeBox* TitleActionsUnder = nullptr;

	bool bTitleActionsUnder = false;
	bool bPanelBuilt = false;
};
