#pragma once
// The brightness adjuster: three square marks at three low grey levels on a
// black field, each with the word it should match ("Not visible", "Barely
// visible", "Visible"); the player steps Brightness (the display gamma) until
// every mark matches its word. The levels come from the Calibrate Brightness
// action's binding; all greys follow the engine's current display gamma.
// Game thread.

#include "CoreMinimal.h"
#include "Calibration/NorvaSettingsPatternCalibrationScreen.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "NorvaSettingsBrightnessCalibrationScreen.generated.h"

class UBorder;
class UNorvaSettingsCoreUIText;
class USizeBox;
class UTexture2D;

/** The three marks with their words. */
UCLASS()
class UNorvaSettingsBrightnessPattern : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	/** Draws the marks at the levels for the gamma; nothing new when levels and gamma are those last drawn. */
	void SetLevels(int32 NotVisibleLevel, int32 BarelyVisibleLevel, int32 VisibleLevel, float Gamma);
	/** Marks of MarkSize, each column MarkSize + Gap wide. */
	void Relayout();

	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;

	const TArray<UBorder*>& GetMarks() const { return Marks; }
	const TArray<UNorvaSettingsCoreUIText*>& GetLabels() const { return Labels; }
	const TArray<USizeBox*>& GetMarkBoxes() const { return MarkBoxes; }
	const TArray<USizeBox*>& GetColumns() const { return Columns; }
	const TArray<UTexture2D*>& GetMarkTextures() const { return MarkTextures; }

	float MarkSize = 160.f;
	float Gap = 64.f;
	int32 ShownLevels[3] = {-1, -1, -1};
	float ShownGamma = 0.f;

private:
	UPROPERTY(Transient)
	TArray<UBorder*> Marks;
	UPROPERTY(Transient)
	TArray<UNorvaSettingsCoreUIText*> Labels;
	UPROPERTY(Transient)
	TArray<USizeBox*> MarkBoxes;
	UPROPERTY(Transient)
	TArray<USizeBox*> Columns;
	UPROPERTY(Transient)
	TArray<UTexture2D*> MarkTextures;
};

UCLASS()
class UNorvaSettingsBrightnessCalibrationScreen : public UNorvaSettingsPatternCalibrationScreen
{
	GENERATED_BODY()

public:
	void CollectSettings(const FNorvaSettingsPlayerView& View, TArray<UNorvaSetting*>& OutSettings) override;
	bool CanBegin(const FNorvaSettingsPlayerView& View) const override;
	void OnRefresh() override;
	void OnShownFirst() override { OnRefresh(); }
	FText GetTitleText() const override;
	FText GetInstructionText() const override;
	FText GetTipText() const override;
	void AddNarrationLines(TArray<FText>& Lines) const override;
	void BuildPattern(UPanelWidget* PatternPanel) override;
	float GetPatternWidth(const FNorvaSettingsCoreUIArea& Area, const FNorvaSettingsCoreUIThemeView& View) const override;
	void LayoutPattern(const FNorvaSettingsCoreUIArea& Area, const FNorvaSettingsCoreUIThemeView& View) override;

	UNorvaSettingsBrightnessPattern* GetMarks() const { return Marks; }
	UNorvaSetting* GetCalibrationAction() const { return CalibrationAction; }

	/** Mark size and gap before density for the area: 64 and 24 (Tiny height), 96 and 40 (Short), else 160 and 64. */
	static FVector2D GetMarkSizes(const FNorvaSettingsCoreUIArea& Area);

private:
	UPROPERTY(Transient)
	TObjectPtr<UNorvaSettingsBrightnessPattern> Marks;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaSetting> CalibrationAction;
};
