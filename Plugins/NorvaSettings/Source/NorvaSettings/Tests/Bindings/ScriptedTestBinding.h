#pragma once
// Test tools for the settings runtime: a binding whose answers are scripted
// and which records every call that carries a context, a context provider on
// the platform clock, and a builder of collections made of such settings.
//
// Typical use:
//   FScriptedTestCollection Collection;
//   UNorvaSettingToggle* Toggle = Collection.AddToggle("Test.Model.Toggle", ENorvaSettingApplyMode::OnApply);
//   UScriptedTestBinding* Binding = Collection.BindingOf(Toggle);
//   Binding->bSavedElsewhere = true; Binding->EngineValue = FString("true");
//   FScriptedContextProvider Provider;
//   FNorvaSettingsModel Model(Collection.Get(), &Provider, Config);
//   ... Binding->CountCalls("ApplyValue"), Binding->ValuesOf("ApplyValue"), Log.Entries ...

#include "CoreMinimal.h"
#include "GameplayTagContainer.h"
#include "Bindings/NorvaSettingBinding.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "UObject/StrongObjectPtr.h"
#include "ScriptedTestBinding.generated.h"

/** One recorded call: the operation's name and the value text it carried (empty when none). */
struct FScriptedBindingCall
{
	FName Operation;
	FString Value;
};

/** A log several bindings write into, to check the order of calls across bindings: "<LogName>.<Operation>[=<Value>]". */
struct FScriptedBindingLog
{
	TArray<FString> Entries;
	void Clear() { Entries.Reset(); }
	/** Entries whose operation is the given one (the part after the first dot and before '='). */
	TArray<FString> Only(const FString& Operation) const;
};

/**
 * A binding whose answers come from its public fields. Every operation that
 * takes a context is recorded in Calls (and in Log when set), in call order,
 * before its answer is made; the queries without a context are not recorded.
 * ApplyValue stores the value in EngineValue unless bApplySetsEngineValue is
 * cleared, so ReadValue gives back what was last applied, like an engine value.
 */
UCLASS()
class UScriptedTestBinding : public UNorvaSettingBinding
{
	GENERATED_BODY()

public:
	// Script: answers ------------------------------------------------------------

	bool bKeptOnReset = false;
	bool bSavedElsewhere = false;
	bool bCanKeepValueForNextStart = true;
	bool bSupported = true;
	bool bHasSavedValue = true;
	bool bStoreValueForNextStartResult = false;
	bool bRestartNeeded = false;

	/** ReadValue answers it when set; ApplyValue sets it when bApplySetsEngineValue. */
	TOptional<FString> EngineValue;
	bool bApplySetsEngineValue = true;
	/** GetDefaultValue answers it when set (DefaultFunction wins when bound). */
	TOptional<FString> DefaultValue;
	TFunction<bool(const FNorvaSettingContext&, FString&)> DefaultFunction;
	/** GetOptions answers true with these when set (OptionsFunction wins when bound). */
	TOptional<TArray<FNorvaSettingOption>> Options;
	TFunction<bool(const FNorvaSettingContext&, TArray<FNorvaSettingOption>&)> OptionsFunction;
	/** Proposals of an action run. */
	TMap<FGameplayTag, FString> Proposals;
	/** GetLockReason answers true with it when set. */
	TOptional<FText> LockReason;
	FText RestartText;
	FText FallbackDisplayName;
	FText FallbackDescription;
	FText ActionStatusText;
	/** GetValueTest's label and availability. */
	FText TestLabel;
	bool bTestAvailable = false;
	TArray<FNorvaSettingFact> Facts;

	// Script: side effects (run after the call is recorded) -----------------------

	TFunction<void(const FNorvaSettingContext&, const FString&)> OnApplyValue;
	TFunction<void(const FNorvaSettingContext&)> OnFinishApplying;
	TFunction<void(const FNorvaSettingContext&)> OnResetValues;

	// Record -------------------------------------------------------------------------

	TArray<FScriptedBindingCall> Calls;
	/** Shared log, not owned; may be null. */
	FScriptedBindingLog* Log = nullptr;
	/** The name this binding writes into Log (the setting's tag name by default when built by FScriptedTestCollection). */
	FString LogName;

	int32 CountCalls(FName Operation) const;
	/** The values of the calls of one operation, in call order. */
	TArray<FString> ValuesOf(FName Operation) const;
	/** The operations called, in order, optionally leaving out the ones named. */
	TArray<FString> Operations(const TArray<FString>& Without = {}) const;
	void ClearCalls() { Calls.Reset(); }

	// UNorvaSettingBinding ---------------------------------------------------------

