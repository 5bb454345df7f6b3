#pragma once
// The settings product's tour conditions other than the value condition: each
// ends a step when the player has done one thing in the framework's menus
// (shown a category, focused a row, caused a framework event, chosen an
// upscaler, swapped two keys, tested both sticks, raised a setting in the
// Accessibility Setup, created a profile). Baselines are taken at Begin, so
// what happened before the step does not count.

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "GameplayTagContainer.h"
#include "Guide/NorvaLabGameConditions.h"
#include "Guide/NorvaLabGuideCondition.h"
#include "Guide/NorvaLabPolledCondition.h"
#include "InputCoreTypes.h"
#include "UObject/WeakObjectPtr.h"
#include "NorvaLabSettingsConditions.generated.h"

class UNorvaLabEventSubsystem;
class UNorvaSettingsCoreUIScreen;
class UNorvaSettingsCoreUIStackSubsystem;
class ULocalPlayer;
class UNorvaSetting;
class UNorvaSettingsSubsystem;
struct FNorvaLabEventRecord;

/** Reached while the settings screen shows the category. */
UCLASS()
class UNorvaLabSettingsCategoryCondition : public UNorvaLabPolledCondition
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere)
	FGameplayTag CategoryTag;

	FString GetStatusText() const override;
	bool IsReachedNow(const FNorvaLabConditionContext& Context) override;
};

/** Reached while the setting's row has the focus; when the step ends it may leave the events the engine panel explains. */
UCLASS()
class UNorvaLabSettingsFocusCondition : public UNorvaLabPolledCondition
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere)
	FGameplayTag SettingTag;

	/** Records the read of the setting's value once, when a reached step ends. */
	UPROPERTY(EditAnywhere)
	bool bRecordRead = false;

	/** Records the look-up of the setting's definition once, when a reached step ends. */
	UPROPERTY(EditAnywhere)
	bool bRecordDefinition = false;

	/** While this toggle is on, the step shows VariantLine and plays its variant script. */
	UPROPERTY(EditAnywhere)
	FGameplayTag VariantToggle;

	UPROPERTY(EditAnywhere)
	FText VariantLine;

	void Prepare(const FNorvaLabConditionContext& Context) override;
	void Begin(const FNorvaLabConditionContext& Context) override;
	void End() override;
	FText GetLine() const override;
	int32 GetScriptVariant() const override;
	FString GetStatusText() const override;
	bool IsReachedNow(const FNorvaLabConditionContext& Context) override;

	bool bRecorded = false;
	bool bVariant = false;
};

/** A framework event, available only where the setting it needs is offered. */
UCLASS()
class UNorvaLabSettingsEventCondition : public UNorvaLabEventCondition
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere)
	FGameplayTag NeededSetting;

	/** With 1 or more, the needed setting must offer that many options. */
	UPROPERTY(EditAnywhere)
	int32 MinOptions = 0;

	/** Replaces the default reason when the step is unavailable. */
	UPROPERTY(EditAnywhere)
	FText UnavailableReason;

	UPROPERTY(EditAnywhere)
	FGameplayTag VariantToggle;

	UPROPERTY(EditAnywhere)
	FText VariantLine;

	/** Needed instead of NeededSetting while VariantToggle is on. */
	UPROPERTY(EditAnywhere)
	FGameplayTag VariantNeededSetting;

	bool IsAvailable(const FNorvaLabConditionContext& Context, FText& OutReason) const override;
	void Prepare(const FNorvaLabConditionContext& Context) override;
	void Begin(const FNorvaLabConditionContext& Context) override;
	FText GetLine() const override;
	int32 GetScriptVariant() const override;

	bool bVariant = false;

private:
	FGameplayTag GetNeededSetting(const FNorvaLabConditionContext& Context) const;
};

/** Applying a vendor upscaler, or, where none is offered, changing the anti-aliasing method. */
UCLASS()
class UNorvaLabSettingsUpscalerCondition : public UNorvaLabGuideCondition
{
	GENERATED_BODY()

public:
	/** With {0}, the vendor option's name. */
	UPROPERTY(EditAnywhere)
	FText VendorLine;

	UPROPERTY(EditAnywhere)
	FText FallbackLine;

	bool IsAvailable(const FNorvaLabConditionContext& Context, FText& OutReason) const override;
	void Prepare(const FNorvaLabConditionContext& Context) override;
	void Begin(const FNorvaLabConditionContext& Context) override;
	void End() override;
	FText GetLine() const override;
	int32 GetScriptVariant() const override;
	bool GetCard(FName& OutOwner, FName& OutMember) const override;

	void HandleEventRecorded(const FNorvaLabEventRecord& Record);

