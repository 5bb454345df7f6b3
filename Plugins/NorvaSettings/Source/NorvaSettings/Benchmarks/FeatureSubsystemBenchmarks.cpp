// Per-frame cost of the framework's feature work for four local players:
// the field-of-view and shake-scale modifiers on each player's camera (each
// with one active shake), and the frame-time sampler's recording. The
// references are the engine's camera update without the framework's
// modifiers and the system's memory reading that the sampler throttles.

#include "Camera/CameraModifier_CameraShake.h"
#include "Camera/NorvaSettingsCameraModifiers.h"
#include "Camera/NorvaSettingsCameraSubsystem.h"
#include "Camera/PlayerCameraManager.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "EngineLoop.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformMemory.h"
#include "Misc/App.h"
#include "Performance/NorvaSettingsPerformanceSubsystem.h"
#include "TestSupport/ScopedTestProject.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int32 PlayerCount = 4;

/** An engine with four local players whose cameras carry the framework's modifiers and a shake each. */
class FFourPlayerGame
{
public:
	explicit FFourPlayerGame(bool bWithFeature)
	{
		if (bWithFeature)
		{
			NorvaSettings::RegisterCameraFeature();
		}
		Loop = MakeUnique<FEngineLoop>();
		Loop->Init();
		for (int32 Index = 1; Index < PlayerCount; ++Index)
		{
			FString Error;
			Loop->GetGameInstance()->CreateLocalPlayer(Index, Error, true);
		}
		for (ULocalPlayer* Player : Loop->GetGameInstance()->GetLocalPlayers())
		{
			if (UNorvaSettingsCameraSubsystem* Camera = UNorvaSettingsCameraSubsystem::Get(Player))
			{
				Camera->SetFieldOfView(105.0f, 90.0f, true, false);
				Camera->SetCameraShakeScale(0.5f);
			}
		}
		for (APlayerController* Controller : Loop->GetWorld()->GetPlayerControllers())
		{
			APlayerCameraManager* Manager = Controller->PlayerCameraManager;
			Cameras.Add(Manager);
			if (auto* Shakes = Cast<UCameraModifier_CameraShake>(Manager->FindCameraModifierByClass(UCameraModifier_CameraShake::StaticClass())))
			{
				Shakes->AddCameraShake(UDefaultCameraShakeBase::StaticClass(), 1.0f);
			}
		}
		// Let the modifiers find their subsystems once.
		Loop->RunFrames(2, 1.0 / 60.0);
	}
	~FFourPlayerGame()
	{
		Loop.Reset();
		NorvaSettings::UnregisterCameraFeature();
	}

	FScopedTestProject Project;
	TUniquePtr<FEngineLoop> Loop;
	TArray<APlayerCameraManager*> Cameras;
};

void BM_CameraModifiersFourPlayers(benchmark::State& State)
{
	FFourPlayerGame Game(true);
	TArray<TPair<UCameraModifier*, UCameraModifier*>> Modifiers;
	for (APlayerCameraManager* Camera : Game.Cameras)
	{
		Modifiers.Emplace(Camera->FindCameraModifierByClass(UNorvaSettingsShakeScaleModifier::StaticClass()),
			Camera->FindCameraModifierByClass(UNorvaSettingsFieldOfViewModifier::StaticClass()));
	}
	if (Modifiers.Num() != PlayerCount || !Modifiers[0].Key || !Modifiers[0].Value)
	{
		State.SkipWithError("the cameras lack the framework's modifiers");
		return;
	}
	for (auto _ : State)
	{
		for (const auto& [ShakeScale, FieldOfView] : Modifiers)
		{
			FMinimalViewInfo View;
			ShakeScale->ModifyCamera(1.0f / 60.0f, View);
			FieldOfView->ModifyCamera(1.0f / 60.0f, View);
			benchmark::DoNotOptimize(View.FOV);
		}
	}
	State.SetLabel("4 players, one frame");
}
BENCHMARK(BM_CameraModifiersFourPlayers);

/** Reference: the camera update of four players, with and without the framework's modifiers. */
void BM_CameraUpdateFourPlayers(benchmark::State& State)
{
	FFourPlayerGame Game(State.range(0) != 0);
	for (auto _ : State)
	{
		for (APlayerCameraManager* Camera : Game.Cameras)
		{
			Camera->UpdateCamera(1.0f / 60.0f);
			benchmark::DoNotOptimize(Camera->GetCameraCacheView().FOV);
		}
	}
	State.SetLabel(State.range(0) ? "with the framework's modifiers" : "engine only");
}
BENCHMARK(BM_CameraUpdateFourPlayers)->Arg(0)->Arg(1);

void BM_FrameTimeSamplerRecordFrame(benchmark::State& State)
{
	FNorvaSettingsFrameTimeSampler Sampler;
	FApp::SetDeltaTime(1.0 / 60.0);
	for (auto _ : State)
	{
		Sampler.RecordFrame();
	}
	benchmark::DoNotOptimize(Sampler.GetSamples().Num());
}
BENCHMARK(BM_FrameTimeSamplerRecordFrame);

/** The overlay of each of four players reads the statistics of the last half second every frame. */
void BM_FrameTimeSamplerStatisticsFourPlayers(benchmark::State& State)
{
	FNorvaSettingsFrameTimeSampler Sampler;
	FApp::SetDeltaTime(1.0 / 60.0);
	for (int32 Frame = 0; Frame < 200; ++Frame)
	{
		Sampler.RecordFrame();
	}
	for (auto _ : State)
	{
		for (int32 Player = 0; Player < PlayerCount; ++Player)
		{
			benchmark::DoNotOptimize(Sampler.GetStatistics(0.5f).FramesPerSecond);
		}
	}
}
BENCHMARK(BM_FrameTimeSamplerStatisticsFourPlayers);

/** Reference: one reading of the process's memory from the system, which the sampler does at most four times a second. */
void BM_SystemMemoryReading(benchmark::State& State)
{
	for (auto _ : State)
	{
		benchmark::DoNotOptimize(FPlatformMemory::GetStats().UsedPhysical);
	}
}
BENCHMARK(BM_SystemMemoryReading);
} // namespace
