#pragma once
// Player controls for the screens' tests: Enhanced Input's user settings
// turned on in the test project, so each player's controls get ready;
// player-mappable actions made on demand; the project's mapping contexts
// and settings collection swapped for the test's and put back after it.

#include "Definitions/NorvaSettingsCollection.h"
#include "EnhancedInputDeveloperSettings.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "Module/NorvaSettingsProjectSettings.h"
#include "PlatformFeatures/SaveGameSystem.h"
#include "PlayerMappableKeySettings.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

class FTestControls
{
public:
	/** Before the engine starts. */
	explicit FTestControls(const FScopedTestProject& Project)
	{
		Project.WriteFile("Project/Config/DefaultInput.ini",
			"[/Script/Engine.InputSettings]\n"
			"DefaultPlayerInputClass=/Script/EnhancedInput.EnhancedPlayerInput\n"
			"[/Script/EnhancedInput.EnhancedInputDeveloperSettings]\n"
			"bEnableUserSettings=True\n");
		Project.ReloadConfig();
		GetMutableDefault<UEnhancedInputDeveloperSettings>()->LoadConfig();
		IPlatformFeaturesModule::Get().SetSaveGameSystem(&Saves);
		const UNorvaSettingsProjectSettings* Runtime = GetDefault<UNorvaSettingsProjectSettings>();
		SavedContexts = Runtime->MappingContexts;
		SavedCollection = Runtime->Collection;
	}
	/** After the test project is gone: Enhanced Input reads its own defaults again. */
	~FTestControls() { GetMutableDefault<UEnhancedInputDeveloperSettings>()->LoadConfig(); }

	/** A player-mappable action with that mapping, the same one for the same Name. */
	UInputAction* Action(const char* Name, const char* Mapping, const char* Category = nullptr)
	{
		if (UInputAction** Found = Actions.Find(Name))
		{
			return *Found;
		}
		UInputAction* Made = NewObject<UInputAction>(GetTransientPackage());
		Actions.Add(Name, Made);
		UPlayerMappableKeySettings* KeySettings = NewObject<UPlayerMappableKeySettings>(Made);
		KeySettings->Name = FName(Mapping);
		KeySettings->DisplayName = FText::FromString(Mapping);
		if (Category)
		{
			KeySettings->DisplayCategory = FText::FromString(Category);
		}
		Made->PlayerMappableKeySettings = KeySettings;
		Keep.Emplace(Made);
		return Made;
	}
	/** A new mapping context, held until Restore. */
	UInputMappingContext* MakeContext()
	{
		UInputMappingContext* Context = NewObject<UInputMappingContext>(GetTransientPackage());
		Keep.Emplace(Context);
		return Context;
	}
	/** The project's only mapping context from now on. */
	UInputMappingContext* UseContext()
	{
		UInputMappingContext* Context = MakeContext();
		FNorvaSettingsMappingContextEntry Entry;
		Entry.Context = Context;
		GetMutableDefault<UNorvaSettingsProjectSettings>()->MappingContexts = {Entry};
		return Context;
	}
	/** The project's collection from now on, registered in a package of its own (a registered object keeps its package's name). */
	void UseCollection(UNorvaSettingsCollection* Collection, const FString& Folder)
	{
		static int32 Serial = 0;
		const FString Name = FString::Printf(TEXT("Collection%d"), ++Serial);
		PackagePath = Folder + "/" + Name;
		ASSERT_TRUE(FAssetStore::Get().Register(*PackagePath, Collection));
		GetMutableDefault<UNorvaSettingsProjectSettings>()->Collection = TSoftObjectPtr<UNorvaSettingsCollection>(FSoftObjectPath(PackagePath + "." + Name));
	}
	/** After the engine stopped: the project's contexts and collection back, the test's objects released. */
	void Restore()
	{
		IPlatformFeaturesModule::Get().SetSaveGameSystem(nullptr);
		UNorvaSettingsProjectSettings* Runtime = GetMutableDefault<UNorvaSettingsProjectSettings>();
		Runtime->MappingContexts = SavedContexts;
		Runtime->Collection = SavedCollection;
		if (!PackagePath.IsEmpty())
		{
			FAssetStore::Get().Unregister(*PackagePath);
		}
		Actions.Empty();
		Keep.Empty();
	}

	TArray<TStrongObjectPtr<UObject>> Keep;

private:
	FMemorySaveGameSystem Saves;
	TMap<FString, UInputAction*> Actions;
	FString PackagePath;
	TArray<FNorvaSettingsMappingContextEntry> SavedContexts;
	TSoftObjectPtr<UNorvaSettingsCollection> SavedCollection;
};
