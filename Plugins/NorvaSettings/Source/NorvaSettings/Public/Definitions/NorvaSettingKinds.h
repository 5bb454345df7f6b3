#pragma once
// The six setting kinds. Each fixes the normal form of its value text, how
// a text is checked and normalised, its default, its display text and its
// localised kind name. The model stores only normal forms; console commands
// and screens pass player input through NormalizeValue.

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "Definitions/NorvaSetting.h"
#include "NorvaSettingKinds.generated.h"

/** A button that runs its binding; holds no value. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingAction : public UNorvaSetting
{
	GENERATED_BODY()

public:
	/** Caption of the button; DisplayName when empty. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText ButtonText;

	bool HasValue() const override;
	bool NormalizeValue(const FString& ValueText, const TArray<FNorvaSettingOption>& Options, FString& OutNormalText) const override;
	FText GetValueDisplayText(const FString& ValueText, const TArray<FNorvaSettingOption>& Options) const override;
	FText GetKindName() const override;
	void ValidateDefinition(const FText& SettingLabel, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;
};

/** One option out of a list; the value is the option's Id. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingChoice : public UNorvaSetting
{
	GENERATED_BODY()

public:
	/** The options, in the order players step through them. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TArray<FNorvaSettingOption> Options;

	/** The options are asked from the binding at run time (Options is then ignored). */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool bOptionsFromBinding = false;

	/** Per-option cost, replacing Cost for that option. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TMap<FName, FNorvaSettingsCost> OptionCosts;

	/** Id of the default option; None means the first option. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FName DefaultOption;

	/** The Ids DefaultOption can hold: None, then the options' Ids, each once. */
	UFUNCTION()
	TArray<FName> GetOptionIds() const;

	bool NormalizeValue(const FString& ValueText, const TArray<FNorvaSettingOption>& InOptions, FString& OutNormalText) const override;
	FString GetDefaultValueText() const override;
	FText GetValueDisplayText(const FString& ValueText, const TArray<FNorvaSettingOption>& InOptions) const override;
	const TArray<FNorvaSettingOption>& GetOwnOptions() const override;
	bool UsesBindingOptions() const override;
	FText GetKindName() const override;
	void ValidateDefinition(const FText& SettingLabel, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;
};

/** One key; the value is the key's name, empty for no key. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingKeyBinding : public UNorvaSetting
{
	GENERATED_BODY()

public:
	UNorvaSettingKeyBinding();

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FKey DefaultKey;

	bool NormalizeValue(const FString& ValueText, const TArray<FNorvaSettingOption>& Options, FString& OutNormalText) const override;
	FString GetDefaultValueText() const override;
	FText GetValueDisplayText(const FString& ValueText, const TArray<FNorvaSettingOption>& Options) const override;
	FText GetKindName() const override;
};

/** A player's whole key list, kept by the controls; holds no value in the model. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingKeyMappings : public UNorvaSetting
{
	GENERATED_BODY()

public:
	UNorvaSettingKeyMappings();

	bool HasValue() const override;
	bool NormalizeValue(const FString& ValueText, const TArray<FNorvaSettingOption>& Options, FString& OutNormalText) const override;
	FText GetValueDisplayText(const FString& ValueText, const TArray<FNorvaSettingOption>& Options) const override;
	FText GetKindName() const override;
	void ValidateDefinition(const FText& SettingLabel, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;
};

/** A number in a range, snapped to its step. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingSlider : public UNorvaSetting
{
	GENERATED_BODY()

public:
	UNorvaSettingSlider();

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float MinValue = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float MaxValue = 1.0f;

	/** Step between values; 0 or less means no snapping. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float Step = 0.05f;

	/** Format of the display text; {Value} receives the number. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText DisplayFormat;

	/** The number shown is value times this (100 shows a fraction as a percentage). */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float DisplayMultiplier = 1.0f;

	/** Shown instead of the number at the lower end. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText MinValueText;

	/** Shown instead of the number at the upper end. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText MaxValueText;

	/** The track maps geometrically (needs 0 < MinValue < MaxValue). */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool bLogarithmicScale = false;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float DefaultValue = 0.5f;

	/** The value at a track position 0..1 (not snapped). */
	UFUNCTION(BlueprintPure)
	float TrackPositionToValue(float Position) const;

	/** The track position 0..1 of a value. */
	UFUNCTION(BlueprintPure)
	float ValueToTrackPosition(float Value) const;

	/** Clamps to the range and snaps to the nearest step that does not pass the top. */
	double SnapValue(double Value) const;
	/** The normal value text of a number: no grouping, '.', only the decimals the range and step need. */
	FString FormatValue(double Value) const;
	/** bLogarithmicScale and 0 < MinValue < MaxValue. */
	bool UsesLogarithmicScale() const;

	bool NormalizeValue(const FString& ValueText, const TArray<FNorvaSettingOption>& Options, FString& OutNormalText) const override;
	FString GetDefaultValueText() const override;
	bool GetNumericValue(const FString& ValueText, double& OutValue) const override;
	FText GetValueDisplayText(const FString& ValueText, const TArray<FNorvaSettingOption>& Options) const override;
	FText GetKindName() const override;
	void ValidateDefinition(const FText& SettingLabel, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;
	void ValidateConditions(const FNorvaSettingCondition& Condition, const FText& OwnerLabel, const UNorvaSetting* OwnerSetting,
		TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;

private:
	/** The range with the tidied ends in order. */
	void GetRange(double& OutLow, double& OutHigh) const;
};

/** On or off; the value is "true" or "false". */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingToggle : public UNorvaSetting
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool bDefaultValue = false;

	bool NormalizeValue(const FString& ValueText, const TArray<FNorvaSettingOption>& Options, FString& OutNormalText) const override;
	FString GetDefaultValueText() const override;
	FText GetValueDisplayText(const FString& ValueText, const TArray<FNorvaSettingOption>& Options) const override;
	FText GetKindName() const override;
};

namespace NorvaSettings
{
/** The fewest decimals (0..5) that show X to a millionth of its size; 6 when none does. */
int32 CountDecimals(double X);
/** At most Decimals (0..6) decimals, rounded, no trailing zeros, no grouping, never "-0". */
FString FormatNumber(double X, int32 Decimals);
/** "true" or "false". */
inline FString BoolToText(bool bValue) { return bValue ? "true" : "false"; }
/** F rounded half away from zero to CountDecimals(F) decimals, in double ("0.05f" becomes exactly 0.05). */
double RoundToNeededDecimals(float F);
} // namespace NorvaSettings
