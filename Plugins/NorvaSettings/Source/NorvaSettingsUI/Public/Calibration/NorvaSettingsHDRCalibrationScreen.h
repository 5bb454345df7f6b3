#pragma once
// The HDR adjuster, in up to two steps: the peak brightness on a checkerboard
// whose grey sits at the chosen peak while the interface is raised to its
// brightest through r.HDR.UI.Level (so white clips at the display's real
// peak), then the paper white on a white page. Done on the first step goes
// on, Cancel on the second goes back. While open, HDR is checked every half
// second: when it is off, the calibration is cancelled and a toast says so.
// Game thread.

#include "CoreMinimal.h"
#include "Calibration/NorvaSettingsPatternCalibrationScreen.h"
#include "Containers/Ticker.h"
#include "NorvaSettingsHDRCalibrationScreen.generated.h"

class UNorvaSettingsPaperWhitePattern;
class UNorvaSettingsPeakPattern;

/** The screen's hold on r.HDR.UI.Level; one that is still active gives the variable back when it goes. */
struct FNorvaSettingsHDRUILevelOverride
{
	FString SavedValue;
	float SavedLevel = 1.f;
	bool bActive = false;
	bool bPluginLayerWasSet = false;

	FNorvaSettingsHDRUILevelOverride() = default;
	FNorvaSettingsHDRUILevelOverride(const FNorvaSettingsHDRUILevelOverride&) = delete;
	FNorvaSettingsHDRUILevelOverride& operator=(const FNorvaSettingsHDRUILevelOverride&) = delete;
	~FNorvaSettingsHDRUILevelOverride() { Restore(); }

	/** Raises the level to Scale on the framework's layer, first saving what was there; false when the level is not ours to set. */
	bool Hold(float Scale);
	/** The earlier framework value back, or the framework's layer removed. */
	void Restore();
};

UCLASS()
class UNorvaSettingsHDRCalibrationScreen : public UNorvaSettingsPatternCalibrationScreen
{
	GENERATED_BODY()

public:
	static const TCHAR* UILevelVariable;

	ENorvaSettingsCalibration GetCalibrationKind() const override { return ENorvaSettingsCalibration::HDR; }
	void CollectSettings(const FNorvaSettingsPlayerView& View, TArray<UNorvaSetting*>& OutSettings) override;
	bool CanBegin(const FNorvaSettingsPlayerView& View) const override;
	int32 GetActiveIndex() const override { return ActiveStep; }
	double GetStepSize(const UNorvaSetting* Setting) const override;
	void Finish() override;
	void Cancel() override;
	void OnRefresh() override;
	void OnShownFirst() override;
	void OnEnding() override;
	const UNorvaSettingsCoreUITheme* GetPreviewTheme() const override;
	void BeforePreviewSync() override;
	FText GetStepText() const override;
	FText GetTitleText() const override;
	FText GetInstructionText() const override;
	FText GetTipText() const override;
	FText GetDoneLabel() const override;
	FText GetResetLabel() const override;
	FText GetCancelLabel() const override;
	bool HasSteps() const override { return true; }
	void BuildPattern(UPanelWidget* PatternPanel) override;
	float GetPatternWidth(const FNorvaSettingsCoreUIArea& Area, const FNorvaSettingsCoreUIThemeView& View) const override;
	void LayoutPattern(const FNorvaSettingsCoreUIArea& Area, const FNorvaSettingsCoreUIThemeView& View) override;

	/** The peak setting exists and is the active one. */
	bool IsPeakStep() const;
	/** Enters the state of the current step: the interface level, the preview, the row, texts and layout. */
	void UpdateStep();
	/** The watch: true keeps it going; when HDR went off, cancels, tells the player and stops. */
	bool CheckHDRStillOn();
	void RestoreUILevel();

	/** The side of one checkerboard square for the area: the 32 squares cover a tenth of its layout size. */
	static float GetPeakCellSize(const FNorvaSettingsCoreUIArea& Area);

	UNorvaSettingsPeakPattern* GetPeakPattern() const { return PeakPattern; }
	UNorvaSettingsPaperWhitePattern* GetPagePattern() const { return PagePattern; }
	const UNorvaSettingsCoreUITheme* GetLightTheme() const { return LightTheme; }
	const FNorvaSettingsHDRUILevelOverride& GetUILevelOverride() const { return UILevelOverride; }
	bool IsWatching() const { return StepTicker.IsValid(); }


private:
	UPROPERTY(Transient)
	TObjectPtr<UNorvaSettingsPeakPattern> PeakPattern;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaSettingsPaperWhitePattern> PagePattern;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaSettingsCoreUITheme> LightTheme;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaSettingsCoreUITheme> LightThemeSource;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaSetting> PeakSetting;

	FNorvaSettingsHDRUILevelOverride UILevelOverride;
	FTSTicker::FDelegateHandle StepTicker;
	float LightThemeLevel = 0.f;
	float LightThemeGamma = 0.f;
	int32 ActiveStep = 0;
};
