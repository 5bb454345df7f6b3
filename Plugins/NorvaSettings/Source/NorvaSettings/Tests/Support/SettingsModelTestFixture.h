#pragma once
// A fixture for settings-model tests: a collection of scripted settings, a
// context provider on a test clock, storages (in memory, or the real
// settings file in a temporary folder) and a recorder of the model's events.

#include "HAL/PlatformTime.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "Model/NorvaSettingsModel.h"
#include "Storage/NorvaSettingsStorage.h"
#include "Bindings/ScriptedTestBinding.h"
#include "Support/ProblemTexts.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

/** Everything a model told its listeners, in order. */
struct FModelEventRecorder
{
	struct FChange
	{
		FString Tag;
		FString Value;
	};
	TArray<FChange> Changed;
	TArray<bool> Applied;
	TArray<float> Started;
	TArray<FNorvaSettingsPlayerView*> StartedBy;
	TArray<ENorvaSettingsConfirmationResult> Ended;

	explicit FModelEventRecorder(FNorvaSettingsModel& InModel)
		: Model(InModel)
	{
		ChangedHandle = Model.OnSettingChanged.AddLambda([this](UNorvaSetting* Setting, const FString& Value) {
			Changed.Add({Setting ? Setting->Tag.ToString() : FString(), Value});
		});
		AppliedHandle = Model.OnSettingsApplied.AddLambda([this](bool bRestart) { Applied.Add(bRestart); });
		StartedHandle = Model.OnConfirmationStarted.AddLambda([this](float Seconds, FNorvaSettingsPlayerView* Starter) {
			Started.Add(Seconds);
			StartedBy.Add(Starter);
		});
		EndedHandle = Model.OnConfirmationEnded.AddLambda(
			[this](ENorvaSettingsConfirmationResult Result, FNorvaSettingsPlayerView*) { Ended.Add(Result); });
	}
	~FModelEventRecorder()
	{
		Model.OnSettingChanged.Remove(ChangedHandle);
		Model.OnSettingsApplied.Remove(AppliedHandle);
		Model.OnConfirmationStarted.Remove(StartedHandle);
		Model.OnConfirmationEnded.Remove(EndedHandle);
	}
	FModelEventRecorder(const FModelEventRecorder&) = delete;
	FModelEventRecorder& operator=(const FModelEventRecorder&) = delete;

	/** The values announced for one tag, in order. */
	TArray<FString> ChangesOf(const FString& Tag) const
	{
		TArray<FString> Values;
		for (const FChange& Change : Changed)
		{
			if (Change.Tag == Tag)
			{
				Values.Add(Change.Value);
			}
		}
		return Values;
	}
	void Clear()
	{
		Changed.Reset();
		Applied.Reset();
		Started.Reset();
		StartedBy.Reset();
		Ended.Reset();
	}

private:
	FNorvaSettingsModel& Model;
	FDelegateHandle ChangedHandle;
	FDelegateHandle AppliedHandle;
	FDelegateHandle StartedHandle;
	FDelegateHandle EndedHandle;
};

class FSettingsModelTest : public ::testing::Test
{
protected:
	using FValues = TMap<FName, FString>;

	void SetUp() override
	{
		Project.Emplace();
		Root = Project->GetRoot();
		Root.LeftChopInline(1);
		Problems.Begin();
		MemoryStorage.Reset(NewObject<UNorvaSettingsMemoryStorage>());
	}

	void TearDown() override
	{
		Problems.End();
		Project.Reset();
	}

	static FNorvaSettingsStorageKey SharedKey() { return FNorvaSettingsStorageKey(); }
	static FNorvaSettingsStorageKey PlayerKey(int32 Index)
	{
		FNorvaSettingsStorageKey Key;
		Key.bPerPlayer = true;
		Key.PlayerIndex = Index;
		return Key;
	}

	FNorvaSettingsModelConfig MakeConfig(UNorvaSettingsStorage* Storage, ENorvaSettingScope Scope = ENorvaSettingScope::Shared) const
	{
		FNorvaSettingsModelConfig Config;
		Config.Scope = Scope;
		Config.StorageKey = Scope == ENorvaSettingScope::Shared ? SharedKey() : PlayerKey(0);
		Config.Storage = Storage;
		Config.PlatformName = FName("Windows");
		Config.ConfirmationTimeoutSeconds = 15.0f;
		Config.bApplyDefaultsWhenUnsaved = true;
		return Config;
	}

	/** A model on the memory storage (or the storage given), not loaded yet. */
	TUniquePtr<FNorvaSettingsModel> MakeModel(UNorvaSettingsStorage* Storage = nullptr, ENorvaSettingScope Scope = ENorvaSettingScope::Shared)
	{
		return MakeModelWith(MakeConfig(Storage ? Storage : MemoryStorage.Get(), Scope));
	}
	TUniquePtr<FNorvaSettingsModel> MakeModelWith(const FNorvaSettingsModelConfig& Config)
	{
		return MakeUnique<FNorvaSettingsModel>(Collection.Get(), &Provider, Config);
	}

	/** A storage object on the real settings file (a new object reads the file afresh). */
	static TStrongObjectPtr<UNorvaSettingsIniStorage> MakeIniStorage()
	{
		return TStrongObjectPtr<UNorvaSettingsIniStorage>(NewObject<UNorvaSettingsIniStorage>());
	}

	/** A section as a fresh storage object reads it from the file. */
	static FValues ReadFileSection(const FNorvaSettingsStorageKey& Key)
	{
		TStrongObjectPtr<UNorvaSettingsIniStorage> Fresh = MakeIniStorage();
		FValues Values;
		Fresh->ReadSection(Key, Values);
		return Values;
	}

	static FValues ReadSection(UNorvaSettingsStorage* Storage, const FNorvaSettingsStorageKey& Key)
	{
		FValues Values;
		Storage->ReadSection(Key, Values);
		return Values;
	}

	static FString ValueIn(const FValues& Values, const UNorvaSetting* Setting)
	{
		auto* Found = Values.Find(Setting->Tag.GetTagName());
		return !Found ? FString("<none>") : *Found;
	}

	static const FNorvaSettingsModelEntry& EntryOf(const FNorvaSettingsModel& Model, const UNorvaSetting* Setting)
	{
		const FNorvaSettingsModelEntry* Entry = Model.FindEntry(Setting);
		EXPECT_NE(Entry, nullptr);
		static const FNorvaSettingsModelEntry Empty;
		return Entry ? *Entry : Empty;
	}

	/** Problems delivered during the test whose message contains the text. */
	int32 CountProblems(const FString& Part) const
	{
		return CountProblemsWith(Problems.Problems, Part);
	}

	static UScriptedTestBinding* B(const UNorvaSetting* Setting) { return FScriptedTestCollection::BindingOf(Setting); }

	TOptional<FScopedTestProject> Project;
	/** The project's temporary folder, without a trailing '/'. */
	FString Root;
	FScopedTestClock Clock;
	FNorvaSettingsCoreSetupProblemCapture Problems;
	FScriptedTestCollection Collection;
	FScriptedContextProvider Provider;
	TStrongObjectPtr<UNorvaSettingsMemoryStorage> MemoryStorage;
};
