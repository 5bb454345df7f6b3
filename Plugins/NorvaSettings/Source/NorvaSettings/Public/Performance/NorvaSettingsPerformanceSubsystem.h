#pragma once
// The level of the in-game performance overlay, and the frame-time sampler
// that feeds it: while somebody captures, one sample per engine frame is
// kept for the last two seconds (at most 2000), and statistics are computed
// over the newest samples. Game thread only.

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "UObject/ScriptDelegates.h"
#include "NorvaSettingsPerformanceSubsystem.generated.h"

class UGameInstance;

UENUM(BlueprintType)
enum class ENorvaSettingsOverlayLevel : uint8
{
	Off = 0,
	FrameRate = 1,
	FrameTimes = 2,
	Detailed = 3,
};

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FNorvaSettingsOnOverlayLevelChanged, ENorvaSettingsOverlayLevel, Level);

/** One engine frame. */
struct FNorvaSettingsFrameSample
{
	/** The engine's delta time of the frame, seconds. */
	float FrameTime = 0.0f;
	float GameThreadMs = 0.0f;
	float RenderThreadMs = 0.0f;
	/** Present when the graphics back end measured the GPU. */
	TOptional<float> GpuMs;
	/** Present when a latency-marker implementation measured the frame. */
	TOptional<float> LatencyMs;
	/** Working set in bytes; refreshed at most every 0.25 s. */
	uint64 UsedPhysicalMemory = 0;
};

struct FNorvaSettingsFrameStatistics
{
	int32 FrameCount = 0;
	float FramesPerSecond = 0.0f;
	float AverageFrameMs = 0.0f;
	float AverageGameThreadMs = 0.0f;
	float AverageRenderThreadMs = 0.0f;
	/** Present only when every sample of the window had one. */
	TOptional<float> AverageGpuMs;
	TOptional<float> AverageLatencyMs;
	uint64 UsedPhysicalMemory = 0;
};

class FNorvaSettingsFrameTimeSampler
{
public:
	FNorvaSettingsFrameTimeSampler();
	~FNorvaSettingsFrameTimeSampler();
	FNorvaSettingsFrameTimeSampler(const FNorvaSettingsFrameTimeSampler&) = delete;
	FNorvaSettingsFrameTimeSampler& operator=(const FNorvaSettingsFrameTimeSampler&) = delete;

	/** One more user; the first starts recording. Pair every call with EndCapture. */
	void BeginCapture();
	/** One user less; the last stops recording and drops the samples. */
	void EndCapture();
	/** Frame times in milliseconds covering the last Seconds, oldest first. */
	void GetRecentFrameTimes(float Seconds, TArray<float>& OutFrameTimesMs) const;
	/** Statistics over the newest samples covering WindowSeconds (at least one sample). */
	FNorvaSettingsFrameStatistics GetStatistics(float WindowSeconds) const;

	const TArray<FNorvaSettingsFrameSample>& GetSamples() const { return Samples; }
	int32 GetUseCount() const { return UseCount; }
	bool IsRecording() const { return FrameHandle.IsValid(); }

	/** Takes this frame's sample and trims the buffer (the end-of-frame callback). */
	void RecordFrame();

private:
	struct FSampleSource;

	FNorvaSettingsFrameSample TakeSample();
	void Trim();

	TSharedPtr<FSampleSource> Source;
	TArray<FNorvaSettingsFrameSample> Samples;
	int32 UseCount = 0;
	FDelegateHandle FrameHandle;
};

UCLASS()
class UNorvaSettingsPerformanceSubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	UPROPERTY(BlueprintAssignable)
	FNorvaSettingsOnOverlayLevelChanged OnOverlayLevelChanged;

	/** The game instance's performance subsystem; null for no game instance. */
	static UNorvaSettingsPerformanceSubsystem* Get(const UGameInstance* GameInstance);

	UFUNCTION(BlueprintPure)
	ENorvaSettingsOverlayLevel GetOverlayLevel() const { return OverlayLevel; }
	/** Stores a new level and tells the listeners; the current level changes nothing. */
	void SetOverlayLevel(ENorvaSettingsOverlayLevel Level);

	FNorvaSettingsFrameTimeSampler& GetSampler() { return Sampler; }

	bool ShouldCreateSubsystem(UObject* Outer) const override;
	void Deinitialize() override;

private:
	FNorvaSettingsFrameTimeSampler Sampler;
	ENorvaSettingsOverlayLevel OverlayLevel = ENorvaSettingsOverlayLevel::Off;
};
