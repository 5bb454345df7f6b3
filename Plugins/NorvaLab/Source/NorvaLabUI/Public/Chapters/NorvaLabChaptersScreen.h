#pragma once
// The guided tour's table of contents: the chapters grouped under product
// or section headings with their progress captions (and "Stop the Guide"
// while one runs) on the left, the selected chapter's steps and its Start
// or Continue, Restart and Skip Chapter buttons on the right. The game
// pauses while it is shown.

#include "CoreMinimal.h"
#include "Screens/NorvaSettingsCoreUIScreen.h"
#include "UObject/WeakObjectPtr.h"
#include "Widgets/NorvaSettingsCoreUIRow.h"
#include "NorvaLabChaptersScreen.generated.h"

class UBorder;
class UNorvaLabGuideChapter;
class UNorvaLabMenuRow;
class UNorvaSettingsCoreUIButton;
class UNorvaSettingsCoreUIPromptBar;
class USizeBox;
class UTextBlock;
class UVerticalBox;

UCLASS()
class UNorvaLabChaptersScreen : public UNorvaSettingsCoreUIScreen
{
	GENERATED_BODY()

public:
	UNorvaLabChaptersScreen();

	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;
	UWidget* GetFocusTarget() const override;
	FText GetScreenTitle() const override;
	void OnShown() override;
	void OnAreaChanged() override { RefreshTheme(); }

	const TArray<UNorvaLabMenuRow*>& GetRows() const { return Rows; }
	UNorvaLabGuideChapter* GetShownChapter() const;
	UNorvaSettingsCoreUIRow* GetSelectedRow() const { return SelectedRow.Get(); }

protected:
	FReply NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;

	void RebuildList();
	void ShowDetail(UNorvaLabGuideChapter* Chapter);
	void UpdatePrompts();
	void LaunchChapter(UNorvaLabGuideChapter* Chapter, bool bRestart);

private:
	UNorvaLabMenuRow* MakeRow(FName RowId, const FText& Label);
	void HandlePromptClicked(FName PromptId);
	void HandleSkip();
	/** The selected row is a chapter's row (not the Stop row) and a chapter is shown. */
	bool IsChapterSelected() const;

	UPROPERTY(Transient) UBorder* Backdrop = nullptr;
	UPROPERTY(Transient) UBorder* Card = nullptr;
	UPROPERTY(Transient) USizeBox* CardBox = nullptr;
	UPROPERTY(Transient) UTextBlock* TitleText = nullptr;
	UPROPERTY(Transient) UVerticalBox* List = nullptr;
	UPROPERTY(Transient) UTextBlock* DetailTitle = nullptr;
	UPROPERTY(Transient) UTextBlock* DetailSummary = nullptr;
	UPROPERTY(Transient) UVerticalBox* DetailSteps = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIButton* StartButton = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIButton* RestartButton = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIButton* SkipButton = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIPromptBar* PromptBar = nullptr;
	UPROPERTY(Transient) TArray<UNorvaLabMenuRow*> Rows;

	/** Parallel to Rows; null for the Stop row. */
	TArray<TWeakObjectPtr<UNorvaLabGuideChapter>> RowChapters;
	TWeakObjectPtr<UNorvaLabGuideChapter> ShownChapter;
	TWeakObjectPtr<UNorvaSettingsCoreUIRow> SelectedRow;
	bool bShownOnce = false;
};