	FName VendorOptionId;
	FText VendorOptionName;

private:
	TWeakObjectPtr<UNorvaSettingsSubsystem> SettingsSubsystem;
	TWeakObjectPtr<UNorvaLabEventSubsystem> EventSubsystem;
	FDelegateHandle RecordHandle;
	int32 PlayerIndex = -1;
	FString StartAntiAliasing;
};

/** The two mappings' keys exchanged in the player's column. */
UCLASS()
class UNorvaLabSettingsSwapCondition : public UNorvaLabGuideCondition
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere)
	FName MappingName;

	UPROPERTY(EditAnywhere)
	FName OtherMappingName;

	UPROPERTY(EditAnywhere)
	FText GamepadLine;

	bool IsAvailable(const FNorvaLabConditionContext& Context, FText& OutReason) const override;
	void Prepare(const FNorvaLabConditionContext& Context) override;
	void Begin(const FNorvaLabConditionContext& Context) override;
	void End() override;
	FText GetLine() const override;
	int32 GetScriptVariant() const override;
	FString GetStatusText() const override;

	void HandleEventRecorded(const FNorvaLabEventRecord& Record);

	bool bGamepad = false;
	FKey StartKey;
	FKey StartOtherKey;

private:
	TWeakObjectPtr<UNorvaSettingsSubsystem> SettingsSubsystem;
	TWeakObjectPtr<UNorvaLabEventSubsystem> EventSubsystem;
	FDelegateHandle RecordHandle;
	int32 PlayerIndex = -1;
};

/** Both sticks moved at least Share of the way in the stick test, and the screen closed again. */
UCLASS()
class UNorvaLabSettingsStickTestCondition : public UNorvaLabPolledCondition
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere)
	float Share = 0.5f;

	UPROPERTY(EditAnywhere)
	FText KeyboardLine;

	bool IsAvailable(const FNorvaLabConditionContext& Context, FText& OutReason) const override;
	void Prepare(const FNorvaLabConditionContext& Context) override;
	void Begin(const FNorvaLabConditionContext& Context) override;
	FText GetLine() const override;
	int32 GetScriptVariant() const override;
	FString GetStatusText() const override;
	bool IsReachedNow(const FNorvaLabConditionContext& Context) override;

	float MovementPeak = 0.f;
	float CameraPeak = 0.f;
	bool bScreenSeen = false;
	bool bKeyboard = false;
};

/** The Accessibility Setup opened from the settings screen closed with Done after it raised a setting. */
UCLASS()
class UNorvaLabSettingsSetupCondition : public UNorvaLabGuideCondition
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere)
	FGameplayTag RaisedSetting;

	void Begin(const FNorvaLabConditionContext& Context) override;
	void End() override;
	FString GetStatusText() const override;

	UFUNCTION()
	void HandleScreenClosed(UNorvaSettingsCoreUIScreen* Screen);

	bool HasRisen() const;

	FString StartValue;

private:
	TWeakObjectPtr<UNorvaSettingsSubsystem> SettingsSubsystem;
	TWeakObjectPtr<UNorvaSettingsCoreUIStackSubsystem> Stack;
};

/** The player has more profiles than when the step began. */
UCLASS()
class UNorvaLabSettingsProfileCondition : public UNorvaLabGuideCondition
{
	GENERATED_BODY()

public:
	bool IsAvailable(const FNorvaLabConditionContext& Context, FText& OutReason) const override;
	void Begin(const FNorvaLabConditionContext& Context) override;
	void End() override;
	FString GetStatusText() const override;

	void HandleEventRecorded(const FNorvaLabEventRecord& Record);

	int32 StartCount = 0;

private:
	TWeakObjectPtr<UNorvaSettingsSubsystem> SettingsSubsystem;
	TWeakObjectPtr<UNorvaLabEventSubsystem> EventSubsystem;
	FDelegateHandle RecordHandle;
	int32 PlayerIndex = -1;
};

namespace NorvaLabSettings
{
/** The first vendor upscaler option (not "Default" or "Engine") other than the current value; none when there is none. */
FName FindVendorOption(const UNorvaSettingsSubsystem* Settings, FText& OutDisplayName);

/** The current keys of the two mappings in the gamepad or keyboard column; false when either row is missing. */
bool GetMappingKeys(const UNorvaSettingsSubsystem* Settings, FName MappingName, FName OtherMappingName, bool bGamepad, FKey& OutKey,
	FKey& OutOtherKey);

/** Records the look-up of the setting's definition, as the engine panel shows a call. */
void RecordFindSettingEvent(const TWeakObjectPtr<ULocalPlayer>& Player, const UNorvaSetting* Setting);

/** Records the read of the setting's value, as the engine panel shows a call. */
void RecordValueReadEvent(const TWeakObjectPtr<ULocalPlayer>& Player, const UNorvaSetting* Setting);
} // namespace NorvaLabSettings
