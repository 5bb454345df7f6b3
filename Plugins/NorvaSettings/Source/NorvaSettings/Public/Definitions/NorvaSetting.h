#pragma once
// The definition of one setting, as data: what it is called, who owns its
// value, when a change takes effect, the engine feature it drives (its
// binding) and when it is shown or can be changed. A definition holds no
// value: the settings model keeps values as text and asks the definition what
// a text means, what its normal form is and how it is shown.

#include "CoreMinimal.h"
#include "GameplayTagContainer.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "UObject/Object.h"
#include "UObject/SoftObjectPtr.h"
#include "NorvaSetting.generated.h"

class UNorvaSettingBinding;

/** Who owns a setting's value. */
UENUM(BlueprintType)
enum class ENorvaSettingScope : uint8
{
	/** One value for the game, kept in the shared model. */
	Shared = 0,
	/** One value per local player, kept in that player's model. */
	PerPlayer = 1,
};

/** When a changed value takes effect. */
UENUM(BlueprintType)
enum class ENorvaSettingApplyMode : uint8
{
	Immediate = 0,
	OnApply = 1,
	RequiresRestart = 2,
};

/** Whether and to whom the value is sent in a networked game. */
UENUM(BlueprintType)
enum class ENorvaSettingNetworkShare : uint8
{
	Off = 0,
	Server = 1,
	AllPlayers = 2,
};

UENUM(BlueprintType)
enum class ENorvaSettingComparison : uint8
{
	Equal = 0,
	NotEqual = 1,
	Less = 2,
	LessOrEqual = 3,
	Greater = 4,
	GreaterOrEqual = 5,
};

UENUM(BlueprintType)
enum class ENorvaSettingsCostLevel : uint8
{
	None = 0,
	Low = 1,
	Medium = 2,
	High = 3,
};

/** Which heading the settings screens use for a cost. */
UENUM(BlueprintType)
enum class ENorvaSettingCostKind : uint8
{
	Other = 0,
	Option = 1,
	Toggle = 2,
	Slider = 3,
};

/** One test of another setting's current value. */
USTRUCT(BlueprintType)
struct FNorvaSettingCondition
{
	GENERATED_BODY()

	/** The setting whose value is tested. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FGameplayTag SettingTag;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENorvaSettingComparison Comparison = ENorvaSettingComparison::Equal;

	/** The value text compared with, or the threshold number of the ordering comparisons. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FString Value;
};

/** One option of a choice: what is saved and what players see. */
USTRUCT(BlueprintType)
struct FNorvaSettingOption
{
	GENERATED_BODY()

	/** What is saved; compared ignoring letter case, as names are. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FName Id;

	/** What players see; the Id when empty. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText DisplayName;
};

/** A setting's performance cost. */
USTRUCT(BlueprintType)
struct FNorvaSettingsCost
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsCostLevel Processor = ENorvaSettingsCostLevel::None;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsCostLevel GraphicsCard = ENorvaSettingsCostLevel::None;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsCostLevel VideoMemory = ENorvaSettingsCostLevel::None;

	/** Any of the three levels is not None. */
	bool IsSet() const
	{
		return Processor != ENorvaSettingsCostLevel::None || GraphicsCard != ENorvaSettingsCostLevel::None ||
			VideoMemory != ENorvaSettingsCostLevel::None;
	}

