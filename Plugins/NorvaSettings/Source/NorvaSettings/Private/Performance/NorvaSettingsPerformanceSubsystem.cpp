/*
 * Records timing, latency and memory for each frame while somebody is capturing, and averages the
 * newest part of that record on request. BeginCapture and EndCapture count users and have to be
 * paired: the first user hooks the end of the frame, the last one unhooks it and discards the
 * samples. RecordFrame appends a sample and Trim bounds the list, which runs from oldest to
 * newest. The subsystem is separate from this and keeps the overlay level, telling listeners when
 * it changes.
 */
#include "Performance/NorvaSettingsPerformanceSubsystem.h"

#include "CoreGlobals.h"
#include "Engine/GameInstance.h"
#include "Features/IModularFeatures.h"
#include "HAL/PlatformMemory.h"
#include "HAL/PlatformTime.h"
#include "Misc/App.h"
#include "Misc/CoreDelegates.h"
#include "Subsystems/NorvaSettingsSubsystemRules.h"
#include "Performance/LatencyMarkerModule.h"
#include "RHI.h"


namespace
{
constexpr double WindowSeconds = 2.0;
constexpr int32 MaxSamples = 2000;
constexpr int32 MinDropBatch = 64;
constexpr double MemoryReadInterval = 0.25;

// Negative times count as 0, so that a running sum over frames cannot shrink.
double NonNegative(float FrameTime)
{
	return FrameTime > 0.0f ? double(FrameTime) : 0.0;
}

float CyclesToMs(uint32 Cycles)
{
	return float(double(Cycles) * FPlatformTime::GetSecondsPerCycle() * 1000.0);
}

TOptional<float> ReadLatencyMs()
{
	TArray<ILatencyMarkerModule*> Markers;
	{
		// The lock covers just the copying of the list; the markers are queried after it is
		// released.
		FScopedLockModularFeatureList Lock;
		Markers = IModularFeatures::Get().GetModularFeatureImplementations<ILatencyMarkerModule>(
			ILatencyMarkerModule::GetModularFeatureName());
	}
	for (ILatencyMarkerModule* Marker : Markers)
	{
		if (!Marker || !Marker->GetEnabled())
		{
			continue;
		}
		const float Latency = Marker->GetTotalLatencyInMs();
		// The first enabled marker with a positive latency wins. If there is none the result is
		// unset, so that "unknown" is not averaged as 0 ms.
		if (Latency > 0.0f)
		{
			return Latency;
		}
	}
	return {};
}
} // namespace

/** The memory reading is costly, so it is shared between frames and refreshed four times a second. */
struct FNorvaSettingsFrameTimeSampler::FSampleSource
{
	uint64 UsedPhysicalMemory = 0;
	// Negative until the first reading, which forces one whatever the clock says.
	double ReadTime = -1.0;

	uint64 GetUsedPhysicalMemory()
	{
		const double Now = FPlatformTime::Seconds();
		if (ReadTime < 0.0 || Now - ReadTime >= MemoryReadInterval)
		{
			UsedPhysicalMemory = FPlatformMemory::GetStats().UsedPhysical;
			ReadTime = Now;
		}
		return UsedPhysicalMemory;
	}
};

FNorvaSettingsFrameTimeSampler::FNorvaSettingsFrameTimeSampler() : Source(MakeShared<FSampleSource>()) {}

FNorvaSettingsFrameTimeSampler::~FNorvaSettingsFrameTimeSampler()
{
	// The delegate holds a raw pointer to this object, so it has to be removed even if a user
	// never called EndCapture.
	if (FrameHandle.IsValid())
	{
		FCoreDelegates::OnEndFrame.Remove(FrameHandle);
	}
}

void FNorvaSettingsFrameTimeSampler::BeginCapture()
{
	if (UseCount++ == 0)
	{
		FrameHandle = FCoreDelegates::OnEndFrame.AddRaw(this, &FNorvaSettingsFrameTimeSampler::RecordFrame);
	}
}

void FNorvaSettingsFrameTimeSampler::EndCapture()
{
	// A surplus call is ignored, so the count cannot go negative and upset the next BeginCapture.
	if (UseCount < 1)
	{
		return;
	}
	if (--UseCount == 0)
	{
		FCoreDelegates::OnEndFrame.Remove(FrameHandle);
		FrameHandle.Reset();
		Samples.Reset();
	}
}

FNorvaSettingsFrameSample FNorvaSettingsFrameTimeSampler::TakeSample()
{
	FNorvaSettingsFrameSample Sample;
	Sample.FrameTime = float(FApp::GetDeltaTime());
	Sample.GameThreadMs = CyclesToMs(GGameThreadTime);
	Sample.RenderThreadMs = CyclesToMs(GRenderThreadTime);
	// Zero cycles means there is no GPU timing, and GpuMs stays unset.
	if (const uint32 GpuCycles = RHIGetGPUFrameCycles(0))
	{
		Sample.GpuMs = CyclesToMs(GpuCycles);
	}
	Sample.LatencyMs = ReadLatencyMs();
	Sample.UsedPhysicalMemory = Source->GetUsedPhysicalMemory();
	return Sample;
}

void FNorvaSettingsFrameTimeSampler::RecordFrame()
{
	Samples.Add(TakeSample());
	Trim();
}

