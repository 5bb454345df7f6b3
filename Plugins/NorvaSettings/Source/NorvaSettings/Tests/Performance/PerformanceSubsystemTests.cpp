// The performance subsystem and its frame-time sampler: recording only while
// captured, the buffer bounds at 60 fps and at very high rates, the windows
// of the statistics and of the recent frame times, optional GPU and latency
// figures, the throttled memory reading and the overlay level event.

#include "CoreGlobals.h"
#include "Support/EngineTestFixture.h"
#include "Features/IModularFeatures.h"
#include "HAL/PlatformMemory.h"
#include "HAL/PlatformTime.h"
#include "Misc/App.h"
#include "Performance/LatencyMarkerModule.h"
#include "Performance/PerformanceTestTypes.h"
#include "RHI.h"
#include "UObject/StrongObjectPtr.h"

namespace
{
// GetAvailable is constant, so the markers in a test differ just in their enabled flag and
// latency.
struct FLatencyMarkerForTest : ILatencyMarkerModule
{
	bool bEnabled = true;
	float Latency = 0.0f;
	void SetEnabled(bool bInEnabled) override { bEnabled = bInEnabled; }
	bool GetEnabled() override { return bEnabled; }
	bool GetAvailable() override { return true; }
	float GetTotalLatencyInMs() override { return Latency; }
};

class FFrameSamplerTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The amount grows with each read, 1001 for the first and 1002 for the second, so a
		// statistic reveals which read it came from.
		FPlatformMemory::SetStatsSource([this] {
			++MemoryReads;
			FPlatformMemoryStats Stats;
			Stats.UsedPhysical = 1000 + MemoryReads;
			return Stats;
		});
	}
	void TearDown() override
	{
		// The memory source captures this fixture and must not outlive it. The timing globals are
		// shared by the whole process, so they are put back too.
		FPlatformMemory::SetStatsSource(nullptr);
		GGPUFrameTime = 0;
		GGameThreadTime = 0;
		GRenderThreadTime = 0;
		FApp::SetDeltaTime(1.0 / 30.0);
	}

	/** Records frames of DeltaSeconds each, moving the test clock with them. */
	void Record(int32 Frames, double DeltaSeconds)
	{
		for (int32 Index = 0; Index < Frames; ++Index)
		{
			Clock.Advance(DeltaSeconds);
			FApp::SetDeltaTime(DeltaSeconds);
			Sampler.RecordFrame();
		}
	}

	FScopedTestClock Clock;
	FNorvaSettingsFrameTimeSampler Sampler;
	int32 MemoryReads = 0;
};
} // namespace

TEST_F(FFrameSamplerTest, BufferKeepsTwoSecondsAndCompactsInBatches)
{
	struct FCase
	{
		double DeltaSeconds;
		int32 Frames;
		/** Frames after which the buffer is full. */
		int32 Settled;
		int32 Least;
		int32 Most;
	};
	// At 60 fps two seconds are 120 frames, and up to 63 surplus frames gather before a
	// compaction, which gives 183. Half-second frames need 4 and reach 67 in the same way. At 5000
	// fps two seconds would be 10000 frames, so the cap of 2000 samples decides instead.
	for (const FCase& Case : {FCase{1.0 / 60.0, 600, 120, 120, 183}, FCase{1.0 / 5000.0, 6000, 2000, 2000, 2000},
			 FCase{0.5, 100, 4, 4, 67}})
	{
		SCOPED_TRACE(Case.DeltaSeconds);
		// A new sampler per case keeps frames of the previous rate out of the counts. The test
		// clock stands still here, so the bounds follow from the frame times alone.
		FNorvaSettingsFrameTimeSampler Fresh;
		int32 Least = INT32_MAX;
		int32 Most = 0;
		for (int32 Frame = 0; Frame < Case.Frames; ++Frame)
		{
			FApp::SetDeltaTime(Case.DeltaSeconds);
			Fresh.RecordFrame();
			// Frame + 1 is the number of frames recorded so far; the smaller counts while the
			// buffer fills are left out of Least.
			if (Frame + 1 >= Case.Settled)
			{
				Least = FMath::Min(Least, Fresh.GetSamples().Num());
				Most = FMath::Max(Most, Fresh.GetSamples().Num());
			}
		}
		EXPECT_GE(Least, Case.Least);
		EXPECT_LE(Most, Case.Most);
		// A sampler that trimmed on every frame would stay at 120 for the first case and pass the
		// upper bound, but fail here.
		EXPECT_EQ(Most, Case.Most) << "compacts only in batches";
	}
}

