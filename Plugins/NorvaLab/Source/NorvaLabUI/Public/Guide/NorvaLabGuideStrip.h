#pragma once
// The compact, full-width form of the tour's step display at the bottom of
// the dock: step pips, the step's line with a second line under it (the
// hint, "Done" during the done moment, or the condition's status), the
// step's choices, Skip Step, Chapters and the key that opens the engine
// panel. It lays itself out for the height the dock gives it: below 88 the
// second line goes, below 72 only the pips and the line stay.

#include "CoreMinimal.h"
#include "Theme/NorvaSettingsCoreUIThemeTypes.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "NorvaLabGuideStrip.generated.h"

class UBorder;
class UHorizontalBox;
class USizeBox;
class UTextBlock;
class UNorvaLabGuideSubsystem;
class UNorvaLabGuideUISubsystem;
class UNorvaLabKeyHint;
class UNorvaLabStepPips;
class UNorvaSettingsCoreUIButton;
class UNorvaSettingsCoreUIIcon;

UCLASS()
class UNorvaLabGuideStrip : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	/** Shows the guide's state now. */
	void Refresh();
	/**
	 * Rebuilds the choice row from the guide's current choices when they changed (ids, labels or
	 * which is primary) or the in-play flag did; otherwise the buttons are kept.
	 */
	void RefreshChoices();

	// Set by the dock; each restyles or rebuilds only on a change.
	void SetStripHeight(float InHeight);
	void SetShowPanelHint(bool bInShow);
	void SetShowNextChoice(bool bInShow);
	void SetInPlay(bool bInInPlay);

	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;

	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UBorder> Strip;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UTextBlock> LineText;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UTextBlock> SecondText;

	// Filled by the default tree; the dock, the play-through's widget finder and tests read them.
	UPROPERTY(Transient)
	TObjectPtr<USizeBox> HeightBox;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaLabStepPips> Pips;
	UPROPERTY(Transient)
	TObjectPtr<UHorizontalBox> SecondRow;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaSettingsCoreUIIcon> DoneIcon;
	UPROPERTY(Transient)
	TObjectPtr<UHorizontalBox> ChoiceRow;
	/** One per entry of ChoiceIds, in the same order. */
	UPROPERTY(Transient)
	TArray<TObjectPtr<UNorvaSettingsCoreUIButton>> ChoiceButtons;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaSettingsCoreUIButton> SkipButton;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaSettingsCoreUIButton> ChaptersButton;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaLabKeyHint> PanelHint;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaLabKeyHint> NextKeyHint;

	/** The choice ids the choice row was last built for. */
	TArray<FName> ChoiceIds;
	/** Slate units. */
	float StripHeight = 88.f;
	bool bShowingDone = false;
	bool bShowPanelHint = true;
	/** A choice with the id "Next" gets a button; when false such choices are left out. */
	bool bShowNextChoice = true;
	/** The strip is shown in play: the Next key hint stands before the first primary choice, and Skip Step and Chapters are hidden. */
	bool bInPlay = false;
	ENorvaSettingsCoreUIColorRole SecondColor = ENorvaSettingsCoreUIColorRole::TextMuted;
	/** bInPlay as it was when the choice row was last built. */
	bool bBuiltInPlay = false;

protected:
	void NativeConstruct() override;
	void NativeDestruct() override;

private:
	TWeakObjectPtr<UNorvaLabGuideSubsystem> BoundGuide;
	TWeakObjectPtr<UNorvaLabGuideUISubsystem> BoundGuideUI;
	FDelegateHandle GuideChangedHandle;
	FDelegateHandle HintDueHandle;
	FDelegateHandle DoneMomentHandle;
};

namespace NorvaLabUI
{
/**
 * Makes one button of the guide strip in the owner's widget tree: a size box holding a non-focusable
 * framework button, Primary or Quiet, labelled Label. A click skips the step ("SkipStep"), opens the
 * chapters screen ("Chapters") or hands the id to the guide. Returns the button (its parent is the
 * size box the caller places); null without a widget tree.
 */
UNorvaSettingsCoreUIButton* MakeChoiceButton(UNorvaSettingsCoreUIUserWidget* Owner, FName Id, const FText& Label, bool bPrimary);
} // namespace NorvaLabUI
