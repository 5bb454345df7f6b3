#pragma once
// The bases every concrete binding derives from, and the two binding classes
// a designer can pick directly:
// - UNorvaSettingStoredBinding: no effect, the framework only stores the value;
// - UNorvaSettingCustomBinding: every operation is a Blueprint event;
// - UNorvaSettingEngineBinding: bindings that change one engine value, with
//   the queries the scope checks use;
// - UNorvaSettingGameUserSettingsBinding: bindings that work through the
//   engine's game user settings. Their ApplyValue only edits the object and
//   marks pending work; the first FinishApplying of the apply batch applies
//   and saves it once;
// - UNorvaSettingVendorBinding, UNorvaSettingCameraBinding and
//   UNorvaSettingInputUsageBinding: bases of the vendor, camera and input-usage
//   families.
// FNorvaSettingsApplyBatchScope keeps the game user settings from being saved
// while a live preview is applied. Game thread only.

#include "CoreMinimal.h"
#include "GameplayTagContainer.h"
#include "Bindings/NorvaSettingBinding.h"
#include "Templates/SubclassOf.h"
#include "NorvaSettingBindingBases.generated.h"

class UNorvaSetting;

/** A binding with no effect: the framework only stores the value. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingStoredBinding : public UNorvaSettingBinding
{
	GENERATED_BODY()
};

/**
 * The Blueprint-extensible binding: each context operation is forwarded to
 * the Blueprint event "Receive<Operation>"; without a Blueprint override the
 * native default runs (the neutral answers of the binding interface).
 */