TEST_F(FFrameSamplerTest, StatisticsCoverTheWindowWithAtLeastOneFrame)
{
	GGameThreadTime = 50000; // 5 ms
	// At the same rate as above, 30000 cycles are 3 ms.
	GRenderThreadTime = 30000;
	Record(10, 0.010);
	Record(1, 0.040);

	// The window of 1 ms is shorter than the last frame, yet that frame still counts: 40 ms, or 25
	// frames per second.
	const FNorvaSettingsFrameStatistics Short = Sampler.GetStatistics(0.001f);
	EXPECT_EQ(Short.FrameCount, 1);
	EXPECT_NEAR(Short.AverageFrameMs, 40.0f, 1e-3);
	EXPECT_NEAR(Short.FramesPerSecond, 25.0f, 1e-3);

	const FNorvaSettingsFrameStatistics Window = Sampler.GetStatistics(0.06f);
	EXPECT_EQ(Window.FrameCount, 3) << "40 ms, then two frames of 10 ms reach 60 ms";
	// (40 + 10 + 10) / 3 = 20 ms. The average runs over the frames taken, not over the window
	// asked for.
	EXPECT_NEAR(Window.AverageFrameMs, 20.0f, 1e-3);
	EXPECT_NEAR(Window.AverageGameThreadMs, 5.0f, 1e-4);
	EXPECT_NEAR(Window.AverageRenderThreadMs, 3.0f, 1e-4);
	EXPECT_FALSE(Window.AverageGpuMs.IsSet());
	EXPECT_FALSE(Window.AverageLatencyMs.IsSet());

	// With nothing recorded the count is 0, so the minimum of one frame holds just for a sampler
	// that has samples.
	EXPECT_EQ(FNorvaSettingsFrameTimeSampler().GetStatistics(1.0f).FrameCount, 0);
}

TEST_F(FFrameSamplerTest, GpuAndLatencyAveragesNeedEveryFrameOfTheWindow)
{
	FLatencyMarkerForTest Disabled;
	Disabled.bEnabled = false;
	// A latency of 99 would visibly shift the average if the disabled marker were read.
	Disabled.Latency = 99.0f;
	FLatencyMarkerForTest Silent;
	FLatencyMarkerForTest Measuring;
	Measuring.Latency = 12.0f;
	for (FLatencyMarkerForTest* Marker : {&Disabled, &Silent, &Measuring})
	{
		IModularFeatures::Get().RegisterModularFeature(ILatencyMarkerModule::GetModularFeatureName(), Marker);
	}

	// The first frame gets no GPU time, the next two get 80000 cycles, or 8 ms. A window of 20 ms
	// covers the last two and has an average; one of 30 ms reaches the first and has none.
	GGPUFrameTime = 0;
	Record(1, 0.010);
	GGPUFrameTime = 80000;
	Record(2, 0.010);
	// The registry holds pointers to these locals, so they are removed before any ASSERT can leave
	// the test early.
	for (FLatencyMarkerForTest* Marker : {&Disabled, &Silent, &Measuring})
	{
		IModularFeatures::Get().UnregisterModularFeature(ILatencyMarkerModule::GetModularFeatureName(), Marker);
	}

	const FNorvaSettingsFrameStatistics Two = Sampler.GetStatistics(0.02f);
	ASSERT_TRUE(Two.AverageGpuMs.IsSet());
	EXPECT_NEAR(*Two.AverageGpuMs, 8.0f, 1e-4);
	ASSERT_TRUE(Two.AverageLatencyMs.IsSet());
	EXPECT_FLOAT_EQ(*Two.AverageLatencyMs, 12.0f) << "the disabled marker is skipped, the silent one gives nothing";
	EXPECT_FALSE(Sampler.GetStatistics(0.03f).AverageGpuMs.IsSet()) << "the oldest frame has no GPU time";
}

TEST_F(FFrameSamplerTest, MemoryIsReadAtMostFourTimesASecond)
{
	Record(60, 1.0 / 60.0);
	// One second of frames holds four quarter-second intervals; a fifth read is allowed for the
	// one at the start.
	EXPECT_GE(MemoryReads, 4);
	EXPECT_LE(MemoryReads, 5);
	// Matches the newest read, so the statistics carry the latest amount and not the first.
	EXPECT_EQ(Sampler.GetStatistics(0.1f).UsedPhysicalMemory, uint64(1000 + MemoryReads));
}

