// The settings file beside its references, on the same bytes in the same
// program, at 120, 1,200 and 12,000 settings in one section:
// - load: a fresh storage object reading the shared section, against GLib's
//   GKeyFile loading the same file and reading every value of the section;
// - one change: one value changed, the section handed over and flushed,
//   against GKeyFile setting the value and saving durably, and against the
//   bare durable write of the bytes the flush writes (a temporary file,
//   fsync, rename, fsync of the folder; GLib's durable save makes the same
//   sequence).
// - the first change after a load, by a storage object that has only read the
//   file, against the bare durable write after the same load.
// Compare BM_SettingsFileLoad/N with BM_GKeyFileLoad/N,
// BM_SettingsFileChangeOne/N with BM_BareDurableWrite/N and
// BM_GKeyFileChangeOne/N, and BM_SettingsFileFirstSave/N with
// BM_BareDurableWriteAfterLoad/N (and BM_BareDurableWrite/N).

#include "BareDurableWrite.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformMisc.h"
#include "HAL/PlatformProcess.h"
#include "Misc/CommandLine.h"
#include "Misc/FileHelper.h"
#include "Storage/NorvaSettingsStorage.h"
#include "UObject/StrongObjectPtr.h"

#include <benchmark/benchmark.h>
#include <glib.h>

namespace
{
/** A folder of its own with one settings file per size, made by the storage itself. */
class FSettingsFiles
{
public:
	FSettingsFiles()
	{
		FString Temp = FPlatformMisc::GetEnvironmentVariable(TEXT("TMPDIR"));
		if (Temp.IsEmpty())
		{
			Temp = TEXT("/tmp");
		}
		Root = FPaths::Combine(Temp, FString::Printf(TEXT("norva-file-bench-%u"), FPlatformProcess::GetCurrentProcessId()));
		IFileManager::Get().DeleteDirectory(Root, false, true);
		IFileManager::Get().MakeDirectory(Root, true);
	}
	~FSettingsFiles() { IFileManager::Get().DeleteDirectory(Root, false, true); }

	static FName KeyOf(int32 Index) { return FName(FString::Printf(TEXT("Norva.Settings.Bench.Setting%d"), Index)); }
	static FString ValueOf(int32 Index, bool bSecond)
	{
		switch (Index % 3)
		{
		case 0: return bSecond ? "False" : "True";
		case 1: return bSecond ? "0.25" : "0.75";
		default: return bSecond ? "Medium" : "High";
		}
	}
	static TMap<FName, FString> SectionOf(int32 Count)
	{
		TMap<FName, FString> Section;
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Section.Add(KeyOf(Index), ValueOf(Index, false));
		}
		return Section;
	}

	/** The file for Count settings, written afresh; the storage's paths point at it while a benchmark runs. */
	FString Prepare(int32 Count)
	{
		const FString Path = FPaths::Combine(Root, FString::Printf(TEXT("NorvaSettings%d.ini"), Count));
		FCommandLine::Set(*(TEXT("-NorvaSettingsINI=") + Path));
		IFileManager::Get().Delete(Path);
		TStrongObjectPtr<UNorvaSettingsIniStorage> Storage(NewObject<UNorvaSettingsIniStorage>());
		Storage->WriteSection(FNorvaSettingsStorageKey(), SectionOf(Count));
		Storage->Flush();
		return Path;
	}

	FString Root;
};

FSettingsFiles& Files()
{
	static FSettingsFiles Instance;
	return Instance;
}

/** Objects made per iteration are collected now and then, outside the timing. */
void CollectNowAndThen(benchmark::State& State, int64& Made)
{
	if (++Made % 64 == 0)
	{
		State.PauseTiming();
		CollectGarbage();
		State.ResumeTiming();
	}
}

/**
 * Outside the timing, what comes before a first save: a fresh storage object
 * reads the file into the caller's copy.
 */