UCLASS(Abstract, EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingCustomBinding : public UNorvaSettingBinding
{
	GENERATED_BODY()

public:
	/** The game keeps the value itself: the model reads ReceiveReadValue as the truth at load. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool bSavedElsewhere = false;

	// UNorvaSettingBinding -----------------------------------------------------------

	bool IsSavedElsewhere() const override;
	bool ReadValue(const FNorvaSettingContext& Context, FString& OutValue) override;
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
	bool GetDefaultValue(const FNorvaSettingContext& Context, FString& OutValue) override;
	bool IsSupported(const FNorvaSettingContext& Context) override;
	bool GetOptions(const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& OutOptions) override;
	bool StoreValueForNextStart(const FNorvaSettingContext& Context, const FString& Value) override;
	bool HasSavedValue(const FNorvaSettingContext& Context) override;
	void ProposeValues(const FNorvaSettingContext& Context, const TArray<UNorvaSetting*>& Settings, TMap<FGameplayTag, FString>& OutValues) override;
	void FinishApplying(const FNorvaSettingContext& Context) override;
	void ResetValues(const FNorvaSettingContext& Context) override;
	void ValueSaved(const FNorvaSettingContext& Context, const FString& Value) override;
	void GetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts) override;
	FText GetRestartText(const FNorvaSettingContext& Context, const FString& Value) override;
	bool IsRestartNeeded(const FNorvaSettingContext& Context) override;
	bool GetLockReason(const FNorvaSettingContext& Context, FText& OutReason) override;

	// Blueprint events (BlueprintNativeEvent; calling the parent runs the native default) ---

	UFUNCTION(BlueprintNativeEvent, BlueprintCallable)
	bool ReceiveReadValue(const FNorvaSettingContext& Context, FString& Value) const;
	UFUNCTION(BlueprintNativeEvent, BlueprintCallable)
	void ReceiveApplyValue(const FNorvaSettingContext& Context, const FString& Value) const;
	UFUNCTION(BlueprintNativeEvent, BlueprintCallable)
	bool ReceiveGetDefaultValue(const FNorvaSettingContext& Context, FString& Value) const;
	UFUNCTION(BlueprintNativeEvent, BlueprintCallable)
	bool ReceiveIsSupported(const FNorvaSettingContext& Context) const;
	UFUNCTION(BlueprintNativeEvent, BlueprintCallable)
	bool ReceiveGetOptions(const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& Options) const;
	UFUNCTION(BlueprintNativeEvent, BlueprintCallable)
	bool ReceiveStoreValueForNextStart(const FNorvaSettingContext& Context, const FString& Value) const;
	UFUNCTION(BlueprintNativeEvent, BlueprintCallable)
	bool ReceiveHasSavedValue(const FNorvaSettingContext& Context) const;
	UFUNCTION(BlueprintNativeEvent, BlueprintCallable)
	void ReceiveProposeValues(const FNorvaSettingContext& Context, const TArray<UNorvaSetting*>& Settings,
		TMap<FGameplayTag, FString>& Proposals) const;
	UFUNCTION(BlueprintNativeEvent, BlueprintCallable)
	void ReceiveFinishApplying(const FNorvaSettingContext& Context) const;
	UFUNCTION(BlueprintNativeEvent, BlueprintCallable)
	void ReceiveResetValues(const FNorvaSettingContext& Context) const;
	UFUNCTION(BlueprintNativeEvent, BlueprintCallable)
	void ReceiveValueSaved(const FNorvaSettingContext& Context, const FString& Value) const;
	UFUNCTION(BlueprintNativeEvent, BlueprintCallable)
	void ReceiveGetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& Facts) const;
	UFUNCTION(BlueprintNativeEvent, BlueprintCallable)
	FText ReceiveGetRestartText(const FNorvaSettingContext& Context, const FString& Value) const;
	UFUNCTION(BlueprintNativeEvent, BlueprintCallable)
	bool ReceiveIsRestartNeeded(const FNorvaSettingContext& Context) const;
	UFUNCTION(BlueprintNativeEvent, BlueprintCallable)
	bool ReceiveGetLockReason(const FNorvaSettingContext& Context, FText& Reason) const;

	// Native defaults, in slot order.
	virtual void ReceiveValueSaved_Implementation(const FNorvaSettingContext& Context, const FString& Value) const;
	virtual bool ReceiveGetLockReason_Implementation(const FNorvaSettingContext& Context, FText& Reason) const;
	virtual bool ReceiveIsRestartNeeded_Implementation(const FNorvaSettingContext& Context) const;
	virtual FText ReceiveGetRestartText_Implementation(const FNorvaSettingContext& Context, const FString& Value) const;
	virtual void ReceiveGetFacts_Implementation(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& Facts) const;
	virtual void ReceiveResetValues_Implementation(const FNorvaSettingContext& Context) const;
	virtual void ReceiveFinishApplying_Implementation(const FNorvaSettingContext& Context) const;
	virtual void ReceiveProposeValues_Implementation(const FNorvaSettingContext& Context, const TArray<UNorvaSetting*>& Settings,
		TMap<FGameplayTag, FString>& Proposals) const;
	virtual bool ReceiveHasSavedValue_Implementation(const FNorvaSettingContext& Context) const;
	virtual bool ReceiveStoreValueForNextStart_Implementation(const FNorvaSettingContext& Context, const FString& Value) const;
	virtual bool ReceiveGetOptions_Implementation(const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& Options) const;
	virtual bool ReceiveIsSupported_Implementation(const FNorvaSettingContext& Context) const;
	virtual bool ReceiveGetDefaultValue_Implementation(const FNorvaSettingContext& Context, FString& Value) const;
	virtual void ReceiveApplyValue_Implementation(const FNorvaSettingContext& Context, const FString& Value) const;
	virtual bool ReceiveReadValue_Implementation(const FNorvaSettingContext& Context, FString& Value) const;
};

/** Base of the bindings that change one engine value. */
UCLASS(Abstract, EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingEngineBinding : public UNorvaSettingBinding
{
	GENERATED_BODY()

public:
	/** What the binding changes, in words (inside setup-problem messages); the class name by default. */
	virtual FText GetTargetName() const;
	/** The setting kind the binding works with; null for any kind. */
	virtual TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const;
	/** The binding supplies a choice setting's options itself. */
	virtual bool ProvidesOptions() const;
	/** The binding works for one player and that player's controller rather than the whole game. */
	virtual bool IsPerPlayer() const;

	/** Runs the scope checks (ValidateScope). */
	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;

	/**
	 * The scope checks: a whole-game binding on a per-player setting, a
	 * per-player binding on a shared one, the wrong setting kind, options the
	 * binding supplies but the setting does not take. Concrete bindings that
	 * add checks of their own run these first.
	 */
	void ValidateScope(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const;
};

/**
 * The pending work of the game-user-settings bindings in the current apply
 * batch, as a flag set: the concrete bindings' ApplyValue marks it, the
 * batch's first FinishApplying carries it out.
 */
namespace ENorvaSettingsGameUserSettingsWork
{
enum Type : uint8
{
	None = 0,
	/** Resolution, window mode or monitor changed: the resolution must be applied. */
	Resolution = 1,
	/** Vertical sync or the frame-rate limit changed. */
	FramePacing = 2,
	/** The scalability levels were taken for editing in this batch and must be applied. */
	QualityLevels = 4,
	/** HDR output, HDR brightness or HDR peak brightness changed (only the common flush). */
	HDR = 8,
};
} // namespace ENorvaSettingsGameUserSettingsWork

/** Base of the bindings that work through the engine's game user settings. */
UCLASS(Abstract, EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingGameUserSettingsBinding : public UNorvaSettingEngineBinding
{
	GENERATED_BODY()

public:
	/** The engine's user-settings file keeps these values. */
	bool IsSavedElsewhere() const override;
	/** HasSettingsFile. */
	bool HasSavedValue(const FNorvaSettingContext& Context) override;
	/** Carries out the batch's pending work (only the first binding of a batch finds any), then saves. */
	void FinishApplying(const FNorvaSettingContext& Context) override;

	/**
	 * Whether the engine's game user settings file exists in the generated
	 * configuration folder. Asked once per process: a file made later in the
	 * run does not change the answer.
	 */
	static bool HasSettingsFile();

	/** Adds work (ENorvaSettingsGameUserSettingsWork flags) for the batch's flush. */
	static void MarkPendingWork(uint8 Work);
	/** The work marked so far in this batch. */
	static uint8 GetPendingWork();
	/** Whether any of the given flags is marked. */
	static bool HasPendingWork(uint8 Work);

	/**
	 * Module stop: unregisters the resolution re-request callback when one is
	 * registered and drops the pending work without carrying it out.
	 */
	static void RemoveApplyCallback();
	/** The resolution re-request callback waits for the game viewport. */
	static bool IsApplyCallbackRegistered();

	/**
	 * Saves the game user settings again when the last save did not reach the
	 * disk (a full disk, a read-only folder); the settings models call it
	 * whenever they save, so lost values are written once the disk takes them.
	 */
	static void SaveAgainIfFailed();
};

/** Base of the vendor upscaler, denoiser, frame-generation and latency bindings. */
UCLASS(Abstract, EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingVendorBinding : public UNorvaSettingEngineBinding
{
	GENERATED_BODY()
};

/** Base of the per-player camera bindings. */
UCLASS(Abstract, EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingCameraBinding : public UNorvaSettingBinding
{
	GENERATED_BODY()

public:
	/** What the binding changes, in words; the class name by default. */
	virtual FText GetTargetName() const;
};

/**
 * Base of the input-usage bindings (hold or toggle, input modifiers): the
 * player's input reads their settings by tag, so applying changes nothing
 * here, and a setting is offered only while something in the player's
 * mapping contexts reads its tag.
 */
UCLASS(Abstract, EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingInputUsageBinding : public UNorvaSettingBinding
{
	GENERATED_BODY()

public:
	/** What the binding changes, in words; the class name by default. */
	virtual FText GetTargetName() const;
	/** The per-player check. */
	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;
	/** A modifier or trigger of the player's mapping contexts reads the owning setting's tag. */
	bool IsSupported(const FNorvaSettingContext& Context) override;
};

/**
 * Held by the settings model only around the apply of a live preview: the
 * engine change takes effect, but the game user settings are not saved (the
 * later real Apply marks the same work again and saves). Nests.
 */
class FNorvaSettingsApplyBatchScope
{
public:
	FNorvaSettingsApplyBatchScope();
	~FNorvaSettingsApplyBatchScope();
	FNorvaSettingsApplyBatchScope(const FNorvaSettingsApplyBatchScope&) = delete;
	FNorvaSettingsApplyBatchScope& operator=(const FNorvaSettingsApplyBatchScope&) = delete;

	/** Above 0 while a live preview is being applied. */
	static int32 GetPreviewDepth();
};