TEST_F(FFrameSamplerTest, RecentFrameTimesCoverTheLastSecondsOldestFirst)
{
	Record(1, 0.030);
	Record(1, 0.010);
	Record(1, 0.020);
	// The old entry shows that the call replaces the contents of the array. For 25 ms the last
	// frame of 20 ms is not enough, so the 10 ms one before it is taken too.
	TArray<float> Times{7.0f};
	Sampler.GetRecentFrameTimes(0.025f, Times);
	ASSERT_EQ(Times.Num(), 2);
	EXPECT_NEAR(Times[0], 10.0f, 1e-4);
	EXPECT_NEAR(Times[1], 20.0f, 1e-4);
	// Zero seconds give no frames here, unlike GetStatistics, which takes at least one.
	Sampler.GetRecentFrameTimes(0.0f, Times);
	EXPECT_TRUE(Times.IsEmpty());
	Sampler.GetRecentFrameTimes(10.0f, Times);
	EXPECT_EQ(Times.Num(), 3);
}

class FPerformanceSubsystemTest : public FEngineTestFixture
{
};

TEST_F(FPerformanceSubsystemTest, OverlayLevelChangesAreAnnouncedOnceAndListenersGoAtShutdown)
{
	StartEngine();
	UNorvaSettingsPerformanceSubsystem* Subsystem = UNorvaSettingsPerformanceSubsystem::Get(GameInstance());
	ASSERT_NE(Subsystem, nullptr);
	EXPECT_EQ(UNorvaSettingsPerformanceSubsystem::Get(nullptr), nullptr);
	// A dynamic delegate refers to its listener weakly, so the strong pointer is what keeps it
	// from being collected.
	TStrongObjectPtr<UOverlayLevelListenerForTest> Listener(NewObject<UOverlayLevelListenerForTest>());
	Subsystem->OnOverlayLevelChanged.AddDynamic(Listener.Get(), &UOverlayLevelListenerForTest::HandleLevel);

	// Off is already the level at the start, so this call must not reach the listener; neither
	// must the repeated Detailed.
	Subsystem->SetOverlayLevel(ENorvaSettingsOverlayLevel::Off);
	Subsystem->SetOverlayLevel(ENorvaSettingsOverlayLevel::Detailed);
	Subsystem->SetOverlayLevel(ENorvaSettingsOverlayLevel::Detailed);
	EXPECT_EQ(Listener->Levels, TArray<ENorvaSettingsOverlayLevel>{ENorvaSettingsOverlayLevel::Detailed});
	EXPECT_EQ(Subsystem->GetOverlayLevel(), ENorvaSettingsOverlayLevel::Detailed);

	// Keeps the subsystem object alive past shutdown, so that its delegate can still be inspected.
	TStrongObjectPtr<UNorvaSettingsPerformanceSubsystem> Kept(Subsystem);
	StopEngine();
	EXPECT_FALSE(Kept->OnOverlayLevelChanged.IsBound());
}

TEST_F(FPerformanceSubsystemTest, RecordsOnlyWhileCapturedAndTheLastUserDropsTheSamples)
{
	StartEngine();
	FNorvaSettingsFrameTimeSampler& Engine = UNorvaSettingsPerformanceSubsystem::Get(GameInstance())->GetSampler();
	Loop->RunFrames(3, 1.0 / 60.0);
	EXPECT_TRUE(Engine.GetSamples().IsEmpty());

	// Two calls stand for two users; recording goes on until both have ended their capture.
	Engine.BeginCapture();
	Engine.BeginCapture();
	Loop->RunFrames(3, 1.0 / 60.0);
	ASSERT_EQ(Engine.GetSamples().Num(), 3);
	EXPECT_FLOAT_EQ(Engine.GetSamples().Last().FrameTime, 1.0f / 60.0f);
	EXPECT_GE(Engine.GetSamples().Last().GameThreadMs, 0.0f);

	Engine.EndCapture();
	Loop->RunFrames(1, 1.0 / 60.0);
	EXPECT_EQ(Engine.GetSamples().Num(), 4) << "one user is left";
	Engine.EndCapture();
	EXPECT_TRUE(Engine.GetSamples().IsEmpty());
	EXPECT_FALSE(Engine.IsRecording());
	// A surplus EndCapture must leave the count at 0. Below zero, the next BeginCapture would not
	// start recording.
	Engine.EndCapture();
	EXPECT_EQ(Engine.GetUseCount(), 0);
	Loop->RunFrames(2, 1.0 / 60.0);
	EXPECT_TRUE(Engine.GetSamples().IsEmpty());
}

