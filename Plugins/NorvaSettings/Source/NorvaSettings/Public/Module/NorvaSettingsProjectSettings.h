#pragma once
// The project-wide choices of the settings framework, in Project Settings >
// Plugins and in the game's config (section
// /Script/NorvaSettings.NorvaSettingsProjectSettings). Only the class default
// object is used, read through Get(); nothing writes it at run time.

#include "CoreMinimal.h"
#include "Engine/DeveloperSettings.h"
#include "InputCoreTypes.h"
#include "Network/NorvaSettingsServerPolicy.h"
#include "Profiles/NorvaSettingsFirstLaunch.h"
#include "Storage/NorvaSettingsStorage.h"
#include "Templates/SubclassOf.h"
#include "UObject/SoftObjectPtr.h"
#include "NorvaSettingsProjectSettings.generated.h"

class UInputMappingContext;
class UNorvaSettingsCollection;

/** Who draws subtitles. */
UENUM(BlueprintType)
enum class ENorvaSettingsSubtitleDisplayMode : uint8
{
	/** The framework's own subtitle display. */
	Norva = 0,
	/** Left to the engine. */
	Engine = 1,
};

/** One input mapping context whose player-mappable keys the controls list. */
USTRUCT(BlueprintType)
struct FNorvaSettingsMappingContextEntry
{
	GENERATED_BODY()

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
	GENERATED_BODY()

	/** The Enhanced Input key profile it selects. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FString ProfileId;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText DisplayName;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText Description;
};

UCLASS(Config = Game, DefaultConfig, meta = (DisplayName = "Norva Settings"), meta = (DisplayName = "Norva Settings"))
class UNorvaSettingsProjectSettings : public UDeveloperSettings
{
	GENERATED_BODY()

public:
	UNorvaSettingsProjectSettings();

	/** The class default object, created on first use. */
	static const UNorvaSettingsProjectSettings* Get();

	/** ConfirmationTimeoutSeconds as the code uses it: from 0 to an hour (a value outside is held at the bound and reported). */
	float GetConfirmationTimeoutSeconds() const;
	/** SubtitleZOrder within ±NorvaSettingsCore::MaxProjectZOrder, room left for the offsets added to it. */
	int32 GetSubtitleZOrder() const;

	/** The collection in use; empty means the built-in library. */
	UPROPERTY(EditAnywhere, Config)
	TSoftObjectPtr<UNorvaSettingsCollection> Collection;

	/** The storage the shared settings subsystem creates. */
	UPROPERTY(EditAnywhere, Config, NoClear)
	TSubclassOf<UNorvaSettingsStorage> StorageClass;

	/** Seconds a keep-or-revert confirmation waits before the values go back. */
	UPROPERTY(EditAnywhere, Config)
	float ConfirmationTimeoutSeconds = 15.0f;

	/** Whether the collection's definitions are checked at start-up. */
	UPROPERTY(EditAnywhere, Config)
	bool bValidateCollectionAtStartup = true;

	/** The mapping contexts whose player-mappable keys the controls list, each with its conflict group. */
	UPROPERTY(EditAnywhere, Config)
	TArray<FNorvaSettingsMappingContextEntry> MappingContexts;

	/** Keys a player may not bind. */
	UPROPERTY(EditAnywhere, Config)
	TArray<FKey> ReservedKeys;

	UPROPERTY(EditAnywhere, Config)
	TArray<FNorvaSettingsControlPreset> ControlPresets;

	/** Culture codes of the spoken-dialogue languages the game ships. */
	UPROPERTY(EditAnywhere, Config)
	TArray<FString> VoiceLanguages;

	/** The asset group whose culture the voice language sets. */
	UPROPERTY(EditAnywhere, Config)
	FName VoiceAssetGroup;

	UPROPERTY(EditAnywhere, Config)
	ENorvaSettingsSubtitleDisplayMode SubtitleDisplay = ENorvaSettingsSubtitleDisplayMode::Norva;

	/** Bottom padding of the framework's subtitle display, before its scale. */
	UPROPERTY(EditAnywhere, Config)
	float SubtitleOffset = 64.0f;

	UPROPERTY(EditAnywhere, Config)
	int32 SubtitleZOrder = 50;

	/** Shortest time a subtitle line stays. */
	UPROPERTY(EditAnywhere, Config)
	float SubtitleMinimumSeconds = 1.5f;

	/** Reading speed for the time a subtitle line stays. */
	UPROPERTY(EditAnywhere, Config)
	float SubtitleCharactersPerSecond = 17.0f;

	UPROPERTY(EditAnywhere, Config)
	bool bSpeakerPrefixInText = false;

	UPROPERTY(EditAnywhere, Config)
	ENorvaSettingsFirstLaunchMode FirstLaunchMode = ENorvaSettingsFirstLaunchMode::Automatic;

	/** Raising it shows the first-launch screen again to players who finished an older version. */
	UPROPERTY(EditAnywhere, Config)
	int32 FirstLaunchVersion = 1;

	UPROPERTY(EditAnywhere, Config)
	ENorvaSettingsFirstLaunchInEditor FirstLaunchInEditor = ENorvaSettingsFirstLaunchInEditor::Never;

	UPROPERTY(EditAnywhere, Config)
	TArray<FNorvaSettingsFirstLaunchStep> FirstLaunchSteps;

	UPROPERTY(EditAnywhere, Config)
	bool bOfferNarrationAtFirstLaunch = true;

	/** Whether profiles exist at all. */
	UPROPERTY(EditAnywhere, Config)
	bool bEnableProfiles = false;

	UPROPERTY(EditAnywhere, Config)
	int32 MaxProfiles = 8;

	/** The most characters of a profile name. */
	UPROPERTY(EditAnywhere, Config)
	int32 ProfileNameLength = 24;

	/** The policy class the server settings subsystem creates; empty for no policy. */
	UPROPERTY(EditAnywhere, Config)
	TSoftClassPtr<UNorvaSettingsServerPolicy> ServerPolicyClass;
};
