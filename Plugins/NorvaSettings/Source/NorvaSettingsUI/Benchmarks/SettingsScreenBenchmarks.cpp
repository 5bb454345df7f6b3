// The settings screen on the built-in collection at 1920 x 1080: opening it
// (categories, the Display list with its rows, layout and the first frame)
// and one value change with the refresh it starts (the rows, the badge of
// the changed setting's category, the description and the counter; a full
// refresh only when a setting appears or goes) followed by a frame. Screens close between
// openings outside the timing. BM_OpenSettingsScreenLongCategory opens the built-in
// collection whose first category has that many toggles more: the cost of a row is
// the difference between two sizes over the rows added.

#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "EngineLoop.h"
#include "GameplayTagsManager.h"
#include "Library/NorvaSettingsDefaultLibrary.h"
#include "Module/NorvaSettingsProjectSettings.h"
#include "UObject/Internal/SoftObject.h"
#include "UObject/StrongObjectPtr.h"
#include "Framework/Application/SlateApplication.h"
#include "GameWindowFacts.h"
#include "HAL/PlatformTime.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Modules/ModuleManager.h"
#include "NorvaSettingsUISubsystem.h"
#include "Rows/NorvaSettingsRow.h"
#include "Screen/NorvaSettingsScreen.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "TestSupport/EngineTestState.h"
#include "TestSupport/ScopedTestProject.h"

#include <benchmark/benchmark.h>

namespace
{
class FScreenWorld
{
public:
	/** The project's own collection when one is given, else the built-in one. */
	explicit FScreenWorld(UNorvaSettingsCollection* Collection = nullptr)
	{
		EngineTestState::Reset();
		Project = MakeUnique<FScopedTestProject>();
		SavedCollection = GetDefault<UNorvaSettingsProjectSettings>()->Collection;
		if (Collection)
		{
			const FString Name = FString::Printf(TEXT("Collection%d"), ++Serial);
			PackagePath = "/Game/ScreenBenchmarks/" + Name;
			FAssetStore::Get().Register(*PackagePath, Collection);
			GetMutableDefault<UNorvaSettingsProjectSettings>()->Collection =
				TSoftObjectPtr<UNorvaSettingsCollection>(FSoftObjectPath(PackagePath + "." + Name));
		}
		Clock = MakeUnique<FScopedTestClock>();
		FGameWindowFacts::Set(FVector2D(0.0, 0.0), FVector2D(1920.0, 1080.0));
		FSlateApplication::Create();
		FModuleManager::Get().LoadModule("NorvaSettingsUI");
		Loop.Init();
		Loop.RunFrames(1, 1.0 / 60.0);
		UI = UNorvaSettingsUISubsystem::Get(Loop.GetGameInstance()->GetFirstGamePlayer());
	}
	~FScreenWorld()
	{
		Loop.Exit();
		FModuleManager::Get().UnloadModule("NorvaSettingsUI");
		FSlateApplication::Shutdown();
		GetMutableDefault<UNorvaSettingsProjectSettings>()->Collection = SavedCollection;
		if (!PackagePath.IsEmpty())
		{
			FAssetStore::Get().Unregister(*PackagePath);
		}
		Clock.Reset();
		Project.Reset();
		EngineTestState::Reset();
	}
	void Frame() { Loop.RunFrames(1, 1.0 / 60.0); }

	static inline int32 Serial = 0;
	FString PackagePath;
	TSoftObjectPtr<UNorvaSettingsCollection> SavedCollection;

