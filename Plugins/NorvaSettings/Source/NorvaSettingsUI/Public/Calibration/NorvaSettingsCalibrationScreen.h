#pragma once
// The base of the full-screen adjusters (brightness, HDR, screen margins,
// stick test, first launch): a short list of the player's settings, one of
// them active, each change made live (the engine shows it at once while it
// stays pending). Finishing applies and saves exactly those settings without
// keep-or-revert; cancelling (or closing from outside) discards them and
// writes the starting values back. The base owns the list and its starting
// values, stepping and resetting, keys and prompts, the header texts, the
// setting row under the picture, a theme preview that keeps the screen
// readable on dark pictures, narration, hiding the performance overlay, and
// the ended event. Subclasses choose the settings, build the picture and the
// layout, and give the texts. Game thread.

#include "CoreMinimal.h"
#include "Bindings/NorvaSettingCalibrationBindings.h"
#include "NorvaSettingsCoreUITypes.h"
#include "Screens/NorvaSettingsCoreUIScreen.h"
#include "Theme/NorvaSettingsCoreUIThemeView.h"
#include "NorvaSettingsCalibrationScreen.generated.h"

class FNorvaSettingsPlayerView;
class UHorizontalBox;
class UNorvaSetting;
class UNorvaSettingBinding;
class UNorvaSettingsCoreUIBackdrop;
class UNorvaSettingsCoreUIButton;
class UNorvaSettingsCoreUIPlayerBadge;
class UNorvaSettingsCoreUIPromptBar;
class UNorvaSettingsCoreUIRegion;
class UNorvaSettingsCoreUIRow;
class UNorvaSettingsCoreUITheme;
class UNorvaSettingsSettingRow;
class UNorvaSettingsSubsystem;
class UOverlay;
class UPanelWidget;
class USizeBox;
class UTextBlock;
class UVerticalBox;

/** The full-screen frame of a default tree: backdrop, safe zone, region, content overlay and its layout box. */
struct FNorvaSettingsCalibrationFrame
{
	UNorvaSettingsCoreUIBackdrop* Backdrop = nullptr;
	UNorvaSettingsCoreUIRegion* Region = nullptr;
	UOverlay* Content = nullptr;
	UVerticalBox* Layout = nullptr;
};

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FNorvaSettingsOnCalibrationEnded, bool, bDone);

UCLASS(Abstract)
class UNorvaSettingsCalibrationScreen : public UNorvaSettingsCoreUIScreen
{
	GENERATED_BODY()

public:
	/** Once, when the calibration ends: true when finished, false when cancelled or closed. */
	UPROPERTY(BlueprintAssignable)
	FNorvaSettingsOnCalibrationEnded OnCalibrationEnded;

	/** Steps the active setting once in the sign of Direction; false (with the Error sound) when nothing changed. */
	UFUNCTION(BlueprintCallable)
	bool StepValue(int32 Direction);
	/** Sets the active setting to its default. */
	UFUNCTION(BlueprintCallable)
	void ResetValue();
	/** Applies, saves and ends at once, from any step. */
	UFUNCTION(BlueprintCallable)
	void FinishCalibration();
	/** Restores the starting values and ends at once, from any step. */
	UFUNCTION(BlueprintCallable)
	void CancelCalibration();

	/** Takes the player's settings and starts; false (and nothing changed) when this screen cannot calibrate them. */
	bool Begin(UNorvaSettingsSubsystem* Settings);
	/** Ends the calibration once: unbinds, lets the subclass clean up, stops hiding the overlay, drops the preview, fires the events. */
	void EndCalibration(bool bDone);
	/** Discards the pending values of the calibrated settings and writes back each starting value that differs. */
	void RestoreInitialValues();
	/** True without a player view; otherwise whether the setting's value is the same value as its default. */
	bool IsAtDefault(const UNorvaSetting* Setting) const;
	/** The first setting, in category order of the view's collection, whose binding is of the class. */
	static UNorvaSetting* FindSettingWithBinding(const FNorvaSettingsPlayerView& View, TSubclassOf<UNorvaSettingBinding> BindingClass);
	/** Two value texts are the same value when both are empty or they match ignoring the case of A to Z. */
	static bool IsSameValue(const FString& A, const FString& B);

