#pragma once
// The project-wide choices of the settings framework, in Project Settings >
// Plugins and in the game's config (section
// /Script/NorvaSettings.NorvaSettingsProjectSettings). Only the class default
// object is used, read through Get(); nothing writes it at run time.

#include "CoreMinimal.h"
#include "Engine/DeveloperSettings.h"
#include "InputCoreTypes.h"
#include "NorvaSettingsFirstLaunch.h"
#include "NorvaSettingsStorage.h"
#include "Templates/SubclassOf.h"
#include "UObject/SoftObjectPtr.h"

class UInputMappingContext;
class UNorvaSettingsCollection;
class UNorvaSettingsServerPolicy;

/** Who draws subtitles. */
UENUM(BlueprintType)
enum class ENorvaSettingsSubtitleDisplayMode : uint8
{
	/** The framework's own subtitle display. */
	Norva = 0,
	/** Left to the engine. */
	Engine = 1,
};
DECLARE_UENUM(ENorvaSettingsSubtitleDisplayMode)

/** One input mapping context whose player-mappable keys the controls list. */
USTRUCT(BlueprintType)
struct FNorvaSettingsMappingContextEntry
{
	USTRUCT_BODY(FNorvaSettingsMappingContextEntry, "NorvaSettings")

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TSoftObjectPtr<UInputMappingContext> Context;

	/** Keys may repeat across contexts of different groups without counting as a conflict. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FName ConflictGroup;
};

/** One control preset that the control-preset setting offers. */
USTRUCT(BlueprintType)
struct FNorvaSettingsControlPreset
{
	USTRUCT_BODY(FNorvaSettingsControlPreset, "NorvaSettings")

	/** The Enhanced Input key profile it selects. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FString ProfileId;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText DisplayName;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText Description;
};

UCLASS(Config = Game, DefaultConfig, meta = (DisplayName = "Norva Settings"))
class UNorvaSettingsProjectSettings : public UDeveloperSettings
{
	UCLASS_BODY(UNorvaSettingsProjectSettings, UDeveloperSettings, "NorvaSettings")

public:
	UNorvaSettingsProjectSettings();

	/** The class default object, created on first use. */
	static const UNorvaSettingsProjectSettings* Get();

	/** The collection in use; empty means the built-in library. */
	UPROPERTY(Config, EditAnywhere)
	TSoftObjectPtr<UNorvaSettingsCollection> Collection;

	/** The storage the shared settings subsystem creates. */
	UPROPERTY(Config, EditAnywhere, NoClear)
	TSubclassOf<UNorvaSettingsStorage> StorageClass;

	/** Seconds a keep-or-revert confirmation waits before the values go back. */
	UPROPERTY(Config, EditAnywhere)
	float ConfirmationTimeoutSeconds = 15.0f;

	/** Whether the collection's definitions are checked at start-up. */
	UPROPERTY(Config, EditAnywhere)
	bool bValidateCollectionAtStartup = true;

	/** The mapping contexts whose player-mappable keys the controls list, each with its conflict group. */
	UPROPERTY(Config, EditAnywhere)
	TArray<FNorvaSettingsMappingContextEntry> MappingContexts;

	/** Keys a player may not bind. */
	UPROPERTY(Config, EditAnywhere)
	TArray<FKey> ReservedKeys;

	UPROPERTY(Config, EditAnywhere)
	TArray<FNorvaSettingsControlPreset> ControlPresets;

	/** Culture codes of the spoken-dialogue languages the game ships. */
	UPROPERTY(Config, EditAnywhere)
	TArray<FString> VoiceLanguages;

	/** The asset group whose culture the voice language sets. */
	UPROPERTY(Config, EditAnywhere)
	FName VoiceAssetGroup;

	UPROPERTY(Config, EditAnywhere)
	ENorvaSettingsSubtitleDisplayMode SubtitleDisplay = ENorvaSettingsSubtitleDisplayMode::Norva;

	/** Bottom padding of the framework's subtitle display, before its scale. */
	UPROPERTY(Config, EditAnywhere)
	float SubtitleOffset = 64.0f;

	UPROPERTY(Config, EditAnywhere)
	int32 SubtitleZOrder = 50;

	/** Shortest time a subtitle line stays. */
	UPROPERTY(Config, EditAnywhere)
	float SubtitleMinimumSeconds = 1.5f;

	/** Reading speed for the time a subtitle line stays. */
	UPROPERTY(Config, EditAnywhere)
	float SubtitleCharactersPerSecond = 17.0f;

	UPROPERTY(Config, EditAnywhere)
	bool bSpeakerPrefixInText = false;

	UPROPERTY(Config, EditAnywhere)
	ENorvaSettingsFirstLaunchMode FirstLaunchMode = ENorvaSettingsFirstLaunchMode::Automatic;

	/** Raising it shows the first-launch screen again to players who finished an older version. */
	UPROPERTY(Config, EditAnywhere)
	int32 FirstLaunchVersion = 1;

	UPROPERTY(Config, EditAnywhere)
	ENorvaSettingsFirstLaunchInEditor FirstLaunchInEditor = ENorvaSettingsFirstLaunchInEditor::Never;

	UPROPERTY(Config, EditAnywhere)
	TArray<FNorvaSettingsFirstLaunchStep> FirstLaunchSteps;

	UPROPERTY(Config, EditAnywhere)
	bool bOfferNarrationAtFirstLaunch = true;

	/** Whether profiles exist at all. */
	UPROPERTY(Config, EditAnywhere)
	bool bEnableProfiles = false;

	UPROPERTY(Config, EditAnywhere)
	int32 MaxProfiles = 8;

	/** The most characters of a profile name. */
	UPROPERTY(Config, EditAnywhere)
	int32 ProfileNameLength = 24;

	/** The policy class the server settings subsystem creates. Not registered for config until that class exists. */
	UPROPERTY(Config, EditAnywhere)
	TSoftClassPtr<UNorvaSettingsServerPolicy> ServerPolicyClass;
};
