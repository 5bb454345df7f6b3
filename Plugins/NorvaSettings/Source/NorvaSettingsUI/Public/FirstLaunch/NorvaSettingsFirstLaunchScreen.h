#pragma once
// The accessibility setup a player meets at the first start: a few steps,
// each a titled list of live setting rows, with Next, Back or Skip and, on
// the last step, More Settings. As a calibration screen it edits live,
// applies its settings as a whole when it finishes and restores them when it
// is cancelled. It records how it ended; the first-launch subsystem reads
// that. Opened again from the settings it never ends the first launch.
// Game thread.

#include "CoreMinimal.h"
#include "Calibration/NorvaSettingsCalibrationScreen.h"
#include "NorvaSettingsFirstLaunchScreen.generated.h"

struct FNorvaSettingsFirstLaunchStep;
class UGridPanel;
class UNorvaSettingsCoreUIGlyph;
class UNorvaSettingsPreview;
class UNorvaSettingsCoreUIBackdrop;
class UNorvaSettingsCoreUIRegion;
class UScrollBox;
class UWidget;

/** How the first-launch screen ended. */
UENUM(BlueprintType)
enum class ENorvaSettingsFirstLaunchEnd : uint8
{
	None = 0,
	Done = 1,
	Skipped = 2,
	MoreSettings = 3,
	/** Closed when opened from the settings: values restored. */
	Closed = 4,
	/** A first-launch screen closed from outside: due again, resumes at the same step. */
	Interrupted = 5,
};

UCLASS()
class UNorvaSettingsFirstLaunchScreen : public UNorvaSettingsCalibrationScreen
{
	GENERATED_BODY()

public:
	UNorvaSettingsFirstLaunchScreen();

	UFUNCTION(BlueprintCallable)
	void NextStep();
	UFUNCTION(BlueprintCallable)
	void PreviousStep();
	UFUNCTION(BlueprintCallable)
	void Skip();
	UFUNCTION(BlueprintCallable)
	void OpenMoreSettings();

	/** Shows the step at Index (a position among the shown steps); out of range is ignored. */
	void GoToStep(int32 Index, bool bAnimate);
	/** Moves the focus among the step's rows with wrap-around. */
	void MoveFocus(int32 Delta);

	ENorvaSettingsFirstLaunchEnd GetEndReason() const { return EndReason; }
	int32 GetCurrentStep() const { return CurrentStep; }
	int32 GetStepCount() const { return StepIndices.Num(); }
	/** The project step index of the current step; -1 when out of range. */
	int32 GetCurrentProjectStep() const { return StepIndices.IsValidIndex(CurrentStep) ? StepIndices[CurrentStep] : -1; }
	const TArray<int32>& GetStepIndices() const { return StepIndices; }
	const TArray<int32>& GetStepFocus() const { return StepFocus; }
	const TArray<UNorvaSettingsSettingRow*>& GetRows() const { return Rows; }
	bool IsFromSettings() const { return bFromSettings; }

	/** Set before Begin by whoever shows the screen. */
	void SetFromSettings(bool bInFromSettings) { bFromSettings = bInFromSettings; }
	/** The project step and per-step focus an interrupted setup resumes at; set before Begin. */
	void SetResume(int32 InStartStep, const TArray<int32>& InStepFocus)
	{
		StartStep = InStartStep;
		StepFocus = InStepFocus;
	}

	// The calibration base --------------------------------------------------------------