	/** Texts, prompts, row, the subclass's refresh, and narration of what changed. */
	void RefreshCalibration();
	void RefreshTexts();
	/** Builds the row of the active setting, or refreshes the one that already shows it. */
	void RefreshRow();
	/** Registers the screen's theme preview when any of its fields changed. */
	void SyncThemePreview();
	void NarrateCalibration(bool bFull);
	void BuildPromptHints(TArray<FText>& OutLines) const;
	FNorvaSettingsCoreUIArea GetArea() const;

	/** The header into a vertical box: the lead row (badge, step or title), title, instruction, tip. */
	void BuildHeader(UVerticalBox* Parent);
	USizeBox* BuildRowSlot();
	/** Makes the frame the tree's root, with the touch back button on the content; names begin with Prefix. */
	FNorvaSettingsCalibrationFrame BuildFullScreenFrame(const FString& Prefix);
	UNorvaSettingsCoreUIButton* BuildTouchBackButton();
	FMargin GetScreenMargin(const FNorvaSettingsCoreUIArea& Area, const FNorvaSettingsCoreUIThemeView& View) const;
	float GetContentWidth(const FNorvaSettingsCoreUIArea& Area, const FMargin& Margin) const;

	/** The calibrated setting at GetActiveIndex; null outside the list. */
	UNorvaSetting* GetActiveSetting() const;
	/** The player view of PlayerSettings; null without one. */
	FNorvaSettingsPlayerView* GetPlayerView() const;
	const TArray<UNorvaSetting*>& GetCalibratedSettings() const { return CalibratedSettings; }
	const TArray<FString>& GetInitialValues() const { return InitialValues; }
	UNorvaSettingsSettingRow* GetRow() const { return Row; }
	/** The same row as the framework row it is (layout calls). */
	UNorvaSettingsCoreUIRow* GetRowWidget() const;
	UHorizontalBox* GetLeadRow() const { return LeadRow; }
	UNorvaSettingsSubsystem* GetPlayerSettings() const { return PlayerSettings; }
	bool HasBegun() const { return bBegun; }
	bool HasEnded() const { return bEnded; }
	/** The owning local player's index (0 without one). */
	int32 GetPlayerIndex() const;
	/** Local players of the game instance, at least 1. */
	int32 GetPlayerCount() const;

	// What subclasses give -------------------------------------------------------------

	virtual ENorvaSettingsCalibration GetCalibrationKind() const { return ENorvaSettingsCalibration::Brightness; }
	virtual void CollectSettings(const FNorvaSettingsPlayerView& /*View*/, TArray<UNorvaSetting*>& /*OutSettings*/) {}
	virtual bool CanBegin(const FNorvaSettingsPlayerView& /*View*/) const { return true; }
	virtual int32 GetActiveIndex() const { return 0; }
	/** The slider's own step when it is above 0, else 0. */
	virtual double GetStepSize(const UNorvaSetting* Setting) const;
	/** Done: the finish body. */
	virtual void Finish();
	/** Cancel: the base cancel body. */
	virtual void Cancel();
	virtual void OnRefresh() {}
	virtual void LayoutForArea(const FNorvaSettingsCoreUIArea& /*Area*/, const FNorvaSettingsCoreUIThemeView& /*View*/) {}
	virtual void OnShownFirst() {}
	virtual void OnEnding() {}
	virtual const UNorvaSettingsCoreUITheme* GetPreviewTheme() const { return nullptr; }
	virtual void BeforePreviewSync() {}
	/** Whether a theme that is hard to read on black is drawn in high contrast here. */
	virtual bool CheckThemeContrast() const { return true; }
	virtual TOptional<ENorvaSettingsCoreUIDensity> GetDensityOverride() const { return {}; }
	/** The apply-at-once flag of every live change the screen and its row make. */
	virtual bool ShouldApplyLive() const { return false; }
	/** Whether closing from outside keeps the values (else it counts as a cancel). */
	virtual bool KeepsValuesWhenClosed() const { return false; }
	virtual void BuildPrompts(TArray<FNorvaSettingsCoreUIPromptEntry>& OutPrompts) const;
	virtual void HandlePrompt(FName PromptId);
	/** The menu button, the reset keys and Accept; true when the key was used. */
	virtual bool HandleKey(const FKeyEvent& KeyEvent);
	/** The row that Accept may belong to: the focused one; the base's single row here. */
	virtual UNorvaSettingsSettingRow* GetAcceptRow() const { return Row; }
	virtual FText GetStepText() const { return FText::GetEmpty(); }
	virtual FText GetTitleText() const { return FText::GetEmpty(); }
	virtual FText GetInstructionText() const { return FText::GetEmpty(); }
	virtual FText GetTipText() const { return FText::GetEmpty(); }
	virtual FText GetDoneLabel() const;
	virtual FText GetResetLabel() const;
	virtual FText GetCancelLabel() const;
	virtual bool HasSteps() const { return false; }
	virtual int32 GetNarrationStep() const { return GetActiveIndex(); }
	virtual void AddNarrationLines(TArray<FText>& /*Lines*/) const {}