TStrongObjectPtr<UNorvaSettingsIniStorage> LoadUntimed(benchmark::State& State, TMap<FName, FString>& Section)
{
	State.PauseTiming();
	TStrongObjectPtr<UNorvaSettingsIniStorage> Storage(NewObject<UNorvaSettingsIniStorage>());
	Storage->ReadSection(FNorvaSettingsStorageKey(), Section);
	State.ResumeTiming();
	return Storage;
}

/**
 * Each iteration: a fresh storage object reads the file outside the timing,
 * then Timed runs; the object goes outside the timing too. The caller's copy
 * outlives the iteration, so that freeing it (and the heap handing the memory
 * back) is not counted.
 */
template <typename FTimed>
void RunAfterLoad(benchmark::State& State, FTimed&& Timed)
{
	int64 Made = 0;
	TMap<FName, FString> Section;
	for (auto _ : State)
	{
		TStrongObjectPtr<UNorvaSettingsIniStorage> Storage = LoadUntimed(State, Section);
		Timed(*Storage, Section);
		State.PauseTiming();
		Storage.Reset();
		State.ResumeTiming();
		CollectNowAndThen(State, Made);
	}
}

void Label(benchmark::State& State, const FString& Path)
{
	State.SetLabel(*FString::Printf(TEXT("%d settings, %d KB"), int32(State.range(0)), int32(IFileManager::Get().FileSize(Path) / 1024)));
}

void BM_SettingsFileLoad(benchmark::State& State)
{
	const FString Path = Files().Prepare(int32(State.range(0)));
	int64 Made = 0;
	for (auto _ : State)
	{
		TStrongObjectPtr<UNorvaSettingsIniStorage> Storage(NewObject<UNorvaSettingsIniStorage>());
		TMap<FName, FString> Values;
		benchmark::DoNotOptimize(Storage->ReadSection(FNorvaSettingsStorageKey(), Values));
		benchmark::DoNotOptimize(Values.Num());
		Storage.Reset();
		CollectNowAndThen(State, Made);
	}
	Label(State, Path);
	FCommandLine::Set("");
}

void BM_GKeyFileLoad(benchmark::State& State)
{
	const FString Path = Files().Prepare(int32(State.range(0)));
	for (auto _ : State)
	{
		GKeyFile* File = g_key_file_new();
		if (!g_key_file_load_from_file(File, *Path, G_KEY_FILE_NONE, nullptr))
		{
			State.SkipWithError("GKeyFile could not load the file");
		}
		gsize Count = 0;
		gchar** Keys = g_key_file_get_keys(File, "NorvaSettings.Shared", &Count, nullptr);
		for (gsize I = 0; I < Count; ++I)
		{
			gchar* Value = g_key_file_get_value(File, "NorvaSettings.Shared", Keys[I], nullptr);
			benchmark::DoNotOptimize(Value);
			g_free(Value);
		}
		g_strfreev(Keys);
		g_key_file_free(File);
	}
	Label(State, Path);
	FCommandLine::Set("");
}

/** Which setting changes: one in the middle of the section. */
int32 ChangedIndex(benchmark::State& State) { return int32(State.range(0) / 2 + 1); }

void BM_SettingsFileChangeOne(benchmark::State& State)
{
	const int32 Count = int32(State.range(0));
	const FString Path = Files().Prepare(Count);
	TStrongObjectPtr<UNorvaSettingsIniStorage> Storage(NewObject<UNorvaSettingsIniStorage>());
	TMap<FName, FString> Section;
	Storage->ReadSection(FNorvaSettingsStorageKey(), Section);
	const FName Key = FSettingsFiles::KeyOf(ChangedIndex(State));
	bool bSecond = true;
	for (auto _ : State)
	{
		Section.Add(Key, FSettingsFiles::ValueOf(ChangedIndex(State), bSecond));
		Storage->WriteSection(FNorvaSettingsStorageKey(), Section);
		Storage->Flush();
		bSecond = !bSecond;
	}
	Label(State, Path);
	FCommandLine::Set("");
}