	TUniquePtr<FScopedTestProject> Project;
	TUniquePtr<FScopedTestClock> Clock;
	FEngineLoop Loop;
	UNorvaSettingsUISubsystem* UI = nullptr;
};

/** Opening the screen and its first frame; closing it again is not counted. */
void MeasureOpening(benchmark::State& State, FScreenWorld& World)
{
	if (!World.UI)
	{
		State.SkipWithError("no settings UI for the first player");
		return;
	}
	int64 Rows = 0;
	for (auto _ : State)
	{
		UNorvaSettingsScreen* Screen = World.UI->OpenSettings();
		World.Frame();
		State.PauseTiming();
		Rows = Screen ? Screen->GetSettingsRows().Num() : 0;
		World.UI->CloseSettings();
		World.Frame();
		World.Frame();
		State.ResumeTiming();
	}
	State.counters["rows"] = double(Rows);
}

void BM_OpenSettingsScreen(benchmark::State& State)
{
	FScreenWorld World;
	MeasureOpening(State, World);
}

/** The built-in collection, its first category longer by Extra toggles. */
UNorvaSettingsCollection* BuildLongCollection(int32 Extra)
{
	UNorvaSettingsCollection* Collection = FNorvaSettingsDefaultLibrary::BuildCollection();
	for (int32 Index = 0; Index < Extra; ++Index)
	{
		UNorvaSettingToggle* Toggle = NewObject<UNorvaSettingToggle>(Collection);
		Toggle->Tag = UGameplayTagsManager::Get().AddNativeGameplayTag(FName(FString::Printf(TEXT("Bench.Screen.Toggle%d"), Index)));
		Toggle->DisplayName = FText::FromString(FString::Printf(TEXT("Extra toggle %d"), Index));
		Collection->Categories[0].Settings.Add(Toggle);
	}
	return Collection;
}

void BM_OpenSettingsScreenLongCategory(benchmark::State& State)
{
	TStrongObjectPtr<UNorvaSettingsCollection> Collection(BuildLongCollection(int32(State.range(0))));
	FScreenWorld World(Collection.Get());
	MeasureOpening(State, World);
}

void BM_ValueChangeWithRefresh(benchmark::State& State)
{
	FScreenWorld World;
	UNorvaSettingsScreen* Screen = World.UI ? World.UI->OpenSettings() : nullptr;
	UNorvaSettingsSubsystem* Settings = World.UI ? UNorvaSettingsSubsystem::Get(World.UI->GetLocalPlayer()) : nullptr;
	FNorvaSettingsPlayerView* View = Settings ? Settings->GetPlayerView() : nullptr;
	if (!Screen || !View)
	{
		State.SkipWithError("the settings screen could not be opened");
		return;
	}
	World.Frame();
	// A toggle of the listed category, so its row is among the refreshed ones.
	const UNorvaSetting* Toggle = nullptr;
	for (const UNorvaSettingsRow* Row : Screen->GetSettingsRows())
	{
		const UNorvaSettingsSettingRow* SettingRow = Cast<UNorvaSettingsSettingRow>(Row);
		const UNorvaSetting* Setting = SettingRow ? SettingRow->GetShownSetting() : nullptr;
		if (Setting && Setting->IsA<UNorvaSettingToggle>() && View->IsSettingEnabled(Setting))
		{
			Toggle = Setting;
			break;
		}
	}
	if (!Toggle)
	{
		State.SkipWithError("the first category lists no toggle");
		return;
	}
	bool bOn = false;
	const int32 RefreshesBefore = Screen->GetRefreshCount();
	const int32 FullBefore = Screen->GetFullRefreshCount();
	int64 Changes = 0;
	for (auto _ : State)
	{
		bOn = !bOn;
		View->SetValue(Toggle, bOn ? "true" : "false");
		World.Frame();
		++Changes;
	}
	State.counters["refreshes_per_change"] = double(Screen->GetRefreshCount() - RefreshesBefore) / double(FMath::Max<int64>(Changes, 1));
	State.counters["full_refreshes_per_change"] = double(Screen->GetFullRefreshCount() - FullBefore) / double(FMath::Max<int64>(Changes, 1));
}
} // namespace

BENCHMARK(BM_OpenSettingsScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSettingsScreenLongCategory)->Arg(100)->Arg(900)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValueChangeWithRefresh)->Unit(benchmark::kMillisecond);
