#pragma once
// The binding interface: how one setting reaches one effect outside the
// framework (an engine value, a feature subsystem, the player's input, a
// game's own system). The settings model never touches engine state itself;
// it calls a binding only through the Call* wrappers, which hand the binding
// the call context for exactly the duration of one call.

#include "CoreMinimal.h"
#include "GameplayTagContainer.h"
#include "Definitions/NorvaSetting.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "UObject/Object.h"
#include "UObject/SoftObjectPath.h"
#include "NorvaSettingBinding.generated.h"

class FNorvaSettingsSettingUsers;
class UGameInstance;
class ULocalPlayer;
class APlayerController;
class UWorld;

/**
 * Read-only lookups of other settings' values, implemented by the settings
 * model. Each answers true when it wrote a value.
 */
class INorvaSettingsValueSource
{
public:
	virtual ~INorvaSettingsValueSource() = default;

	/** The setting's current value (the player's choice, pending or not). */
	virtual bool GetValue(const FGameplayTag& SettingTag, FString& OutValue) = 0;
	/** The current value of the first setting whose binding is of that class or derived. */
	virtual bool GetValueByBinding(const UClass* BindingClass, FString& OutValue) = 0;
	/** The value kept in storage and used at the next start. */
	virtual bool GetRunningValue(const FGameplayTag& SettingTag, FString& OutValue) = 0;
	virtual bool GetRunningValueByBinding(const UClass* BindingClass, FString& OutValue) = 0;
	/** The value last applied. */
	virtual bool GetAppliedValue(const FGameplayTag& SettingTag, FString& OutValue) = 0;
	virtual bool GetAppliedValueByBinding(const UClass* BindingClass, FString& OutValue) = 0;
};

/** Whom a binding call works for. */
USTRUCT(BlueprintType)
struct FNorvaSettingContext
{
	GENERATED_BODY()

	/** The game instance of the settings subsystem that owns the model; always set when a model calls. */
	UPROPERTY(BlueprintReadOnly, Transient)
	TObjectPtr<UGameInstance> GameInstance;

	/** Set only for a per-player model. */
	UPROPERTY(BlueprintReadOnly, Transient)
	TObjectPtr<ULocalPlayer> LocalPlayer;

	/** Set only for a per-player model; may still be null before the player has one. */
	UPROPERTY(BlueprintReadOnly, Transient)
	TObjectPtr<APlayerController> PlayerController;

	/** The model behind the call; null when no model stands behind the context. Not owned. */
	INorvaSettingsValueSource* ValueSource = nullptr;

	/** The shared settings subsystem's registry of setting users; null without one. Not owned. */
	const FNorvaSettingsSettingUsers* SettingUsers = nullptr;

	bool GetSettingValue(const FGameplayTag& SettingTag, FString& OutValue) const;
	bool GetSettingValueByBinding(const UClass* BindingClass, FString& OutValue) const;
	bool GetRunningSettingValue(const FGameplayTag& SettingTag, FString& OutValue) const;
	bool GetRunningSettingValueByBinding(const UClass* BindingClass, FString& OutValue) const;
	bool GetAppliedSettingValue(const FGameplayTag& SettingTag, FString& OutValue) const;
	bool GetAppliedSettingValueByBinding(const UClass* BindingClass, FString& OutValue) const;
	/**
	 * Some live object is registered as a user of the tag: in SettingUsers
	 * when set, else in the shared settings subsystem of GameInstance; false
	 * without either.
	 */
	bool IsSettingInUse(const FGameplayTag& SettingTag) const;

	// The value first applied to a setting in this process, per game instance
	// (a process-wide record, so a later change can be told to need a restart).
	/** False when nothing was recorded for the setting and this context's game instance. */
	bool GetSessionStartValue(const UNorvaSetting* Setting, FString& OutValue) const;
	/** Records the value unless one is recorded already for the setting and game instance. */
	void RecordSessionStartValue(const UNorvaSetting* Setting, const FString& Value) const;
};

/** Fills binding contexts and gives the clock a model's confirmation deadline uses. */
class INorvaSettingsContextProvider
{
public:
	virtual ~INorvaSettingsContextProvider() = default;

	/** Clears the whole record, then fills what the provider knows. */
	virtual void GetContext(FNorvaSettingContext& OutContext) const = 0;
	virtual double GetTimeSeconds() const = 0;
};

UENUM(BlueprintType)
enum class ENorvaSettingFactStyle : uint8
{
	Info = 0,
	Warning = 1,
	Restart = 2,
	Plain = 3,
};

/** One line of information shown under a setting. */
USTRUCT(BlueprintType)
struct FNorvaSettingFact
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENorvaSettingFactStyle Style = ENorvaSettingFactStyle::Info;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText Text;
};

/**
 * Abstract base of every binding. Every operation has a neutral default, so
 * a binding that overrides nothing is one whose value only the framework
 * keeps. Values are value texts in the normal form of the setting's kind.
 */
