#pragma once
// The runtime values of the settings of one scope: the shared scope of a game
// instance or one local player's. The model gathers its settings from the
// collection, reads their values from storage and from their bindings, keeps
// per setting the chosen, applied and running value texts, applies them in
// batches (one FinishApplying per binding), runs keep-or-revert
// confirmations and writes its section of the settings file. It reaches
// engine features only through the binding interface. Game thread only.

#include "Containers/Ticker.h"
#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "GameplayTagContainer.h"
#include "Bindings/NorvaSettingBinding.h"
#include "Model/NorvaSettingsModelTypes.h"
#include "UObject/GCObject.h"

class FNorvaSettingsPlayerView;
class UNorvaSetting;
class UNorvaSettingsCollection;
class UNorvaSettingsStorage;

class FNorvaSettingsModel : public FGCObject, public INorvaSettingsValueSource
{
public:
	DECLARE_MULTICAST_DELEGATE_TwoParams(FOnSettingChanged, UNorvaSetting* /*Setting*/, const FString& /*Value*/);
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnSettingsApplied, bool /*bRestartRequired*/);
	DECLARE_MULTICAST_DELEGATE_TwoParams(FOnConfirmationStarted, float /*Seconds*/, FNorvaSettingsPlayerView* /*Starter*/);
	DECLARE_MULTICAST_DELEGATE_TwoParams(FOnConfirmationEnded, ENorvaSettingsConfirmationResult /*Result*/, FNorvaSettingsPlayerView* /*Starter*/);

	/** A predicate on settings; an empty filter passes every setting. */
	using FSettingFilter = TFunction<bool(const UNorvaSetting*)>;
	using FSettingVisitor = TFunction<void(UNorvaSetting*, const FNorvaSettingsModelEntry&)>;

	/** Immediate changes are flushed once no change came for this long... */
	static constexpr double ImmediateFlushQuietSeconds = 0.25;
	/** ...and never later than this after the first unflushed change. */
	static constexpr double ImmediateFlushMaxDelaySeconds = 1.0;

	/** Gathers the settings of the config's scope; nothing is read yet. The provider is not owned. */
	FNorvaSettingsModel(UNorvaSettingsCollection* InCollection, INorvaSettingsContextProvider* InContextProvider, const FNorvaSettingsModelConfig& InConfig);
	/** Drops pending work without writing anything: an owner that ends the model calls Shutdown first. */
	~FNorvaSettingsModel() override;
	FNorvaSettingsModel(const FNorvaSettingsModel&) = delete;
	FNorvaSettingsModel& operator=(const FNorvaSettingsModel&) = delete;

	// Lifetime -------------------------------------------------------------------

	/** Reads every value from storage and the bindings and puts back what a confirmation left behind. */
	void Load();
	/** Cancels previews and an open confirmation (Cancelled), then writes and flushes the section. */
	void Shutdown();

	// Reading --------------------------------------------------------------------

	void ForEachSetting(const FSettingVisitor& Visitor) const;
	/** The settings of the model in collection order (entries may be null once their object is gone). */
	const TArray<UNorvaSetting*>& GetSettings() const { return Settings; }
	bool HoldsSetting(const UNorvaSetting* Setting) const;
	/** The held setting with that tag; null when none. */
	UNorvaSetting* FindSetting(const FGameplayTag& SettingTag) const;
	/** The entry of a held setting; null when the model does not hold it. */
	const FNorvaSettingsModelEntry* FindEntry(const UNorvaSetting* Setting) const;

	bool GetValue(const UNorvaSetting* Setting, FString& OutValue) const;
	bool GetAppliedValue(const UNorvaSetting* Setting, FString& OutValue) const;
	bool GetRunningValue(const UNorvaSetting* Setting, FString& OutValue) const;
	/** Device platform default, platform default, binding default, kind default, first option, in that order. */
	FString GetDefaultValue(const UNorvaSetting* Setting);
	/** The setting's own options, or its binding's when it takes them from there. */
	void GetOptions(const UNorvaSetting* Setting, TArray<FNorvaSettingOption>& OutOptions);
	/** The first setting whose binding is of that class or derived; null when none. */
	UNorvaSetting* FindSettingByBindingClass(const UClass* BindingClass) const;
	/** The device platform has a platform default for the setting that normalises. */
	bool HasPlatformDefault(const UNorvaSetting* Setting);
	bool IsSupported(const UNorvaSetting* Setting);
	bool GetLockReason(const UNorvaSetting* Setting, FText& OutReason);
	bool IsRestartNeeded(const UNorvaSetting* Setting);
	FText GetRestartText(const UNorvaSetting* Setting);
	void GetValueTest(const UNorvaSetting* Setting, FText& OutLabel, bool& bOutAvailable);
	/** Plays the binding's value test when it offers one that can run now. */
	bool RunValueTest(const UNorvaSetting* Setting);

	/** Value differs from the value in effect (Running for Requires Restart settings, Applied otherwise). */
	bool HasPendingChange(const UNorvaSetting* Setting) const;
	/** An On Apply setting with Value != Applied or a Requires Restart one with Value != Running. */
	bool HasPendingChanges() const;
	/**
	 * A Requires Restart setting waits for the next start, or a binding says a
	 * restart is needed (as it answered when its setting last took a value, or
	 * when IsRestartNeeded last asked it).
	 */
	bool IsRestartRequired() const { return RestartCount > 0; }

	// Changing values ------------------------------------------------------------

	/** Normalises and sets the chosen value; Immediate settings are applied and saved at once. */
	bool SetValue(const UNorvaSetting* Setting, const FString& ValueText);
	/** Like SetValue, but hands an On Apply (or, when asked, an Immediate) value to the binding as a preview. */
	bool SetValueLive(const UNorvaSetting* Setting, const FString& ValueText, bool bLiveForImmediate);
	/** Puts the applied value back into the engine for previewed settings that pass the filter. */
	void CancelLivePreviews(const FSettingFilter& Filter);
	/** Runs an action setting and takes the values its binding proposes. */
	bool ExecuteAction(const UNorvaSetting* Setting);
	/** Resets the settings that pass the filter and applies them; true when a confirmation started. */
	bool ResetToDefaults(const FSettingFilter& Filter, FNorvaSettingsPlayerView* Starter);
	/** Puts pending values back to the values in effect. */
	void DiscardPendingChanges();
	/** Hands every framework-kept value to its binding again (a new player controller). */
	void ReapplyAll();
	/** Follows a change of device platform: untouched defaults move to the new platform's. */
	void SetDevicePlatformName(FName NewDevicePlatformName);
	FName GetDevicePlatformName() const { return DevicePlatformName; }
	/** Adopts engine-side values of bindings that keep their value elsewhere. */
	void RefreshFromEngine();
	/** Takes a profile's section as the chosen values and applies them; nothing while a confirmation is open. */
	void LoadValuesFromSection(const TMap<FName, FString>& Section);
	/** Writes the section (without flushing). */
	void WriteStorage();

	// Apply, confirmation and revert ---------------------------------------------

	/**
	 * Hands changed values of the settings that pass the filter to their
	 * bindings in one batch, writes and flushes the section and, when allowed
	 * and needed, opens (or restarts) a confirmation. True when it did.
	 */
	bool Apply(const FSettingFilter& Filter, FNorvaSettingsPlayerView* Starter, bool bAllowConfirmation);
	/** Keeps the values awaiting confirmation; false when none is pending. */
	bool Confirm();
	/** Puts the previous values back and ends the confirmation with Result; false when none is pending. */
	bool Revert(ENorvaSettingsConfirmationResult Result);

	bool IsConfirmationPending() const { return PendingConfirmation.IsSet(); }
	/** Seconds of the provider's clock; 0 when no confirmation is pending. */
	double GetConfirmationDeadline() const { return PendingConfirmation ? PendingConfirmation->Deadline : 0.0; }
	/** The view whose apply started the pending confirmation; null when none, or when that view is gone. */
	FNorvaSettingsPlayerView* GetConfirmationStarter() const { return PendingConfirmation ? PendingConfirmation->Starter.Pin().Get() : nullptr; }
	/** Deadline minus the clock, never below 0; 0 when nothing is pending. */
	float GetConfirmationSecondsRemaining() const;
	/** Appends one row per setting holding a revert value, in array order. */
	void GetSettingsAwaitingConfirmation(TArray<FNorvaSettingsAwaitingConfirmation>& OutRows) const;

	// Apply batches ----------------------------------------------------------------

	/** Opens an apply batch; bindings touched inside finish once, when the outermost batch closes. */
	void OpenBatch();
	void CloseBatch();
	bool IsInBatch() const { return BatchDepth > 0; }

	// Context ----------------------------------------------------------------------

	/** A fresh context from the provider, with this model as its value source. */
	FNorvaSettingContext MakeContext();
	/** The provider's clock (the platform clock when there is no provider). */
	double GetTimeSeconds() const;
	UNorvaSettingsCollection* GetCollection() const { return Collection; }
	UNorvaSettingsStorage* GetStorage() const { return Storage; }
	INorvaSettingsContextProvider* GetContextProvider() const { return ContextProvider; }
	const FNorvaSettingsModelConfig& GetConfig() const { return Config; }
	/** An Immediate change waits to be flushed. */
	bool IsImmediateFlushPending() const { return PendingFlush.IsSet(); }

	// INorvaSettingsValueSource ------------------------------------------------------

	bool GetValue(const FGameplayTag& SettingTag, FString& OutValue) override;
	bool GetValueByBinding(const UClass* BindingClass, FString& OutValue) override;
	bool GetRunningValue(const FGameplayTag& SettingTag, FString& OutValue) override;
	bool GetRunningValueByBinding(const UClass* BindingClass, FString& OutValue) override;
	bool GetAppliedValue(const FGameplayTag& SettingTag, FString& OutValue) override;
	bool GetAppliedValueByBinding(const UClass* BindingClass, FString& OutValue) override;

	// FGCObject ----------------------------------------------------------------------

	void AddReferencedObjects(FReferenceCollector& Collector) override;
	FString GetReferencerName() const override;

	// Events -------------------------------------------------------------------------

	/** The setting's chosen value changed. */
	FOnSettingChanged OnSettingChanged;
	/** The end of every apply, with whether a restart is required. */
	FOnSettingsApplied OnSettingsApplied;
	/** A confirmation started or restarted: the full timeout and the starting view. */
	FOnConfirmationStarted OnConfirmationStarted;
	FOnConfirmationEnded OnConfirmationEnded;

