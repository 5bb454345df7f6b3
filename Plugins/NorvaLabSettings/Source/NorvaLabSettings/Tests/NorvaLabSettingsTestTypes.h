#pragma once
// Bindings, a storage and a server policy of a game's own for the settings
// product's tests, and the framework defaults a test changes.

#include "CoreMinimal.h"
#include "Bindings/NorvaSettingBinding.h"
#include "Bindings/NorvaSettingBindingBases.h"
#include "Module/NorvaSettingsProjectSettings.h"
#include "Network/NorvaSettingsServerPolicy.h"
#include "NorvaSettingsUIProjectSettings.h"
#include "Storage/NorvaSettingsStorage.h"
#include "NorvaLabSettingsTestTypes.generated.h"

/** The framework's project defaults as a test changes them, put back afterwards. */
struct FNorvaLabSettingsScopedDefaults
{
	FNorvaLabSettingsScopedDefaults()
		: Settings(GetMutableDefault<UNorvaSettingsProjectSettings>()), UISettings(GetMutableDefault<UNorvaSettingsUIProjectSettings>()),
		  Collection(Settings->Collection), bProfiles(Settings->bEnableProfiles), Policy(Settings->ServerPolicyClass), Rows(UISettings->RowClasses),
		  FirstLaunchMode(Settings->FirstLaunchMode)
	{
	}
	~FNorvaLabSettingsScopedDefaults()
	{
		Settings->Collection = Collection;
		Settings->bEnableProfiles = bProfiles;
		Settings->ServerPolicyClass = Policy;
		Settings->FirstLaunchMode = FirstLaunchMode;
		UISettings->RowClasses = Rows;
	}
	UNorvaSettingsProjectSettings* Settings;
	UNorvaSettingsUIProjectSettings* UISettings;
	TSoftObjectPtr<UNorvaSettingsCollection> Collection;
	bool bProfiles;
	TSoftClassPtr<UNorvaSettingsServerPolicy> Policy;
	TMap<TSoftClassPtr<UNorvaSetting>, TSoftClassPtr<UUserWidget>> Rows;
	ENorvaSettingsFirstLaunchMode FirstLaunchMode;
};


/** A binding of the game's own; it may keep its value itself. */
UCLASS()
class UNorvaLabSettingsTestBinding : public UNorvaSettingBinding
{
	GENERATED_BODY()

public:
	bool IsSavedElsewhere() const override { return bSavedElsewhere; }
	bool bSavedElsewhere = false;
};

/** An engine binding that changes the frame limit. */
UCLASS()
class UNorvaLabSettingsTestEngineBinding : public UNorvaSettingEngineBinding
{
	GENERATED_BODY()

public:
	FText GetTargetName() const override { return INVTEXT("frame limit"); }
};

/** A storage class of the game's own; it keeps nothing. */
UCLASS()
class UNorvaLabSettingsTestCloudStorage : public UNorvaSettingsStorage
{
	GENERATED_BODY()
};

/** A server policy of the game's own. */
UCLASS()
class UNorvaLabSettingsTestGamePolicy : public UNorvaSettingsServerPolicy
{
	GENERATED_BODY()
};

/** Counts the broadcasts of a dynamic event without parameters. */
UCLASS()
class UNorvaLabSettingsTestDoneCounter : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION()
	void Count() { ++Calls; }
	int32 Calls = 0;
};
