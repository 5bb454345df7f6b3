#pragma once
// The bindings between the control settings and one local player's Enhanced
// Input setup: the key list, one rebindable key, the controller prompts, the
// control preset (a key profile), a key swap and matching keys to the
// keyboard layout. Each works through the controls of the context's local
// player (INorvaSettingsPlayerInput); without them every operation does
// nothing and every query answers false, unless noted.

#include "Controls/NorvaSettingsControlTypes.h"
#include "CoreMinimal.h"
#include "Bindings/NorvaSettingBinding.h"
#include "NorvaSettingControlBindings.generated.h"

/** The player's whole list of mappable keys; the model and the controls keep its value. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingKeyMappingsBinding : public UNorvaSettingBinding
{
	GENERATED_BODY()

public:
	/** Every key of the active key profile back to its default. */
	void ResetValues(const FNorvaSettingContext& Context) override;
	/** A local player, and Enhanced Input's user settings turned on. */
	bool IsSupported(const FNorvaSettingContext& Context) override;
	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;
};

/** One Enhanced Input key: a column of one player-mappable mapping; the value is the key's name. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingEnhancedInputKeyBinding : public UNorvaSettingBinding
{
	GENERATED_BODY()

public:
	/** The Name of the action's Player Mappable Key Settings. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FName MappingName;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsKeyColumn Column = ENorvaSettingsKeyColumn::KeyboardMouse;

	/** Enhanced Input's user settings save the key themselves. */
	bool IsSavedElsewhere() const override { return true; }
	bool CanKeepValueForNextStart() const override { return false; }
	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;

	/** The key bound now, read from Enhanced Input: a refused rebind shows the key still in effect. */
	bool ReadValue(const FNorvaSettingContext& Context, FString& OutValue) override;
	/** Rebinds without taking the key away from another row. */
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
	/** The row's default, else the project's mapping contexts' (also without a player). */
	bool GetDefaultValue(const FNorvaSettingContext& Context, FString& OutValue) override;
	/** Shown while input is still starting; then exactly when the slot exists and may be changed. */
	bool IsSupported(const FNorvaSettingContext& Context) override;
};

/** The gamepad family whose button prompts the player sees: "Auto", "Xbox", "PlayStation", "Nintendo", "Generic". */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingControllerPromptsBinding : public UNorvaSettingBinding
{
	GENERATED_BODY()

public:
	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
	/** The five families, Auto first; always true. */
	bool GetOptions(const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& OutOptions) override;
};

/** The player's active key profile, among the presets offered to them; the value is a profile id. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingControlPresetBinding : public UNorvaSettingBinding
{
	GENERATED_BODY()

public:
	/** Resetting settings to their defaults leaves the chosen preset alone. */
	bool IsKeptOnReset() const override { return true; }
	/** Enhanced Input's user settings save the active profile themselves. */
	bool IsSavedElsewhere() const override { return true; }
	bool CanKeepValueForNextStart() const override { return false; }
	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;

	bool ReadValue(const FNorvaSettingContext& Context, FString& OutValue) override;
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
	/** The first offered preset, else the standard profile id; always true. */
	bool GetDefaultValue(const FNorvaSettingContext& Context, FString& OutValue) override;
	/** Two presets or more are offered. */
	bool IsSupported(const FNorvaSettingContext& Context) override;
	/** The offered presets in order; true when the player has user settings. */
	bool GetOptions(const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& OutOptions) override;
	/** The preset's description, how it differs from the standard preset, and the keys changed in it. */
	void GetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts) override;
};

/** Swaps the sticks or the shoulder buttons of the player's gamepad; the value is a toggle. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingKeySwapBinding : public UNorvaSettingBinding
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsKeySwap Swap = ENorvaSettingsKeySwap::Sticks;

	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
	/** The controls are ready and the player's mappings have something the swap moves. */
	bool IsSupported(const FNorvaSettingContext& Context) override;
	/** For "true": what the swap does, and a warning per key that two actions then share. */
	void GetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts) override;
};

/** The action that moves the keys the player did not choose to the current keyboard layout. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingMatchKeyboardBinding : public UNorvaSettingBinding
{
	GENERATED_BODY()

public:
	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
	/** The layout differs from the stored one and some key would move. */
	bool IsSupported(const FNorvaSettingContext& Context) override;
	FText GetActionStatusText(const FNorvaSettingContext& Context) override;
};
