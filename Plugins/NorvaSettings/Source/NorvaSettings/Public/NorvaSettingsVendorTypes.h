#pragma once
// Records that describe an outside vendor technology (upscaler, denoiser,
// frame generation, latency reduction) purely as data: the console variables
// its engine plug-in registers, the values to write and the checks that tell
// whether it can run. Nothing here links a vendor plug-in.

#include "CoreMinimal.h"
#include "Internationalization/Text.h"
#include "UObject/Object.h"

UENUM()
enum class ENorvaSettingsGpuVendor : uint8
{
	Any = 0,
	NVIDIA = 1,
	AMD = 2,
	Intel = 3,
};
DECLARE_UENUM(ENorvaSettingsGpuVendor)

UENUM()
enum class ENorvaSettingsLatencyDriver : uint8
{
	/** Through the console variables of the profile's latency record. */
	Variables = 0,
	/** Through the engine's latency interfaces (tick-rate handlers and latency markers). */
	EngineInterfaces = 1,
};
DECLARE_UENUM(ENorvaSettingsLatencyDriver)

/** One console variable and the value text to write into it. */
USTRUCT(BlueprintType)
struct FNorvaSettingsVariableValue
{
	USTRUCT_BODY(FNorvaSettingsVariableValue, "NorvaSettings")

	FString Variable;
	FString Value;
};

/** One line of the engine configuration that a feature needs. */
USTRUCT(BlueprintType)
struct FNorvaSettingsConfigLine
{
	USTRUCT_BODY(FNorvaSettingsConfigLine, "NorvaSettings")

	FString Section;
	FString Key;
	FString Value;
};

/** One requirement of a vendor feature. */
USTRUCT(BlueprintType)
struct FNorvaSettingsVendorCheck
{
	USTRUCT_BODY(FNorvaSettingsVendorCheck, "NorvaSettings")

	ENorvaSettingsGpuVendor GpuVendor = ENorvaSettingsGpuVendor::Any;
	TArray<FString> RenderingInterfaces;
	FString SupportVariable;
	int32 SupportMinimum = 1;
	FString SupportClass;
	FName SupportFunction;
	FString SupportArgument;
	bool bRunsInEditor = true;
};

USTRUCT(BlueprintType)
struct FNorvaSettingsVendorQuality
{
	USTRUCT_BODY(FNorvaSettingsVendorQuality, "NorvaSettings")

	FName Id;
	FText Label;
	FString Value;
	float ScreenPercentage = 100.0f;
};

USTRUCT(BlueprintType)
struct FNorvaSettingsVendorUpscaler
{
	USTRUCT_BODY(FNorvaSettingsVendorUpscaler, "NorvaSettings")

	FString EnableVariable;
	FString OnValue = TEXT("1");
	FString OffValue = TEXT("0");
	FNorvaSettingsVendorCheck Check;
	FString QualityVariable;
	TArray<FNorvaSettingsVendorQuality> Qualities;
	TArray<FNorvaSettingsVariableValue> Variables;
	bool bNeedsTemporalAA = true;
	bool bSetsScreenPercentage = false;
	bool bRestartToSwitch = false;
};

USTRUCT(BlueprintType)
struct FNorvaSettingsVendorDenoiser
{
	USTRUCT_BODY(FNorvaSettingsVendorDenoiser, "NorvaSettings")

	FString Variable;
	FString OnValue = TEXT("1");
	FString OffValue = TEXT("0");
	FNorvaSettingsVendorCheck Check;
	FText Name;
	bool bNeedsRayTracing = true;
};

USTRUCT(BlueprintType)
struct FNorvaSettingsVendorFrameGenerationMode
{
	USTRUCT_BODY(FNorvaSettingsVendorFrameGenerationMode, "NorvaSettings")

	FName Id;
	FText Label;
	TArray<FNorvaSettingsVariableValue> Variables;
	FNorvaSettingsVendorCheck Check;
	FText Requirement;
};

USTRUCT(BlueprintType)
struct FNorvaSettingsVendorFrameGeneration
{
	USTRUCT_BODY(FNorvaSettingsVendorFrameGeneration, "NorvaSettings")

	FString DetectVariable;
	TArray<FNorvaSettingsVariableValue> OffVariables;
	FNorvaSettingsVendorCheck Check;
	TArray<FNorvaSettingsVendorFrameGenerationMode> Modes;
	bool bNeedsOwnUpscaler = false;
	bool bNeedsLatencyReduction = false;
	bool bRestartToSwitch = true;
	TArray<FNorvaSettingsConfigLine> ConfigLines;
	bool bUsesOwnSwapChain = false;
	TArray<FString> SwapChainProviders;
	FString SwapChainVariable;
};

/** Latency reduction of a vendor profile. */
USTRUCT(BlueprintType)
struct FNorvaSettingsVendorLatency
{
	USTRUCT_BODY(FNorvaSettingsVendorLatency, "NorvaSettings")

	ENorvaSettingsLatencyDriver Driver = ENorvaSettingsLatencyDriver::Variables;
	FString DetectVariable;
	FNorvaSettingsVendorCheck Check;
	FText Name;
	TArray<FNorvaSettingsVariableValue> OffVariables;
	TArray<FNorvaSettingsVariableValue> OnVariables;
	/** Empty: Boost is not offered for a Variables profile. */
	TArray<FNorvaSettingsVariableValue> BoostVariables;

	/**
	 * Writes the entries in order, skipping empty names and variables the
	 * engine does not have. Forced writes always set; otherwise a variable
	 * already holding the value at the framework's layer is left alone.
	 */
	static void ApplyConsoleVariables(const TArray<FNorvaSettingsVariableValue>& Values, bool bForce);
};

/** One vendor technology. */
USTRUCT(BlueprintType)
struct FNorvaSettingsVendorProfile
{
	USTRUCT_BODY(FNorvaSettingsVendorProfile, "NorvaSettings")

	FName Id;
	FText Name;
	FText Requirement;
	FNorvaSettingsVendorUpscaler Upscaler;
	FNorvaSettingsVendorDenoiser Denoiser;
	FNorvaSettingsVendorFrameGeneration FrameGeneration;
	FNorvaSettingsVendorLatency Latency;
};
