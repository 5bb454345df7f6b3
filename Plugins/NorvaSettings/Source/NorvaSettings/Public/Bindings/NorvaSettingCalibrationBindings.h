#pragma once
// The bindings of the calibration actions (Calibrate Brightness, Calibrate
// HDR, Adjust Screen Margins, Test Sticks). They hold no value: they tell the
// settings screens which full-screen adjuster an action opens, hide or lock
// the action (with the reason on the row), and check the designer's setup.
// Game thread only.

#include "CoreMinimal.h"
#include "Bindings/NorvaSettingBindingBases.h"
#include "NorvaSettingCalibrationBindings.generated.h"

/** Which full-screen adjuster a calibration action opens. */
UENUM(BlueprintType)
enum class ENorvaSettingsCalibration : uint8
{
	Brightness = 0,
	HDR = 1,
	ScreenMargins = 2,
	Sticks = 3,
};

/**
 * Base of the calibration actions. Locks while an HDR change waits for Apply
 * when the adjuster depends on the picture's HDR state.
 */
UCLASS(Abstract, EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingCalibrationBinding : public UNorvaSettingEngineBinding
{
	GENERATED_BODY()

public:
	/** The adjuster the action opens. */
	virtual ENorvaSettingsCalibration GetCalibration() const;
	/** The adjuster works on the picture in its current HDR state, so it must not start while an HDR change is pending. */
	virtual bool DependsOnHDR() const;

	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	bool ProvidesOptions() const override { return false; }
	/** The HDR rule: locked while the HDR output setting's value differs from its applied value. */
	bool GetLockReason(const FNorvaSettingContext& Context, FText& OutReason) override;
};

/** Opens the brightness adjuster; holds the grey levels (0..255) of its test pattern's three marks. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingBrightnessCalibrationBinding : public UNorvaSettingCalibrationBinding
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	int32 NotVisibleLevel = 2;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	int32 BarelyVisibleLevel = 6;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	int32 VisibleLevel = 12;

	ENorvaSettingsCalibration GetCalibration() const override { return ENorvaSettingsCalibration::Brightness; }
	bool DependsOnHDR() const override { return true; }
	FText GetTargetName() const override;
	bool IsSupported(const FNorvaSettingContext& Context) override;
	/** The scope checks, then the marks must rise strictly from Not Visible to Visible. */
	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;
};

/** Opens the HDR adjuster; only where HDR output is possible, and locked while the window's display is not in HDR mode. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingHDRCalibrationBinding : public UNorvaSettingCalibrationBinding
{
	GENERATED_BODY()

public:
	ENorvaSettingsCalibration GetCalibration() const override { return ENorvaSettingsCalibration::HDR; }
	bool DependsOnHDR() const override { return true; }
	FText GetTargetName() const override;
	bool IsSupported(const FNorvaSettingContext& Context) override;
	bool GetLockReason(const FNorvaSettingContext& Context, FText& OutReason) override;
};

/** Opens the screen-margins adjuster. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingScreenMarginsCalibrationBinding : public UNorvaSettingCalibrationBinding
{
	GENERATED_BODY()

public:
	ENorvaSettingsCalibration GetCalibration() const override { return ENorvaSettingsCalibration::ScreenMargins; }
	FText GetTargetName() const override;
};

/**
 * Opens the stick test for one player: shown only while the player's mapping
 * contexts use the framework's stick modifier, locked without a controller.
 */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingStickTestBinding : public UNorvaSettingCalibrationBinding
{
	GENERATED_BODY()

public:
	ENorvaSettingsCalibration GetCalibration() const override { return ENorvaSettingsCalibration::Sticks; }
	FText GetTargetName() const override;
	bool IsPerPlayer() const override { return true; }
	bool IsSupported(const FNorvaSettingContext& Context) override;
	/** The controller rule (the HDR rule never applies here). */
	bool GetLockReason(const FNorvaSettingContext& Context, FText& OutReason) override;
};