private:
	int32 FindIndex(const UNorvaSetting* Setting) const;
	int32 FindIndexByTag(const FGameplayTag& SettingTag) const;
	int32 FindIndexByBinding(const UClass* BindingClass) const;
	/** The setting at Index when it is there and holds a value; else null. */
	UNorvaSetting* ValueSettingAt(int32 Index) const;
	bool ReadEntryText(const UNorvaSetting* Setting, FString FNorvaSettingsModelEntry::*Text, FString& OutValue) const;
	/** The default with the setting's options given (GetDefaultValue asks for them). */
	FString GetDefaultValueWith(const UNorvaSetting* Setting, const TArray<FNorvaSettingOption>& Options);
	bool HasPlatformDefaultWith(const UNorvaSetting* Setting, const TArray<FNorvaSettingOption>& Options) const;
	bool ReadSourceText(int32 Index, FString FNorvaSettingsModelEntry::*Text, FString& OutValue) const;
	bool IsSavedElsewhere(int32 Index) const { return States[Index].bSavedElsewhere; }
	/** Takes the facts of every entry afresh from its setting and binding. */
	void RefreshFacts();
	/** Entry Index changed: it is listed for the next apply and write, and its restart state follows. */
	void NoteChange(int32 Index);
	/** Whether an apply has something to do for the entry. */
	bool IsPendingAt(int32 Index) const;
	/** Keeps only the entries that still have a change pending on the list of changes. */
	void PruneChangedEntries();
	/** Asks the binding whether a restart is needed and keeps the answer. */
	void CheckRestartNeeded(int32 Index);
	void SetRestartState(int32 Index, bool bPending, bool bNeeded);
	/** ChangedEntries in index order. */
	TArray<int32> SortedChangedEntries() const;
	void RecordDependency(int32 Index);
	bool Normalize(int32 Index, const FString& Text, FString& OutNormal);
	bool PassesFilter(const FSettingFilter& Filter, int32 Index) const;

	/** Hands a value to the setting's binding inside a batch of its own (nothing without a binding). */
	void ApplyToBinding(int32 Index, const FString& ValueText);
	void AddBindingToFinish(UNorvaSettingBinding* Binding);
	void FinishBatch();
	void RunAfterBatchRefresh();
	void CheckDependents(int32 Index);
	void ReportDependencyDepth(int32 Index);
	void CallValueSaved(int32 Index, const FString& ValueText);
	void BroadcastSettingChanged(int32 Index);

	/** Flushes the storage; an Immediate flush waiting is then done. */
	void FlushStorage();
	/** Makes sure an Immediate change reaches the file soon, coalescing a stream of changes. */
	void ScheduleImmediateFlush();
	bool TickImmediateFlush();
	void CancelImmediateFlush();

	void KeepForNextStart(int32 Index);
	void WriteUnconfirmed();
	bool ClearUnconfirmed();
	void EndConfirmation(ENorvaSettingsConfirmationResult Result);
	bool AnyRevertValue() const { return !RevertEntries.IsEmpty(); }
	void SetRevertValue(int32 Index, const FString& Value);
	void DropRevertValue(int32 Index);
	/** The entries holding a revert value, in index order. */
	TArray<int32> SortedRevertEntries() const;

	UNorvaSettingsCollection* Collection = nullptr;
	INorvaSettingsContextProvider* ContextProvider = nullptr;
	FNorvaSettingsModelConfig Config;
	UNorvaSettingsStorage* Storage = nullptr;
	FName DevicePlatformName;

	TArray<UNorvaSetting*> Settings;
	TArray<FNorvaSettingsModelEntry> Entries;
	TMap<const UNorvaSetting*, int32> IndexBySetting;
	TMap<FGameplayTag, int32> IndexByTag;

	/** What the model keeps per entry beside the entry itself, so that an apply of one change touches one entry. */
	struct FEntryState
	{
		/** The setting holds a value (an action or key-mappings setting does not). */
		bool bHasValue = false;
		/** Its binding keeps the value itself. */
		bool bSavedElsewhere = false;
		/** Its binding said at the last look that a restart is needed. */
		bool bRestartNeeded = false;
		/** A Requires Restart value waits for the next start. */
		bool bRestartPending = false;
		bool bListedChanged = false;
		bool bListedUnsaved = false;
		bool bListedRestartCheck = false;
	};
	TArray<FEntryState> States;
	/** Entries changed since they were last applied; every pending change is among them. */
	TArray<int32> ChangedEntries;
	/** Entries whose stored form may differ from what the section holds. */
	TArray<int32> UnsavedEntries;
	/** Entries whose binding took a value in the open batch: asked about a restart when it closes. */
	TArray<int32> RestartChecks;
	/** Entries whose binding keeps its value itself, in index order. */
	TArray<int32> SavedElsewhereEntries;
	/** Entries holding a revert value. */
	TArray<int32> RevertEntries;
	/** Entries with a restart pending or needed. */
	int32 RestartCount = 0;

	TMap<FName, FString> LeftoverValues;
	/** Leftover keys changed since the section was last written: a value to write, or none to remove. */
	TMap<FName, TOptional<FString>> UnsavedLeftovers;
	TMap<FName, FString> LeftoverUnconfirmedValues;
	bool bUnconfirmedWritten = false;
	/** Nothing is written before the first Load: an unloaded model would empty its section. */
	bool bHasLoaded = false;

	int32 BatchDepth = 0;
	TArray<UNorvaSettingBinding*> BindingsToFinish;
	/** The same bindings, so that handing over thousands of values in one batch stays linear. */
	TSet<const UNorvaSettingBinding*> BindingsToFinishSet;
	bool bInAfterBatch = false;

	TMap<int32, TArray<int32>> Dependents;
	int32 DependencyRecorder = INDEX_NONE;
	int32 DependencyChainDepth = 0;
	bool bSuppressLockReasons = false;

	/** Values applied and waiting for keep-or-revert. */
	struct FPendingConfirmation
	{
		/** Seconds of the provider's clock. */
		double Deadline = 0.0;
		/** Held weakly: the view may be destroyed while its confirmation is pending. */
		TWeakPtr<FNorvaSettingsPlayerView> Starter;
	};
	TOptional<FPendingConfirmation> PendingConfirmation;

	/** Immediate changes not flushed yet: when the stream of them began and last grew, and the ticker that flushes them. */
	struct FPendingFlush
	{
		double FirstChangeSeconds = 0.0;
		double LastChangeSeconds = 0.0;
		FTSTicker::FDelegateHandle Ticker;
	};
	TOptional<FPendingFlush> PendingFlush;
};

/**
 * Runs a model's confirmation deadline: a core-ticker callback exists only
 * while a confirmation is pending, and reverts with TimedOut once the
 * provider's clock reaches the deadline. The owner creates it right after
 * Load and destroys it before the model.
 */
class FNorvaSettingsModelWatcher
{
public:
	explicit FNorvaSettingsModelWatcher(FNorvaSettingsModel& InModel);
	~FNorvaSettingsModelWatcher();
	FNorvaSettingsModelWatcher(const FNorvaSettingsModelWatcher&) = delete;
	FNorvaSettingsModelWatcher& operator=(const FNorvaSettingsModelWatcher&) = delete;

	void Start();
	void Stop();
	/** False when no confirmation is pending any more (the ticker then drops the callback). */
	bool Tick();
	bool IsTicking() const { return TickerHandle.IsValid(); }

private:
	FNorvaSettingsModel& Model;
	FTSTicker::FDelegateHandle TickerHandle;
	FDelegateHandle StartedListener;
	FDelegateHandle EndedListener;
};
