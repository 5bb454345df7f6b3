// Cost of the settings model on collections of 120, 1,200 and 12,000
// settings with the real settings file: loading it, one changed setting
// applied, and all of them changed and applied. Every apply writes the
// section and flushes the file. The reference is the bare durable write of
// the same file (BM_ModelBareDurableWrite/N): one change applied and saved
// should cost little more than writing the file once.

#include "BareDurableWrite.h"
#include "GameplayTagsManager.h"
#include "SettingsModelBenchmarkTypes.h"
#include "HAL/PlatformTime.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Bindings/NorvaSettingBinding.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Model/NorvaSettingsModel.h"
#include "Storage/NorvaSettingsStorage.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/StrongObjectPtr.h"

#include <benchmark/benchmark.h>

namespace
{
class FBenchmarkContextProvider : public INorvaSettingsContextProvider
{
public:
	void GetContext(FNorvaSettingContext& OutContext) const override { OutContext = FNorvaSettingContext(); }
	double GetTimeSeconds() const override { return FPlatformTime::Seconds(); }
};

/** A temporary project with a settings file and a collection of toggles, sliders and choices, all On Apply. */
class FBenchmarkWorld
{
public:
	explicit FBenchmarkWorld(int32 InSettingCount) : SettingCount(InSettingCount)
	{
		Collection.Reset(NewObject<UNorvaSettingsCollection>());
		Collection->Categories.SetNum(6);
		for (int32 Index = 0; Index < SettingCount; ++Index)
		{
			UNorvaSetting* Setting = nullptr;
			switch (Index % 3)
			{
			case 0:
				Setting = NewObject<UNorvaSettingToggle>(Collection.Get());
				break;
			case 1:
				Setting = NewObject<UNorvaSettingSlider>(Collection.Get());
				break;
			default:
			{
				UNorvaSettingChoice* Choice = NewObject<UNorvaSettingChoice>(Collection.Get());
				for (const char* Id : {"Low", "Medium", "High", "Epic"})
				{
					FNorvaSettingOption Option;
					Option.Id = FName(Id);
					Choice->Options.Add(Option);
				}
				Setting = Choice;
				break;
			}
			}
			Setting->Tag = UGameplayTagsManager::Get().AddNativeGameplayTag(FName(FString::Printf(TEXT("Bench.Settings.Setting%d"), Index)));
			Setting->ApplyMode = ENorvaSettingApplyMode::OnApply;
			Setting->SetBinding(NewObject<UBenchmarkBinding>(Setting));
			Collection->Categories[Index % 6].Settings.Add(Setting);
			Settings.Add(Setting);
		}
	}

	~FBenchmarkWorld()
	{
		Collection.Reset();
	}

	FString Label() const { return FString::Printf(TEXT("%d settings"), SettingCount); }

	/** One of two values per setting, both different from the defaults. */
	static FString ValueFor(int32 Index, bool bSecond)
	{
		switch (Index % 3)
		{
		case 0:
			return bSecond ? "false" : "true";
		case 1:
			return bSecond ? "0.25" : "0.75";
		default:
			return bSecond ? "Medium" : "High";
		}
	}

	FNorvaSettingsModelConfig MakeConfig(UNorvaSettingsStorage* Storage) const
	{
		FNorvaSettingsModelConfig Config;
		Config.Storage = Storage;
		Config.PlatformName = FName("Windows");
		return Config;
	}

	/** Writes a file in which every setting has a stored value. */
	void WriteFullFile()
	{
		TStrongObjectPtr<UNorvaSettingsIniStorage> Storage(NewObject<UNorvaSettingsIniStorage>());
		TMap<FName, FString> Section;
		for (int32 Index = 0; Index < SettingCount; ++Index)
		{
			Section.Add(Settings[Index]->Tag.GetTagName(), ValueFor(Index, false));
		}
		Storage->WriteSection(FNorvaSettingsStorageKey(), Section);
		Storage->Flush();
	}