// The first change after a load: a fresh storage object has read the file
// (outside the timing) and has never written it, so nothing of its own
// writing is known yet.
void BM_SettingsFileFirstSave(benchmark::State& State)
{
	const int32 Count = int32(State.range(0));
	const FString Path = Files().Prepare(Count);
	const FName Key = FSettingsFiles::KeyOf(ChangedIndex(State));
	bool bSecond = true;
	RunAfterLoad(State, [&](UNorvaSettingsIniStorage& Storage, TMap<FName, FString>& Section) {
		Section.Add(Key, FSettingsFiles::ValueOf(ChangedIndex(State), bSecond));
		Storage.WriteSection(FNorvaSettingsStorageKey(), Section);
		Storage.Flush();
		bSecond = !bSecond;
	});
	Label(State, Path);
	FCommandLine::Set("");
}

void BM_BareDurableWrite(benchmark::State& State)
{
	const FString Path = Files().Prepare(int32(State.range(0)));
	FString Bytes;
	FFileHelper::LoadFileToString(Bytes, Path);
	NorvaBenchmark::RunBareDurableWrite(State, Path, Bytes);
	Label(State, Path);
	FCommandLine::Set("");
}

// The bare durable write in the first save's conditions: after the same load
// outside the timing. The load leaves the processor's caches full of its own
// data, and the same system calls cost more then than back to back.
void BM_BareDurableWriteAfterLoad(benchmark::State& State)
{
	const FString Path = Files().Prepare(int32(State.range(0)));
	FString Bytes;
	FFileHelper::LoadFileToString(Bytes, Path);
	const FString Temp = Path + ".bare";
	const FString Folder = FPaths::GetPath(Path);
	RunAfterLoad(State, [&](UNorvaSettingsIniStorage&, TMap<FName, FString>&) {
		if (!NorvaBenchmark::WriteDurably(Path, Temp, Folder, Bytes))
		{
			State.SkipWithError("the bare write failed");
		}
	});
	Label(State, Path);
	FCommandLine::Set("");
}

void BM_GKeyFileChangeOne(benchmark::State& State)
{
	const FString Path = Files().Prepare(int32(State.range(0)));
	GKeyFile* File = g_key_file_new();
	g_key_file_load_from_file(File, *Path, G_KEY_FILE_KEEP_COMMENTS, nullptr);
	const FString Key = FSettingsFiles::KeyOf(ChangedIndex(State)).ToString();
	bool bSecond = true;
	for (auto _ : State)
	{
		g_key_file_set_value(File, "NorvaSettings.Shared", *Key, *FSettingsFiles::ValueOf(ChangedIndex(State), bSecond));
		gsize Length = 0;
		gchar* Data = g_key_file_to_data(File, &Length, nullptr);
		if (!g_file_set_contents_full(*Path, Data, gssize(Length),
				GFileSetContentsFlags(G_FILE_SET_CONTENTS_CONSISTENT | G_FILE_SET_CONTENTS_DURABLE), 0644, nullptr))
		{
			State.SkipWithError("GKeyFile could not save the file");
		}
		g_free(Data);
		bSecond = !bSecond;
	}
	g_key_file_free(File);
	Label(State, Path);
	FCommandLine::Set("");
}
} // namespace

BENCHMARK(BM_SettingsFileLoad)->Arg(120)->Arg(1200)->Arg(12000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GKeyFileLoad)->Arg(120)->Arg(1200)->Arg(12000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SettingsFileChangeOne)->Arg(120)->Arg(1200)->Arg(12000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SettingsFileFirstSave)->Arg(120)->Arg(1200)->Arg(12000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareDurableWrite)->Arg(120)->Arg(1200)->Arg(12000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareDurableWriteAfterLoad)->Arg(120)->Arg(1200)->Arg(12000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GKeyFileChangeOne)->Arg(120)->Arg(1200)->Arg(12000)->Unit(benchmark::kMicrosecond);
