#pragma once
// A calibration screen that shows a test picture above the row of the active
// setting (beside it in a short area), on a full-screen coloured field.
// Subclasses build and size the picture. Game thread.

#include "CoreMinimal.h"
#include "Calibration/NorvaSettingsCalibrationScreen.h"
#include "NorvaSettingsPatternCalibrationScreen.generated.h"

class UGridPanel;
class UNorvaSettingsCalibrationField;
class UNorvaSettingsCoreUIRegion;
class UOverlay;
class USizeBox;

UCLASS(Abstract)
class UNorvaSettingsPatternCalibrationScreen : public UNorvaSettingsCalibrationScreen
{
	GENERATED_BODY()

public:
	bool Initialize() override;
	void BuildDefaultWidgetTree() override;
	void LayoutForArea(const FNorvaSettingsCoreUIArea& Area, const FNorvaSettingsCoreUIThemeView& View) override;

	/** Puts the picture into the Pattern panel. */
	virtual void BuildPattern(UPanelWidget* /*PatternPanel*/) {}
	/** The picture's width in layout units for the area. */
	virtual float GetPatternWidth(const FNorvaSettingsCoreUIArea& /*Area*/, const FNorvaSettingsCoreUIThemeView& /*View*/) const { return 0.f; }
	/** Sizes the picture for the area. */
	virtual void LayoutPattern(const FNorvaSettingsCoreUIArea& /*Area*/, const FNorvaSettingsCoreUIThemeView& /*View*/) {}

	UNorvaSettingsCalibrationField* GetField() const { return Field; }
	USizeBox* GetColumnBox() const { return ColumnBox; }
	bool IsSideBySide() const { return bSideBySide; }

protected:
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UNorvaSettingsCalibrationField> Field;

private:
	UPROPERTY(Transient)
	TObjectPtr<USizeBox> ColumnBox;
	UPROPERTY(Transient)
	TObjectPtr<UGridPanel> Body;
	UPROPERTY(Transient)
	TObjectPtr<UOverlay> ContentFrame;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaSettingsCoreUIRegion> Region;

	bool bSideBySide = false;
};
