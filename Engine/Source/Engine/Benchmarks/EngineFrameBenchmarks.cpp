// One engine frame with no work: the game running with its world, game
// instance and first local player, nothing spawned or changed. The whole
// framework has 2 µs of a frame.

#include "EngineLoop.h"
#include "TestSupport/ScopedTestProject.h"

#include <benchmark/benchmark.h>

namespace
{
void BM_EngineFrameEmpty(benchmark::State& State)
{
	FScopedTestProject Project;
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
	State.SetLabel("60 frames a second, garbage collected on the engine's timer");
}
} // namespace

BENCHMARK(BM_EngineFrameEmpty)->Unit(benchmark::kMicrosecond);
