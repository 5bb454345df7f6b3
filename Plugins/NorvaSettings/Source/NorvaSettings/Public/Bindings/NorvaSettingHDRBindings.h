#pragma once
// The HDR members of the game-user-settings family: HDR output, the
// brightness of interface white (paper white) and the display's peak. Each
// ApplyValue that changes something marks the batch's HDR work, so the
// family's FinishApplying runs the console-variable sinks and saves once.
// On a machine that cannot output HDR (not allowed, or not supported by the
// graphics back end) all three are hidden. Game thread only.

#include "CoreMinimal.h"
#include "Bindings/NorvaSettingBindingBases.h"
#include "NorvaSettingHDRBindings.generated.h"

/** "true" or "false": HDR output on or off. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingHDRBinding : public UNorvaSettingGameUserSettingsBinding
{
	GENERATED_BODY()

public:
	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	bool ReadValue(const FNorvaSettingContext& Context, FString& OutValue) override;
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
	bool IsSupported(const FNorvaSettingContext& Context) override;
	/** While on: a warning when the window's display is not in HDR mode; where the other HDR settings sit. */
	void GetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts) override;
};

/** Interface white in nits, a number above 0. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingHDRBrightnessBinding : public UNorvaSettingGameUserSettingsBinding
{
	GENERATED_BODY()

public:
	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	bool ReadValue(const FNorvaSettingContext& Context, FString& OutValue) override;
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
	bool IsSupported(const FNorvaSettingContext& Context) override;
};

/** "System", or a calibrated peak: a whole number of nits from 100 to 10000. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingHDRPeakBrightnessBinding : public UNorvaSettingGameUserSettingsBinding
{
	GENERATED_BODY()

public:
	UNorvaSettingHDRPeakBrightnessBinding();

	/** The peaks offered besides "System", in nits, rising. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TArray<int32> PeakNits;

	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	bool ProvidesOptions() const override { return true; }
	/** The scope checks, then the peaks: none listed, or not rising. */
	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;
	bool ReadValue(const FNorvaSettingContext& Context, FString& OutValue) override;
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
	bool IsSupported(const FNorvaSettingContext& Context) override;
	bool GetOptions(const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& OutOptions) override;
	/** A hint to calibrate when HDR is in effect but the display reports no peak. */
	void GetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts) override;

	/** A calibrated peak: a whole number 100..10000 written without a decimal point. */
	static TOptional<int32> ParseCalibratedPeak(const FString& Value);
};
