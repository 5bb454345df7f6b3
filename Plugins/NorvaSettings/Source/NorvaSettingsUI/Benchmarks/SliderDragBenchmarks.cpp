// A 100-step drag on the slider row of an Immediate setting (Master Volume
// of the built-in collection) with the real settings file: each pointer move
// commits its value, which applies at once, and NorvaSettings.ini is written
// by the model's flush rules (once the moves pause for 0.25 s, at the latest
// 1 s after the first unwritten change). Moves come one per 60 Hz frame.
// The reference is the same drag writing the file on every move, as the
// file would be written if each change flushed it. Counters: writes of the
// file per drag.

#include "SliderDragBenchmarkTypes.h"

#include "Containers/Ticker.h"
#include "Definitions/NorvaSettingsTags.h"
#include "Engine/GameInstance.h"
#include "EngineLoop.h"
#include "Framework/Application/SlateApplication.h"
#include "GameWindowFacts.h"
#include "HAL/PlatformTime.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Modules/ModuleManager.h"
#include "Module/NorvaSettingsProjectSettings.h"
#include "Rows/NorvaSettingsKindRows.h"
#include "Subsystems/NorvaSettingsSharedSubsystem.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "TestSupport/EngineTestState.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/StrongObjectPtr.h"
#include "Widgets/NorvaSettingsCoreUISlider.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int32 DragSteps = 100;
constexpr double FrameSeconds = 1.0 / 60.0;

/** The settings screens' engine with a slider row for Master Volume, writing the settings file through the counting storage. */
class FDragWorld
{
public:
	FDragWorld()
	{
		EngineTestState::Reset();
		Project = MakeUnique<FScopedTestProject>();
		Clock = MakeUnique<FScopedTestClock>();
		UNorvaSettingsProjectSettings* Settings = GetMutableDefault<UNorvaSettingsProjectSettings>();
		PreviousStorage = Settings->StorageClass;
		Settings->StorageClass = UCountingIniStorage::StaticClass();
		FGameWindowFacts::Set(FVector2D(0.0, 0.0), FVector2D(1920.0, 1080.0));
		FSlateApplication::Create();
		FModuleManager::Get().LoadModule("NorvaSettingsUI");
		Loop.Init();
		PlayerSettings = UNorvaSettingsSubsystem::Get(Loop.GetGameInstance()->GetFirstGamePlayer());
		Storage = PlayerSettings ? PlayerSettings->GetSharedSubsystem()->GetStorage() : nullptr;
		if (PlayerSettings && PlayerSettings->GetPlayerView())
		{
			Row.Reset(CreateWidget<UNorvaSettingsSliderRow>(Loop.GetGameInstance(), UNorvaSettingsSliderRow::StaticClass()));
			Row->SetShownSetting(PlayerSettings->GetPlayerView()->FindSetting(NorvaSettingsTags::Audio_Master));
			FNorvaSettingsRowContext Context;
			Context.PlayerSettings = PlayerSettings;
			Row->InitRow(Context);
		}
	}
	~FDragWorld()
	{
		Row.Reset();
		Loop.Exit();
		FModuleManager::Get().UnloadModule("NorvaSettingsUI");
		FSlateApplication::Shutdown();
		GetMutableDefault<UNorvaSettingsProjectSettings>()->StorageClass = PreviousStorage;
		Clock.Reset();
		Project.Reset();
		EngineTestState::Reset();
	}
	bool IsReady() const { return Row && Row->GetShownSetting() && Storage; }

	/** One frame of time for the model's flush ticker. */
	void Frame(double Seconds = FrameSeconds)
	{
		Clock->Advance(Seconds);
		FTSTicker::GetCoreTicker().Tick(float(Seconds));
	}

	/** The pointer drags across the track in DragSteps moves, one per frame, then rests until the model wrote the file. */
	void Drag(bool bFlushEveryMove, int32 Pass)
	{
		for (int32 Step = 1; Step <= DragSteps; ++Step)
		{
			// Alternate the direction per pass, so every move changes the value.
			const float Fraction = float(Step) / DragSteps;
			Row->Slider->OnPointerDragged.Broadcast(Pass % 2 == 0 ? Fraction : 1.f - Fraction);
			if (bFlushEveryMove)
			{
				Storage->Flush();
			}
			Frame();
		}
		Frame(0.3);
	}

	TUniquePtr<FScopedTestProject> Project;
	TUniquePtr<FScopedTestClock> Clock;
	TSubclassOf<UNorvaSettingsStorage> PreviousStorage;
	FEngineLoop Loop;
	UNorvaSettingsSubsystem* PlayerSettings = nullptr;
	UNorvaSettingsStorage* Storage = nullptr;
	TStrongObjectPtr<UNorvaSettingsSliderRow> Row;
};

void RunDrag(benchmark::State& State, bool bFlushEveryMove)
{
	FDragWorld World;
	if (!World.IsReady())
	{
		State.SkipWithError("the slider row for Master Volume could not be made");
		return;
	}
	int32 Pass = 0;
	const int64 FlushesBefore = UCountingIniStorage::Flushes;
	for (auto _ : State)
	{
		World.Drag(bFlushEveryMove, Pass++);
	}
	State.counters["writes_per_drag"] = benchmark::Counter(double(UCountingIniStorage::Flushes - FlushesBefore) / double(Pass));
	State.counters["moves_per_drag"] = DragSteps;
}

void BM_SliderRowDrag100Steps(benchmark::State& State) { RunDrag(State, false); }
void BM_SliderRowDrag100StepsWritingEveryMove(benchmark::State& State) { RunDrag(State, true); }
} // namespace

BENCHMARK(BM_SliderRowDrag100Steps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SliderRowDrag100StepsWritingEveryMove)->Unit(benchmark::kMillisecond);