	int32 SettingCount;
	FScopedTestProject Project;
	TStrongObjectPtr<UNorvaSettingsCollection> Collection;
	TArray<UNorvaSetting*> Settings;
	FBenchmarkContextProvider Provider;
};

FBenchmarkWorld& World(const benchmark::State& State)
{
	// One world at a time: each is a scoped project, and scoped projects nest rather than interleave.
	static TUniquePtr<FBenchmarkWorld> Current;
	if (!Current || Current->SettingCount != State.range(0))
	{
		Current.Reset();
		Current = MakeUnique<FBenchmarkWorld>(int32(State.range(0)));
	}
	return *Current;
}

/** A fresh storage object reading the file and a model on it, loaded. */
void BM_ModelLoad(benchmark::State& State)
{
	FBenchmarkWorld& W = World(State);
	W.WriteFullFile();
	int64 Made = 0;
	for (auto _ : State)
	{
		TStrongObjectPtr<UNorvaSettingsIniStorage> Storage(NewObject<UNorvaSettingsIniStorage>());
		FNorvaSettingsModel Model(W.Collection.Get(), &W.Provider, W.MakeConfig(Storage.Get()));
		Model.Load();
		benchmark::DoNotOptimize(Model.GetSettings().Num());
		if (++Made % 64 == 0)
		{
			// The storages made per iteration are collected now and then, outside the timing.
			State.PauseTiming();
			Storage.Reset();
			CollectGarbage();
			State.ResumeTiming();
		}
	}
	State.SetLabel(*(W.Label() + TEXT(", all stored in the file")));
}
BENCHMARK(BM_ModelLoad)->Arg(120)->Arg(1200)->Arg(12000)->Unit(benchmark::kMicrosecond);

/** SetValue of one setting and Apply, with the section written and the file flushed. */
void BM_ModelApplyOne(benchmark::State& State)
{
	FBenchmarkWorld& W = World(State);
	W.WriteFullFile();
	TStrongObjectPtr<UNorvaSettingsIniStorage> Storage(NewObject<UNorvaSettingsIniStorage>());
	FNorvaSettingsModel Model(W.Collection.Get(), &W.Provider, W.MakeConfig(Storage.Get()));
	Model.Load();
	UNorvaSetting* Setting = W.Settings[5];
	bool bSecond = true;
	for (auto _ : State)
	{
		Model.SetValue(Setting, FBenchmarkWorld::ValueFor(5, bSecond));
		benchmark::DoNotOptimize(Model.Apply({}, nullptr, true));
		bSecond = !bSecond;
	}
	State.SetLabel(*(TEXT("1 of ") + W.Label() + TEXT(" changed, flush to file")));
}
BENCHMARK(BM_ModelApplyOne)->Arg(120)->Arg(1200)->Arg(12000)->Unit(benchmark::kMicrosecond);

/** Reference: the bare durable write of the file BM_ModelApplyOne saves, as it holds after one change. */
void BM_ModelBareDurableWrite(benchmark::State& State)
{
	FBenchmarkWorld& W = World(State);
	W.WriteFullFile();
	const FString Path = FConfigCacheIni::GetDestIniFilename(TEXT("NorvaSettings"));
	FString Bytes;
	if (!FFileHelper::LoadFileToString(Bytes, Path))
	{
		State.SkipWithError("the settings file could not be read");
		return;
	}
	NorvaBenchmark::RunBareDurableWrite(State, Path, Bytes);
	State.SetLabel(*(W.Label() + FString::Printf(TEXT(", %d KB"), Bytes.Len() / 1024)));
}
BENCHMARK(BM_ModelBareDurableWrite)->Arg(120)->Arg(1200)->Arg(12000)->Unit(benchmark::kMicrosecond);

/** SetValue of all 120 settings and one Apply, with the section written and the file flushed. */
void BM_ModelApplyAll(benchmark::State& State)
{
	FBenchmarkWorld& W = World(State);
	W.WriteFullFile();
	TStrongObjectPtr<UNorvaSettingsIniStorage> Storage(NewObject<UNorvaSettingsIniStorage>());
	FNorvaSettingsModel Model(W.Collection.Get(), &W.Provider, W.MakeConfig(Storage.Get()));
	Model.Load();
	bool bSecond = true;
	for (auto _ : State)
	{
		for (int32 Index = 0; Index < W.SettingCount; ++Index)
		{
			Model.SetValue(W.Settings[Index], FBenchmarkWorld::ValueFor(Index, bSecond));
		}
		benchmark::DoNotOptimize(Model.Apply({}, nullptr, true));
		bSecond = !bSecond;
	}
	State.SetLabel(*(TEXT("all of ") + W.Label() + TEXT(" changed, flush to file")));
}
BENCHMARK(BM_ModelApplyAll)->Arg(120)->Arg(1200)->Arg(12000)->Unit(benchmark::kMicrosecond);
} // namespace