UCLASS(Abstract, EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingBinding : public UObject
{
	GENERATED_BODY()

public:
	UNorvaSettingBinding();

	// Operations without a context; the model calls them directly. ---------------

	/** True leaves the setting out of reset-to-defaults entirely. */
	virtual bool IsKeptOnReset() const;
	virtual bool IsHoldOrToggle() const;
	/** The engine or another system keeps the value itself. */
	virtual bool IsSavedElsewhere() const;
	/** A restart-bound value kept elsewhere can be stored for the next start. */
	virtual bool CanKeepValueForNextStart() const;
	/** Asset-validation hook: appends problems of the binding's own setup. */
	virtual void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const;
	/** Appends the soft paths of the audio assets the binding drives. */
	virtual void CollectAudioObjects(TArray<FSoftObjectPath>& InOutPaths) const;

	// Operations with a context; reached through the Call* wrappers. ------------------

	/** The engine's present value; false when there is none to read. */
	virtual bool ReadValue(const FNorvaSettingContext& Context, FString& OutValue);
	virtual void ApplyValue(const FNorvaSettingContext& Context, const FString& Value);
	/** The engine-side default; false when the binding has none. */
	virtual bool GetDefaultValue(const FNorvaSettingContext& Context, FString& OutValue);
	/** False hides the setting on this machine. */
	virtual bool IsSupported(const FNorvaSettingContext& Context);
	virtual bool GetOptions(const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& OutOptions);
	/** Keeps a restart-bound value so that it takes effect at the next start; true when kept. */
	virtual bool StoreValueForNextStart(const FNorvaSettingContext& Context, const FString& Value);
	/** Whether the system that keeps the value has saved one at all. */
	virtual bool HasSavedValue(const FNorvaSettingContext& Context);
	/** Proposes values for other settings (auto-detection) when an action runs. */
	virtual void ProposeValues(const FNorvaSettingContext& Context, const TArray<UNorvaSetting*>& Settings, TMap<FGameplayTag, FString>& OutValues);
	/** Once per binding at the end of an apply batch. */
	virtual void FinishApplying(const FNorvaSettingContext& Context);
	/** Reset of a setting that holds no value (an action). */
	virtual void ResetValues(const FNorvaSettingContext& Context);
	/** The framework stored a value of a binding that is not saved elsewhere. */
	virtual void ValueSaved(const FNorvaSettingContext& Context, const FString& Value);
	/** Appends information lines about the value. */
	virtual void GetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts);
	/** A notice that the value needs a restart; empty for none. */
	virtual FText GetRestartText(const FNorvaSettingContext& Context, const FString& Value);
	virtual bool IsRestartNeeded(const FNorvaSettingContext& Context);
	/** True locks the setting with the reason shown. */
	virtual bool GetLockReason(const FNorvaSettingContext& Context, FText& OutReason);
	virtual FText GetFallbackDisplayName(const FNorvaSettingContext& Context);
	virtual FText GetFallbackDescription(const FNorvaSettingContext& Context);
	/** The label of a test the binding can run with the value, and whether it can run now. */
	virtual void GetValueTest(const FNorvaSettingContext& Context, const FString& Value, FText& OutLabel, bool& bOutAvailable);
	virtual void PlayValuePreview(const FNorvaSettingContext& Context, const FString& Value);
	/** Immediate feedback right after a row committed a new value, before it is applied. */
	virtual void PreviewPendingValue(const FNorvaSettingContext& Context, const FString& Value);
	/** A status line shown beside an action setting. */
	virtual FText GetActionStatusText(const FNorvaSettingContext& Context);

	/** Null for the class default object and outside a call; else the world of the context's game instance. */
	UWorld* GetWorld() const override;

	// Wrappers: each sets the call context for the call and restores the previous one. ---

	bool CallReadValue(const FNorvaSettingContext& Context, FString& OutValue);
	void CallApplyValue(const FNorvaSettingContext& Context, const FString& Value);
	bool CallGetDefaultValue(const FNorvaSettingContext& Context, FString& OutValue);
	bool CallIsSupported(const FNorvaSettingContext& Context);
	bool CallGetOptions(const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& OutOptions);
	bool CallStoreValueForNextStart(const FNorvaSettingContext& Context, const FString& Value);
	bool CallHasSavedValue(const FNorvaSettingContext& Context);
	void CallProposeValues(const FNorvaSettingContext& Context, const TArray<UNorvaSetting*>& Settings, TMap<FGameplayTag, FString>& OutValues);
	void CallFinishApplying(const FNorvaSettingContext& Context);
	void CallResetValues(const FNorvaSettingContext& Context);
	void CallValueSaved(const FNorvaSettingContext& Context, const FString& Value);
	void CallGetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts);
	FText CallGetRestartText(const FNorvaSettingContext& Context, const FString& Value);
	bool CallIsRestartNeeded(const FNorvaSettingContext& Context);
	/** Empties the reason first. */
	bool CallGetLockReason(const FNorvaSettingContext& Context, FText& OutReason);
	FText CallGetFallbackDisplayName(const FNorvaSettingContext& Context);
	FText CallGetFallbackDescription(const FNorvaSettingContext& Context);
	/** Empties the label and clears the flag first. */
	void CallGetValueTest(const FNorvaSettingContext& Context, const FString& Value, FText& OutLabel, bool& bOutAvailable);
	void CallPlayValuePreview(const FNorvaSettingContext& Context, const FString& Value);
	void CallPreviewPendingValue(const FNorvaSettingContext& Context, const FString& Value);
	FText CallGetActionStatusText(const FNorvaSettingContext& Context);

	// Blueprint helpers -----------------------------------------------------------------

	/** The nearest outer that is a setting; null outside a setting. */
	UFUNCTION(BlueprintPure)
	UNorvaSetting* GetOwningSetting() const;

	/** Another setting's current value, readable only during a call whose context has a value source. */
	UFUNCTION(BlueprintPure)
	bool GetOtherSettingValue(FGameplayTag SettingTag, FString& Value) const;

protected:
	/** The context of the call in progress; null outside a call. */
	const FNorvaSettingContext* GetCallContext() const { return CallContext; }

private:
	/** Sets the call context for one wrapper call and puts the previous one back. */
	class FScopedCallContext;

	// Not reflected, not saved, not duplicated: it exists only inside a wrapper call.
	const FNorvaSettingContext* CallContext = nullptr;
};
