#pragma once
// The calibration screen that tests the gamepad sticks: for the Movement and
// Camera jobs a stick view shows where the physical stick is (ring) and what
// the game makes of it after dead zones, curve and inversion (dot), with the
// two magnitudes in percent under it; a curve view shows the camera stick's
// response curve. Rows of the stick settings found for both jobs change the
// dead zones and curves live. A Slate pre-processor watches the sticks so
// they never move the menu focus.

#include "Calibration/NorvaSettingsCalibrationScreen.h"
#include "CoreMinimal.h"
#include "Input/NorvaSettingsInputModifiers.h"
#include "NorvaSettingsStickTestScreen.generated.h"

class FNorvaSettingsPlayerView;
class FNorvaSettingsStickTestInputProcessor;
class UGridPanel;
class UHorizontalBox;
class UNorvaSettingsCoreUIBackdrop;
class UNorvaSettingsCoreUIIcon;
class UNorvaSettingsCoreUIRegion;
class UNorvaSettingsCurveView;
class UNorvaSettingsSettingRow;
class UNorvaSettingsStickView;
class UOverlay;
class UPanelWidget;
class UScrollBox;
class USizeBox;
class UTextBlock;
struct FGameplayTag;
struct FSlateFontInfo;

namespace NorvaSettingsUI
{
/** The setting's current value read as a bool; false for an empty tag, no such setting, no value, or a text that is no bool. */
bool ReadBoolValue(const FNorvaSettingsPlayerView& View, const FGameplayTag& SettingTag);
/** The width of the text in the font at scale 1; 0 without Slate or for an empty text. */
float MeasureTextWidth(const FText& Text, const FSlateFontInfo& Font);
} // namespace NorvaSettingsUI

UCLASS()
class UNorvaSettingsStickTestScreen : public UNorvaSettingsCalibrationScreen
{
	GENERATED_BODY()

public:
	UNorvaSettingsStickTestScreen();

	/** x (clamped to 0..1) as a whole percentage rounded half up, in the current culture, padded to three characters with leading spaces. */
	static FText FormatStickPercent(double X);
	/** The theme's mono font (else the engine's "Mono" face) at the Caption size times density, at least 1. */
	static FSlateFontInfo MakeReadoutFont(const FNorvaSettingsCoreUIThemeView& View);

	/** Whether the player has the job on the right stick: the job's gamepad key when mapped, else the entry's side, else Camera on the right. */
	bool IsJobOnRightStick(ENorvaSettingsStickJob Job) const;
	/** Moves the row focus by Delta, wrapping at both ends; nothing without rows. */
	void MoveFocus(int32 Delta);

	const TArray<TObjectPtr<UNorvaSettingsSettingRow>>& GetRows() const { return Rows; }
	int32 GetFocusedIndex() const { return FocusedIndex; }
	float GetViewDiameter() const { return ViewDiameter; }
	bool IsCompact() const { return bCompact; }
	bool IsTiny() const { return bTiny; }
	const FNorvaSettingsStickShape& GetMovementShape() const { return MovementShape; }
	const FNorvaSettingsStickShape& GetCameraShape() const { return CameraShape; }
	/** The drawings of the two sticks; either may be missing. */
	UNorvaSettingsStickView* GetMovementView() const { return MovementView; }
	UNorvaSettingsStickView* GetCameraView() const { return CameraView; }
	TSharedPtr<FNorvaSettingsStickTestInputProcessor> GetInputProcessor() const { return InputProcessor; }

	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;
	UWidget* GetFocusTarget() const override;
	void OnShown() override;
	void OnCovered() override;

	ENorvaSettingsCalibration GetCalibrationKind() const override { return ENorvaSettingsCalibration::Sticks; }
	void CollectSettings(const FNorvaSettingsPlayerView& View, TArray<UNorvaSetting*>& OutSettings) override;
	int32 GetActiveIndex() const override;
	void OnRefresh() override;
	void LayoutForArea(const FNorvaSettingsCoreUIArea& Area, const FNorvaSettingsCoreUIThemeView& View) override;
	void OnShownFirst() override;
	void OnEnding() override;
	bool CheckThemeContrast() const override { return false; }
	FText GetTitleText() const override;
	FText GetInstructionText() const override;
	FText GetTipText() const override;
	/** Moving between rows is never a new step, so the whole screen is not announced again for it. */
	int32 GetNarrationStep() const override { return 0; }
	void BeginDestroy() override;

protected:
	FNavigationReply NativeOnNavigation(
		const FGeometry& MyGeometry, const FNavigationEvent& InNavigationEvent, const FNavigationReply& InDefaultReply) override;

	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UNorvaSettingsCoreUIBackdrop> Backdrop;
	/** Warning before the tip; shown only while no controller is seen. */
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UNorvaSettingsCoreUIIcon> TipIcon;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UNorvaSettingsStickView> MovementView;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UNorvaSettingsStickView> CameraView;
	/** The Camera job's response curve. */
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UNorvaSettingsCurveView> CurveView;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UTextBlock> MovementLabel;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UTextBlock> CameraLabel;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UTextBlock> CurveLabel;
	/** Two lines: the stick's and the game's magnitude in percent. */
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UTextBlock> MovementReadout;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UTextBlock> CameraReadout;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UTextBlock> CurveCaption;
	/** Holds the setting rows. */
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UPanelWidget> RowList;


private:
	UPROPERTY(Transient)
	TArray<TObjectPtr<UNorvaSettingsSettingRow>> Rows;
	/** The centred content column; its width override is the content width. */
	UPROPERTY(Transient)
	TObjectPtr<USizeBox> ColumnBox;
	/** 2 x 2: the view strip and the row list, under or beside each other. */
	UPROPERTY(Transient)
	TObjectPtr<UGridPanel> Body;
	UPROPERTY(Transient)
	TObjectPtr<UHorizontalBox> ViewStrip;
	UPROPERTY(Transient)
	TObjectPtr<UScrollBox> RowScroll;
	UPROPERTY(Transient)
	TObjectPtr<UOverlay> ContentFrame;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaSettingsCoreUIRegion> Region;

	UFUNCTION()
	void HandleAvailabilityChanged();

	void HandleStickInput();
	/** Inactive, unregistered and dropped. */
	void ReleaseInputProcessor();
	void HandleRowFocused(UNorvaSettingsCoreUIRow* FocusedRow);
	void AddViewColumn(UWidget* View, const FName& LabelName, UTextBlock*& OutLabel, const FName& UnderName, UTextBlock*& OutUnder, bool bUnderIsCaption);
	void BuildRows();
	void RefreshStickSettings();
	void RefreshReadouts();
	void RefreshLabels();
	bool IsLive() const;
	float ArrangeViews(const FNorvaSettingsCoreUIThemeView& View, float ContentWidth);
	void ApplyLayout(const FNorvaSettingsCoreUIArea& Area, const FNorvaSettingsCoreUIThemeView& View, const FMargin& Margin, float ContentWidth, float Gap);

	TSharedPtr<FNorvaSettingsStickTestInputProcessor> InputProcessor;
	FNorvaSettingsStickShape MovementShape;
	FNorvaSettingsStickShape CameraShape;
	int32 FocusedIndex = 0;
	float ViewDiameter = 200.f;
	bool bCompact = false;
	bool bTiny = false;
	bool bRowsBuilt = false;
	bool bAvailabilityBound = false;
};
