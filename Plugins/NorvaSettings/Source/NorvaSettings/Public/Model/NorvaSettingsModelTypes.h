#pragma once
// The data a settings model works on: its fixed configuration, one entry of
// value texts per setting, and the results and rows of a keep-or-revert
// confirmation.

#include "CoreMinimal.h"
#include "GameplayTagContainer.h"
#include "Definitions/NorvaSetting.h"
#include "Storage/NorvaSettingsStorageKey.h"
#include "UObject/Object.h"
#include "NorvaSettingsModelTypes.generated.h"

class UNorvaSettingsStorage;

/** How a keep-or-revert confirmation ended. */
UENUM(BlueprintType)
enum class ENorvaSettingsConfirmationResult : uint8
{
	/** The player kept the values. */
	Confirmed = 0,
	/** The player reverted, or every change was taken back. */
	Reverted = 1,
	/** The deadline passed before an answer. */
	TimedOut = 2,
	/** The owning subsystem stopped. */
	Cancelled = 3,
	/** View level only: another player's view took over the shared model's confirmation. */
	Superseded = 4,
};

/** One setting whose change waits for the player's answer. */
USTRUCT(BlueprintType)
struct FNorvaSettingsAwaitingConfirmation
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadOnly)
	FGameplayTag SettingTag;

	/** The value a revert restores. */
	UPROPERTY(BlueprintReadOnly)
	FString PreviousValue;

	/** The value applied and waiting. */
	UPROPERTY(BlueprintReadOnly)
	FString NewValue;
};

/** What a model is built for; kept unchanged for its life. */
struct FNorvaSettingsModelConfig
{
	/** Only settings of this scope belong to the model. */
	ENorvaSettingScope Scope = ENorvaSettingScope::Shared;
	/** The section holding this scope's values; its ".Unconfirmed" companion holds values kept for revert. */
	FNorvaSettingsStorageKey StorageKey;
	/** May be null: then nothing is read or written. */
	UNorvaSettingsStorage* Storage = nullptr;
	/** The base platform ("Windows"). */
	FName PlatformName;
	/** The device variant ("SteamDeck"), None when there is none; the model follows later changes itself. */
	FName DevicePlatformName;
	float ConfirmationTimeoutSeconds = 15.0f;
	/** A setting whose binding keeps its value elsewhere but has no saved value starts from its default. */
	bool bApplyDefaultsWhenUnsaved = true;
};

/** The runtime values of one setting. All texts are normal forms of the setting's kind. */
struct FNorvaSettingsModelEntry
{
	/** The value the player chose; differs from Applied while a change is pending. */
	FString Value;
	/** The value last handed to the binding, in effect in the engine in this run. */
	FString Applied;
	/** The value kept for the setting: what the settings file holds and the next start uses. */
	FString Running;
	/** The setting's default, computed at load and again by reset and a platform change. */
	FString DefaultValue;
	/** The value to go back to if a confirmation is not kept; none while no confirmation holds this setting. */
	TOptional<FString> RevertValue;
	/** The binding keeps its value elsewhere but could not keep a restart-bound value, so the file carries it. */
	bool bKeepInStorage = false;
	bool bLoaded = false;
	bool bRunningKnown = false;
	/** A pending value was handed to the binding for a live preview. */
	bool bLivePreview = false;
	/** The loaded value was not stored by the player, so it may follow a platform change. */
	bool bFromDefault = false;
	/** The value as loaded; a platform change only replaces values still equal to it. */
	FString LoadedValue;
};