// Drops samples outside the two-second window, in batches, because removing from the front moves
// all the remaining ones. With frames of 0.25 s, 8 samples fill the window; nothing is removed
// until the list reaches 72, when 64 go at once.
void FNorvaSettingsFrameTimeSampler::Trim()
{
	const int32 Count = Samples.Num();
	// Samples older than the newest two seconds.
	int32 Older = 0;
	double Sum = 0.0;
	for (int32 Index = Count - 1; Index >= 0; --Index)
	{
		Sum += NonNegative(Samples[Index].FrameTime);
		if (Sum >= WindowSeconds)
		{
			Older = Index;
			break;
		}
	}
	// The limit of 2000 samples also holds when frames are so short, or report 0, that the window
	// is not filled. Going over it drops samples at once, whatever the batch size.
	const int32 Drop = FMath::Max(Older, Count - MaxSamples);
	if (Drop == 0 || (Drop < MinDropBatch && Count <= MaxSamples))
	{
		return;
	}
	Samples.RemoveAt(0, Drop);
}

// Walks back from the newest frame until the times add up to Seconds, then copies forward, so the
// output is in milliseconds from oldest to newest. The frame that crosses the boundary is
// included.
void FNorvaSettingsFrameTimeSampler::GetRecentFrameTimes(float Seconds, TArray<float>& OutFrameTimesMs) const
{
	OutFrameTimesMs.Reset();
	int32 First = Samples.Num();
	double Sum = 0.0;
	while (First > 0 && Sum < double(Seconds))
	{
		--First;
		Sum += NonNegative(Samples[First].FrameTime);
	}
	OutFrameTimesMs.Reserve(Samples.Num() - First);
	for (int32 Index = First; Index < Samples.Num(); ++Index)
	{
		OutFrameTimesMs.Add(Samples[Index].FrameTime * 1000.0f);
	}
}

FNorvaSettingsFrameStatistics FNorvaSettingsFrameTimeSampler::GetStatistics(float Window) const
{
	FNorvaSettingsFrameStatistics Stats;
	if (Samples.IsEmpty())
	{
		return Stats;
	}
	int32 Taken = 0;
	int32 WithGpu = 0;
	int32 WithLatency = 0;
	double FrameSum = 0.0;
	double GameSum = 0.0;
	double RenderSum = 0.0;
	double GpuSum = 0.0;
	double LatencySum = 0.0;
	for (int32 Index = Samples.Num() - 1; Index >= 0; --Index)
	{
		// The newest frame is taken even for a window of 0, which keeps the divisions by Taken
		// valid.
		if (Taken > 0 && FrameSum >= double(Window))
		{
			break;
		}
		const FNorvaSettingsFrameSample& Sample = Samples[Index];
		++Taken;
		FrameSum += NonNegative(Sample.FrameTime);
		GameSum += Sample.GameThreadMs;
		RenderSum += Sample.RenderThreadMs;
		if (Sample.GpuMs)
		{
			GpuSum += *Sample.GpuMs;
			++WithGpu;
		}
		if (Sample.LatencyMs)
		{
			LatencySum += *Sample.LatencyMs;
			++WithLatency;
		}
	}
	Stats.FrameCount = Taken;
	Stats.AverageFrameMs = float(FrameSum / Taken * 1000.0);
	// Frames divided by total time, not a mean of single rates: frames of 0.01 s and 0.03 s give 2
	// / 0.04 = 50, with an average of 20 ms.
	Stats.FramesPerSecond = FrameSum > 0.0 ? float(Taken / FrameSum) : 0.0f;
	Stats.AverageGameThreadMs = float(GameSum / Taken);
	Stats.AverageRenderThreadMs = float(RenderSum / Taken);
	// Averages are given just when every frame taken has a reading; a partial set would describe
	// different frames than the other figures. Latency follows the same rule.
	if (WithGpu == Taken)
	{
		Stats.AverageGpuMs = float(GpuSum / Taken);
	}
	if (WithLatency == Taken)
	{
		Stats.AverageLatencyMs = float(LatencySum / Taken);
	}
	Stats.UsedPhysicalMemory = Samples.Last().UsedPhysicalMemory;
	return Stats;
}

// ---------------------------------------------------------------------------

UNorvaSettingsPerformanceSubsystem* UNorvaSettingsPerformanceSubsystem::Get(const UGameInstance* GameInstance)
{
	return GameInstance ? GameInstance->GetSubsystem<UNorvaSettingsPerformanceSubsystem>() : nullptr;
}

bool UNorvaSettingsPerformanceSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	return NorvaSettings::IsPlayedGameInstance(Outer);
}

void UNorvaSettingsPerformanceSubsystem::Deinitialize()
{
	// Listeners are dropped here so that none is called once the subsystem is shut down.
	OnOverlayLevelChanged.Clear();
	Super::Deinitialize();
}

void UNorvaSettingsPerformanceSubsystem::SetOverlayLevel(ENorvaSettingsOverlayLevel Level)
{
	if (Level == OverlayLevel)
	{
		return;
	}
	// Stored before the broadcast, so a listener that reads the level back sees the new one.
	OverlayLevel = Level;
	OnOverlayLevelChanged.Broadcast(Level);
}
