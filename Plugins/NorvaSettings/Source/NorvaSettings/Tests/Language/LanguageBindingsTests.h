#pragma once
// A project with game texts in a few cultures, for the language and subtitle
// bindings: the cultures service and the engine's cultures put back around
// each test, a value source standing in for the settings model, and a choice
// setting that owns the binding under test.

#include "CoreMinimal.h"
#include "GameplayTagContainer.h"
#include "Bindings/NorvaSettingBinding.h"
#include "Definitions/NorvaSettingKinds.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "Bindings/ScriptedTestBinding.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

/** The values a model would answer: current and running, by tag and by binding class. */
class FTestSettingValues : public INorvaSettingsValueSource
{
public:
	TMap<FString, FString> Current;
	TMap<FString, FString> Running;
	TMap<const UClass*, FString> CurrentByBinding;
	TMap<const UClass*, FString> RunningByBinding;

	bool GetValue(const FGameplayTag& SettingTag, FString& OutValue) override { return Find(Current, SettingTag.ToString(), OutValue); }
	bool GetValueByBinding(const UClass* BindingClass, FString& OutValue) override { return Find(CurrentByBinding, BindingClass, OutValue); }
	bool GetRunningValue(const FGameplayTag& SettingTag, FString& OutValue) override { return Find(Running, SettingTag.ToString(), OutValue); }
	bool GetRunningValueByBinding(const UClass* BindingClass, FString& OutValue) override
	{
		return Find(RunningByBinding, BindingClass, OutValue);
	}
	bool GetAppliedValue(const FGameplayTag& SettingTag, FString& OutValue) override { return GetValue(SettingTag, OutValue); }
	bool GetAppliedValueByBinding(const UClass* BindingClass, FString& OutValue) override { return GetValueByBinding(BindingClass, OutValue); }

private:
	template <class TKey>
	static bool Find(const TMap<TKey, FString>& Map, const TKey& Key, FString& OutValue)
	{
		auto* Found = Map.Find(Key);
		if (!Found)
		{
			return false;
		}
		OutValue = *Found;
		return true;
	}
};

class FLanguageBindingsTest : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	/** Game texts in these cultures; the native culture is "en". Rebuilds the configuration. */
	void ShipCultures(std::initializer_list<const char*> Cultures);
	/** Sets the project's voice languages and asset group (put back at tear-down). */
	void SetVoices(const TArray<FString>& Languages, FName AssetGroup = FName("Audio"));
	/** A choice setting with the tag, owning a new binding of the class. */
	template <class TBinding>
	TBinding* MakeBound(const FString& TagName)
	{
		UNorvaSettingChoice* Setting = NewObject<UNorvaSettingChoice>();
		Setting->Tag = MakeTestTag(TagName);
		Setting->bOptionsFromBinding = true;
		Setting->DisplayName = FText::FromString("Language");
		TBinding* Binding = NewObject<TBinding>(Setting);
		Setting->SetBinding(Binding);
		Settings.Emplace(Setting);
		return Binding;
	}
	/** A key of the game user settings; "<none>" when absent. */
	static FString Stored(const char* Section, const char* Key);
	static FString CurrentLanguage();
	static FString CurrentLocale();

	TOptional<FScopedTestProject> Project;
	FTestSettingValues Values;
	FNorvaSettingContext Context;
	TArray<TStrongObjectPtr<UNorvaSetting>> Settings;
	FNorvaSettingsCoreSetupProblemCapture Capture;

private:
	TArray<FString> SavedVoiceLanguages;
	FName SavedVoiceAssetGroup;
};