	ENorvaSettingsCalibration GetCalibrationKind() const override { return ENorvaSettingsCalibration::Brightness; }
	void CollectSettings(const FNorvaSettingsPlayerView& View, TArray<UNorvaSetting*>& OutSettings) override;
	int32 GetActiveIndex() const override;
	double GetStepSize(const UNorvaSetting* Setting) const override;
	void Finish() override { NextStep(); }
	void Cancel() override { PreviousStep(); }
	void OnRefresh() override;
	void LayoutForArea(const FNorvaSettingsCoreUIArea& Area, const FNorvaSettingsCoreUIThemeView& View) override;
	void OnShownFirst() override;
	void OnEnding() override;
	bool CheckThemeContrast() const override { return false; }
	TOptional<ENorvaSettingsCoreUIDensity> GetDensityOverride() const override { return ENorvaSettingsCoreUIDensity::Large; }
	bool ShouldApplyLive() const override { return true; }
	bool KeepsValuesWhenClosed() const override { return !bFromSettings; }
	void BuildPrompts(TArray<FNorvaSettingsCoreUIPromptEntry>& OutPrompts) const override;
	void HandlePrompt(FName PromptId) override;
	bool HandleKey(const FKeyEvent& KeyEvent) override;
	FText GetStepText() const override;
	FText GetTitleText() const override;
	FText GetInstructionText() const override;
	bool HasSteps() const override { return true; }
	int32 GetNarrationStep() const override { return CurrentStep; }

	// The framework's screen ------------------------------------------------------------

	void BuildDefaultWidgetTree() override;
	UWidget* GetFocusTarget() const override;
	UNorvaSettingsSettingRow* GetAcceptRow() const override;
	void OnClosed() override;

	/** The preview of the focused step's first setting that has one; null when none has. */
	UNorvaSettingsPreview* GetPreview() const { return Preview; }
	bool IsPreviewBeside() const { return bPreviewBeside; }
	/** Menu narration is offered: it was off with a voice of its own to speak with. */
	bool IsNarrationOffered() const { return bNarrationOffered; }
	/** The narration key handler while the offer stands: switches narration on for the owning player. */
	bool HandleNarrationToggleKey(int32 PlayerIndex);

	static const FName MoreSettingsPromptId;
	static const FName SkipPromptId;

protected:
	FNavigationReply NativeOnNavigation(
		const FGeometry& MyGeometry, const FNavigationEvent& InNavigationEvent, const FNavigationReply& InDefaultReply) override;

	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UNorvaSettingsCoreUIBackdrop> Backdrop;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UPanelWidget> PreviewSlot;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UPanelWidget> RowList;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UWidget> NarrationOffer;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UTextBlock> NarrationOfferText;
	UPROPERTY(BlueprintReadOnly)
	TArray<UNorvaSettingsSettingRow*> Rows;
	UPROPERTY(Transient)
	TObjectPtr<USizeBox> ColumnBox;
	UPROPERTY(Transient)
	TObjectPtr<UVerticalBox> Column;
	UPROPERTY(Transient)
	TObjectPtr<UHorizontalBox> HeaderLine;
	UPROPERTY(Transient)
	TObjectPtr<UGridPanel> Body;
	UPROPERTY(Transient)
	TObjectPtr<UScrollBox> RowScroll;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaSettingsCoreUIRegion> Region;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaSettingsPreview> Preview;

private:
	/** The finish of the base with the end reason recorded first. */
	void EndWith(ENorvaSettingsFirstLaunchEnd Reason);
	/** Restores the values, Back, ends as not done and leaves the stack (opened from the settings). */
	void CloseFromSettings();
	void RebuildRows();
	/** The step's first setting whose preview class can be made gives the preview; the same class keeps it. */
	void UpdatePreview();
	/** The screen's menu-narration switch, or null. */
	UNorvaSetting* FindNarrationSetting() const;
	void OfferNarration();
	void RefreshNarrationOffer();
	void WithdrawNarrationOffer();
	void HandleRowFocused(UNorvaSettingsSettingRow* FocusedRow);
	void FocusRow(int32 Index);
	const FNorvaSettingsFirstLaunchStep* GetProjectStep() const;

	TArray<int32> StepIndices;
	TArray<TArray<UNorvaSetting*>> StepSettings;
	TArray<int32> StepFocus;
	FDelegateHandle CultureChangedHandle;
	ENorvaSettingsFirstLaunchEnd EndReason = ENorvaSettingsFirstLaunchEnd::None;
	int32 CurrentStep = 0;
	int32 StartStep = -1;
	bool bFromSettings = false;
	bool bWideHeader = false;
	bool bPreviewBeside = false;
	bool bNarrationOffered = false;
	UPROPERTY(Transient)
	TArray<TObjectPtr<UNorvaSettingsCoreUIGlyph>> NarrationOfferGlyphs;
};
