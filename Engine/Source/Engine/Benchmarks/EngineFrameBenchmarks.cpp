// One engine frame with no work: the game running with its world, game
// instance and first local player, nothing spawned or changed. The whole
// framework has 2 µs of a frame.

#include "EngineLoop.h"
#include "HAL/PlatformProcess.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace
{
void BM_EngineFrameEmpty(benchmark::State& State)
{
	const std::filesystem::path Root =
		std::filesystem::temp_directory_path() / ("norva-frame-bench-" + std::to_string(FPlatformProcess::GetCurrentProcessId()));
	std::filesystem::create_directories(Root / "Config");
	FCommandLine::Set("");
	FConfigCacheIni::InitializeForTest(Root.string() + "/");
	{
		FEngineLoop Loop;
		if (!Loop.Init())
		{
			State.SkipWithError("the engine did not start");
		}
		for (auto _ : State)
		{
			Loop.Tick(1.0 / 60.0);
		}
		Loop.Exit();
	}
	FPaths::SetProjectDirForTest("");
	std::filesystem::remove_all(Root);
	State.SetLabel("60 frames a second, garbage collected on the engine's timer");
}
} // namespace

BENCHMARK(BM_EngineFrameEmpty)->Unit(benchmark::kMicrosecond);