	bool operator==(const FNorvaSettingsCost& Other) const
	{
		return Processor == Other.Processor && GraphicsCard == Other.GraphicsCard && VideoMemory == Other.VideoMemory;
	}
};

/** The cost that applies to a setting at one value (NorvaSettings::GetSettingCost). */
struct FNorvaSettingCostInfo
{
	ENorvaSettingCostKind Kind = ENorvaSettingCostKind::Other;
	/** The option's label for Option; empty otherwise. */
	FText Label;
	FNorvaSettingsCost Cost;
};

/**
 * Base of every setting kind. Settings live inside a collection asset as
 * instanced sub-objects and are edited in place; they do not change at run
 * time, and every operation here is const and keeps no state.
 */
UCLASS(Abstract, EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSetting : public UObject
{
	GENERATED_BODY()

public:
	UNorvaSetting();

	/** Identity: the key of the value in the models and the settings file, and the target of conditions. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FGameplayTag Tag;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText DisplayName;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText Description;

	/** Heading of the group within the category under which the setting is listed. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText Section;

	/** Extra search words, separated by commas (see GetKeywordList). */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText Keywords;

	/** Asset the settings screens show as the setting's preview. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TSoftObjectPtr<UObject> Preview;

	/** Widget class the settings screens create to preview the setting. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FSoftClassPath PreviewWidget;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FNorvaSettingsCost Cost;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENorvaSettingScope Scope = ENorvaSettingScope::Shared;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENorvaSettingApplyMode ApplyMode = ENorvaSettingApplyMode::Immediate;

	/** After an Apply that changed the value, the player must confirm it or it is reverted. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool bNeedsConfirmation = false;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENorvaSettingNetworkShare NetworkShare = ENorvaSettingNetworkShare::Off;

	/** Shown only while every condition holds. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TArray<FNorvaSettingCondition> VisibleWhen;

	/** Changeable only while every condition holds. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TArray<FNorvaSettingCondition> EnabledWhen;

	/** Empty: the setting exists on every platform; otherwise only on those named. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TArray<FName> Platforms;

	/** Defaults that replace the kind's default on the platform named by the key. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TMap<FName, FString> PlatformDefaults;

	/** The engine feature the value drives; owned by this setting. */
	UNorvaSettingBinding* GetBinding() const { return Binding; }
	/** Installs the binding (made with this setting as its outer). */
	void SetBinding(UNorvaSettingBinding* NewBinding) { Binding = NewBinding; }

	// Kind operations -----------------------------------------------------------

	/** Whether the setting holds a value in the model. */
	virtual bool HasValue() const;
	/**
	 * True, with the normal form written, when the text is a valid value. The
	 * options are those the model resolved; an empty list tells a choice to use
	 * its own.
	 */
	virtual bool NormalizeValue(const FString& ValueText, const TArray<FNorvaSettingOption>& Options, FString& OutNormalText) const;
	virtual FString GetDefaultValueText() const;
	/** The value's number; only sliders have one. */
	virtual bool GetNumericValue(const FString& ValueText, double& OutValue) const;
	virtual FText GetValueDisplayText(const FString& ValueText, const TArray<FNorvaSettingOption>& Options) const;
	virtual const TArray<FNorvaSettingOption>& GetOwnOptions() const;
	/** The options are asked from the binding at run time. */
	virtual bool UsesBindingOptions() const;
	virtual FText GetKindName() const;
	/** Asset-validation hook: appends problems of the definition itself. */
	virtual void ValidateDefinition(const FText& SettingLabel, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const;
	/** Asset-validation hook, called on the condition's target with the setting that has the condition. */
	virtual void ValidateConditions(const FNorvaSettingCondition& Condition, const FText& OwnerLabel, const UNorvaSetting* OwnerSetting,
		TArray<FNorvaSettingsCoreSetupProblem>& Problems) const;

	// Non-virtual operations ------------------------------------------------------

	/** The names Platforms and the keys of PlatformDefaults can hold: the engine's platforms, then "SteamDeck". */
	UFUNCTION()
	TArray<FName> GetPlatformNames() const;

	/**
	 * Binding setup check: appends the WrongKind error when this setting is
	 * not of the required kind. TargetText names the binding, KindText the
	 * required kind. False when it reported.
	 */
	bool CheckBindingKind(const FText& SettingName, const UClass* RequiredClass, const FText& KindText, const FText& TargetText,
		TArray<FNorvaSettingsCoreSetupProblem>& Problems) const;
	/** Binding setup check: appends the NotPerPlayer error when Scope is not PerPlayer. False when it reported. */
	bool CheckPerPlayerScope(const FText& SettingName, const FText& TargetText, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const;

	/** DisplayName, else the tag's name, else the object's name. */
	FText GetDisplayNameOrTag() const;
	/** Keywords split at commas (full-width, ideographic and Arabic commas count), trimmed, empty parts dropped. */
	TArray<FText> GetKeywordList() const;
	bool IsToggle() const;
	/** Both texts normalise with the options and their normal forms are equal, letter case counting. */
	bool ValuesMatch(const FString& ValueA, const FString& ValueB, const TArray<FNorvaSettingOption>& Options) const;
	/** Whether a condition whose target is this setting holds for this setting's current value. */
	bool EvaluateCondition(const FString& CurrentValue, const FNorvaSettingCondition& Condition, const TArray<FNorvaSettingOption>& Options) const;
	/** A toggle, slider or choice with a tag and its own options: its value may be sent over the network. */
	bool CanShareOverNetwork() const;
	/** NetworkShare is not Off and the value may be sent. */
	bool IsNetworkShared() const;
	/** Checks a value received from the network: at most 64 characters, normalised with the own options. */
	bool NormalizeSharedValue(const FString& ReceivedValue, FString& OutNormalText) const;

	/**
	 * Whether the setting exists on the running platform: Platforms is empty or
	 * names PlatformName or (when not None) DevicePlatformName, ignoring case.
	 */
	bool ExistsOnPlatform(FName PlatformName, FName DevicePlatformName) const;
	/**
	 * The default value, first that normalises with the options: the platform
	 * default of the device platform (when not None), that of PlatformName,
	 * the binding's default (when BindingDefault supplies one), the kind's
	 * default; failing all, the first option's Id, else the kind's default text
	 * unchanged. BindingDefault may be empty.
	 */
	FString ChooseDefaultValue(FName PlatformName, FName DevicePlatformName, const TArray<FNorvaSettingOption>& Options,
		const TFunction<bool(FString&)>& BindingDefault) const;

private:
	/** Instanced sub-object (the setting is its outer). */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
	TObjectPtr<UNorvaSettingBinding> Binding;
};

namespace NorvaSettings
{
/**
 * The cost that applies to a setting at a value: a choice with option costs
 * always gives an Option cost (the option's own, else the setting's); any
 * other setting gives its Cost when that is set; otherwise nothing.
 */
TOptional<FNorvaSettingCostInfo> GetSettingCost(const UNorvaSetting* Setting, const FString& ValueText, const FText& OptionLabel);
} // namespace NorvaSettings