	bool IsKeptOnReset() const override { return bKeptOnReset; }
	bool IsSavedElsewhere() const override { return bSavedElsewhere; }
	bool CanKeepValueForNextStart() const override { return bCanKeepValueForNextStart; }
	bool ReadValue(const FNorvaSettingContext& Context, FString& OutValue) override;
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
	bool GetDefaultValue(const FNorvaSettingContext& Context, FString& OutValue) override;
	bool IsSupported(const FNorvaSettingContext& Context) override;
	bool GetOptions(const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& OutOptions) override;
	bool StoreValueForNextStart(const FNorvaSettingContext& Context, const FString& Value) override;
	bool HasSavedValue(const FNorvaSettingContext& Context) override;
	void ProposeValues(const FNorvaSettingContext& Context, const TArray<UNorvaSetting*>& InSettings, TMap<FGameplayTag, FString>& OutValues) override;
	void FinishApplying(const FNorvaSettingContext& Context) override;
	void ResetValues(const FNorvaSettingContext& Context) override;
	void ValueSaved(const FNorvaSettingContext& Context, const FString& Value) override;
	void GetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts) override;
	FText GetRestartText(const FNorvaSettingContext& Context, const FString& Value) override;
	bool IsRestartNeeded(const FNorvaSettingContext& Context) override;
	bool GetLockReason(const FNorvaSettingContext& Context, FText& OutReason) override;
	FText GetFallbackDisplayName(const FNorvaSettingContext& Context) override;
	FText GetFallbackDescription(const FNorvaSettingContext& Context) override;
	void GetValueTest(const FNorvaSettingContext& Context, const FString& Value, FText& OutLabel, bool& bOutAvailable) override;
	void PlayValuePreview(const FNorvaSettingContext& Context, const FString& Value) override;
	void PreviewPendingValue(const FNorvaSettingContext& Context, const FString& Value) override;
	FText GetActionStatusText(const FNorvaSettingContext& Context) override;

private:
	void Record(const char* Operation, const FString& Value = FString());
};

/** A context provider on the platform clock; fills the objects it was given. */
class FScriptedContextProvider : public INorvaSettingsContextProvider
{
public:
	UGameInstance* GameInstance = nullptr;
	ULocalPlayer* LocalPlayer = nullptr;
	APlayerController* PlayerController = nullptr;

	void GetContext(FNorvaSettingContext& OutContext) const override;
	/** FPlatformTime::Seconds (the test clock when one is installed). */
	double GetTimeSeconds() const override;
};

/**
 * Registers a gameplay tag for the rest of the process (registrations are
 * counted by the tags manager; test tags are never removed, so models built
 * later in the run still find them).
 */
FGameplayTag MakeTestTag(const FString& TagName);

/**
 * A collection kept alive for the builder's lifetime. Each Add* makes a
 * setting with the tag, apply mode and scope given and (unless told not to)
 * a scripted binding owned by the setting, appended to the category given
 * (categories are created as needed).
 */
class FScriptedTestCollection
{
public:
	FScriptedTestCollection();
	~FScriptedTestCollection();
	FScriptedTestCollection(const FScriptedTestCollection&) = delete;
	FScriptedTestCollection& operator=(const FScriptedTestCollection&) = delete;

	UNorvaSettingsCollection* Get() const { return Collection.Get(); }

	/** Every binding made by this builder writes into this log. */
	FScriptedBindingLog Log;

	/** Adds a setting of any kind; the tag may be empty for a setting without one. */
	template <class TKind>
	TKind* Add(const FString& TagName, ENorvaSettingApplyMode ApplyMode = ENorvaSettingApplyMode::Immediate,
		ENorvaSettingScope Scope = ENorvaSettingScope::Shared, int32 CategoryIndex = 0, bool bWithBinding = true)
	{
		TKind* Setting = NewObject<TKind>(Collection.Get());
		Setup(Setting, TagName, ApplyMode, Scope, CategoryIndex, bWithBinding);
		return Setting;
	}

	UNorvaSettingToggle* AddToggle(const FString& TagName, ENorvaSettingApplyMode ApplyMode = ENorvaSettingApplyMode::Immediate,
		bool bDefault = false, ENorvaSettingScope Scope = ENorvaSettingScope::Shared, int32 CategoryIndex = 0);
	/** A choice with these option Ids (DefaultOption None: the first). */
	UNorvaSettingChoice* AddChoice(const FString& TagName, const TArray<FString>& OptionIds,
		ENorvaSettingApplyMode ApplyMode = ENorvaSettingApplyMode::Immediate, ENorvaSettingScope Scope = ENorvaSettingScope::Shared,
		int32 CategoryIndex = 0);
	/** A slider from 0 to 1 with step 0.05 and the default given. */
	UNorvaSettingSlider* AddSlider(const FString& TagName, ENorvaSettingApplyMode ApplyMode = ENorvaSettingApplyMode::Immediate,
		float Default = 0.5f, ENorvaSettingScope Scope = ENorvaSettingScope::Shared, int32 CategoryIndex = 0);
	UNorvaSettingAction* AddAction(const FString& TagName, ENorvaSettingScope Scope = ENorvaSettingScope::Shared, int32 CategoryIndex = 0);

	/** The setting's scripted binding; null when it has none (or another class). */
	static UScriptedTestBinding* BindingOf(const UNorvaSetting* Setting);

private:
	void Setup(UNorvaSetting* Setting, const FString& TagName, ENorvaSettingApplyMode ApplyMode, ENorvaSettingScope Scope,
		int32 CategoryIndex, bool bWithBinding);

	TStrongObjectPtr<UNorvaSettingsCollection> Collection;
};
