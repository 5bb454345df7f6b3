#pragma once
// The bindings of how a player's input feels: the on-screen touch controls,
// the input modifiers that read a setting (sensitivity, dead zone, invert,
// response curve) and the hold, toggle or press mode of an action (the
// vibration strength is in NorvaSettingBindingClasses.h). Each works for the
// context's local player through the objects its settings owner registered
// (INorvaSettingsPlayerInput); without them every operation does nothing and
// every query answers false. Modifiers and the hold-or-toggle trigger read
// their settings by tag while input runs, so applying one changes nothing
// here: these bindings decide whether the setting is offered and name it.

#include "CoreMinimal.h"
#include "Input/NorvaSettingsHoldOrToggle.h"
#include "Input/NorvaSettingsTouchInterface.h"
#include "Bindings/NorvaSettingBinding.h"
#include "Bindings/NorvaSettingBindingBases.h"
#include "NorvaSettingInputUsageBindings.generated.h"

class FNorvaSettingsModifierSettingReader;

/** One touch value of the player's on-screen controls; LeftHanded is a Toggle, the others Sliders. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingTouchBinding : public UNorvaSettingBinding
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsTouchValue Value = ENorvaSettingsTouchValue::Opacity;

	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;
	/** Stores the value; the controls are rebuilt once the apply batch ends. */
	void ApplyValue(const FNorvaSettingContext& Context, const FString& ValueText) override;
	/** Rebuilds the controls when a value changed since the last rebuild, so a batch of touch values rebuilds once. */
	void FinishApplying(const FNorvaSettingContext& Context) override;
	/** Touch controls can be shown; the look sensitivity also needs a look control. */
	bool IsSupported(const FNorvaSettingContext& Context) override;
};

/** A setting an input modifier of the player's mapping contexts reads: a Slider, a Toggle or a Choice. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingInputModifierBinding : public UNorvaSettingInputUsageBinding
{
	GENERATED_BODY()

public:
	FText GetTargetName() const override;
	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;
};

/** The hold, toggle or press mode of the action whose hold-or-toggle trigger reads the setting (a Choice). */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingHoldOrToggleBinding : public UNorvaSettingInputUsageBinding
{
	GENERATED_BODY()

public:
	bool IsHoldOrToggle() const override { return true; }
	FText GetTargetName() const override;
	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;
	/** The modes the trigger allows, in order; always true. */
	bool GetOptions(const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& OutOptions) override;
	/** "<action> Mode"; "Hold or Toggle" (and a warning) when the action has no name. */
	FText GetFallbackDisplayName(const FNorvaSettingContext& Context) override;
	/** One sentence per allowed mode. */
	FText GetFallbackDescription(const FNorvaSettingContext& Context) override;
};

namespace NorvaSettings
{
/** The modes the setting's trigger allows (from the reader's entry for its tag); Hold and Toggle without an entry. */
TArray<ENorvaSettingsHoldMode> GetHoldModesForSetting(const FNorvaSettingsModifierSettingReader* Reader, const UNorvaSetting* Setting);
} // namespace NorvaSettings