	// The framework's screen ------------------------------------------------------------

	bool Initialize() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;
	bool HandleBack() override;
	UWidget* GetFocusTarget() const override;
	void NarrateScreen() override;
	void NarrateFocusFull() override;
	void PlayEnterAnimation() override;
	void OnShown() override;
	void OnClosed() override;
	void OnAreaChanged() override;

	/** The native twin of OnCalibrationEnded, broadcast just before it. */
	TMulticastDelegate<void(bool)> OnEnded;

	static const FName DonePromptId;
	static const FName AdjustPromptId;
	static const FName ResetPromptId;
	static const FName CancelPromptId;

protected:
	FNavigationReply NativeOnNavigation(
		const FGeometry& MyGeometry, const FNavigationEvent& InNavigationEvent, const FNavigationReply& InDefaultReply) override;
	FReply NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;
	FReply NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;

	/** The finish body: apply and save the calibrated settings, Accept, end, leave the stack. */
	void RunFinishBody();
	/** The base cancel body: restore, Back, end, leave the stack. */
	void RunCancelBody();
	/** The value narration a quarter second after the last step or reset. */
	void StartValueNarration();

	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UTextBlock> StepText;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UTextBlock> TitleText;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UTextBlock> InstructionText;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UTextBlock> TipText;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UPanelWidget> Pattern;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UPanelWidget> RowSlot;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UNorvaSettingsCoreUIPromptBar> PromptBar;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UNorvaSettingsCoreUIPlayerBadge> PlayerBadge;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UNorvaSettingsCoreUIButton> TouchBackButton;

private:
	void HandlePromptClicked(FName PromptId);
	/** Whether Accept belongs to the focused row: it is focused and interactive and Accept acts on its value there. */
	bool RowTakesAccept() const;
	/** The spoken form of a key for the player's gamepad family. */
	FText SpokenKey(const FKey& Key) const;

	UPROPERTY(Transient)
	TArray<UNorvaSetting*> CalibratedSettings;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaSettingsSettingRow> Row;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaSettingsSubsystem> PlayerSettings;
	UPROPERTY(Transient)
	TObjectPtr<UHorizontalBox> LeadRow;

	TArray<FString> InitialValues;
	FNorvaSettingsCoreUIThemePreview CachedPreview;
	FDelegateHandle ValueChangedHandle;
	FDelegateHandle InputMethodHandle;
	FDelegateHandle ThemeChangedHandle;
	bool bBegun = false;
	bool bShownOnce = false;
	bool bEnded = false;
	bool bCleanedUp = false;
	bool bPreviewSet = false;
	bool bSyncingPreview = false;
	int32 NarratedStep = -1;
	FText LastTipText;
	bool bCalibrationNarrated = false;
	bool bHintsSpoken = false;
};
