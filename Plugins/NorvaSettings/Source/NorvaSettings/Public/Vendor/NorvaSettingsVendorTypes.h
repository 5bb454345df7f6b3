#pragma once
// Records that describe an outside vendor technology (upscaler, denoiser,
// frame generation, latency reduction) purely as data: the console variables
// its engine plug-in registers, the values to write and the checks that tell
// whether it can run. Nothing here links a vendor plug-in.

#include "CoreMinimal.h"
#include "Internationalization/Text.h"
#include "UObject/Object.h"
#include "NorvaSettingsVendorTypes.generated.h"

UENUM(BlueprintType)
enum class ENorvaSettingsGpuVendor : uint8
{
	Any = 0,
	NVIDIA = 1,
	AMD = 2,
	Intel = 3,
};

UENUM(BlueprintType)
enum class ENorvaSettingsLatencyDriver : uint8
{
	/** Through the console variables of the profile's latency record. */
	Variables = 0,
	/** Through the engine's latency interfaces (tick-rate handlers and latency markers). */
	EngineInterfaces = 1,
};

/** One console variable and the value text to write into it. */
USTRUCT(BlueprintType)
struct FNorvaSettingsVariableValue
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FString Variable;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FString Value;
};

/** One line of the engine configuration that a feature needs. */
USTRUCT(BlueprintType)
struct FNorvaSettingsConfigLine
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FString Section;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FString Key;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FString Value;
};

/** One requirement of a vendor feature. */
USTRUCT(BlueprintType)
struct FNorvaSettingsVendorCheck
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsGpuVendor GpuVendor = ENorvaSettingsGpuVendor::Any;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TArray<FString> RenderingInterfaces;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FString SupportVariable;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	int32 SupportMinimum = 1;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FString SupportClass;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FName SupportFunction;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FString SupportArgument;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool bRunsInEditor = true;
};

USTRUCT(BlueprintType)
struct FNorvaSettingsVendorQuality
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FName Id;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText Label;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FString Value;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float ScreenPercentage = 100.0f;

	/** A finite screen percentage above 0: any other gives no size to render at, and is not used. */
	bool HasRenderSize() const;
};

USTRUCT(BlueprintType)
struct FNorvaSettingsVendorUpscaler
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FString EnableVariable;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FString OnValue = TEXT("1");
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FString OffValue = TEXT("0");
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FNorvaSettingsVendorCheck Check;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FString QualityVariable;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TArray<FNorvaSettingsVendorQuality> Qualities;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TArray<FNorvaSettingsVariableValue> Variables;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool bNeedsTemporalAA = true;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool bSetsScreenPercentage = false;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool bRestartToSwitch = false;
};

USTRUCT(BlueprintType)
struct FNorvaSettingsVendorDenoiser
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FString Variable;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FString OnValue = TEXT("1");
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FString OffValue = TEXT("0");
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FNorvaSettingsVendorCheck Check;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText Name;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool bNeedsRayTracing = true;
};

USTRUCT(BlueprintType)
struct FNorvaSettingsVendorFrameGenerationMode
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FName Id;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText Label;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TArray<FNorvaSettingsVariableValue> Variables;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FNorvaSettingsVendorCheck Check;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText Requirement;
};

USTRUCT(BlueprintType)
struct FNorvaSettingsVendorFrameGeneration
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FString DetectVariable;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TArray<FNorvaSettingsVariableValue> OffVariables;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FNorvaSettingsVendorCheck Check;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TArray<FNorvaSettingsVendorFrameGenerationMode> Modes;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool bNeedsOwnUpscaler = false;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool bNeedsLatencyReduction = false;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool bRestartToSwitch = true;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TArray<FNorvaSettingsConfigLine> ConfigLines;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool bUsesOwnSwapChain = false;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TArray<FString> SwapChainProviders;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FString SwapChainVariable;
};

/** Latency reduction of a vendor profile. */
USTRUCT(BlueprintType)
struct FNorvaSettingsVendorLatency
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsLatencyDriver Driver = ENorvaSettingsLatencyDriver::Variables;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FString DetectVariable;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FNorvaSettingsVendorCheck Check;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText Name;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TArray<FNorvaSettingsVariableValue> OffVariables;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TArray<FNorvaSettingsVariableValue> OnVariables;
	/** Empty: Boost is not offered for a Variables profile. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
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
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FName Id;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText Name;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText Requirement;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FNorvaSettingsVendorUpscaler Upscaler;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FNorvaSettingsVendorDenoiser Denoiser;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FNorvaSettingsVendorFrameGeneration FrameGeneration;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FNorvaSettingsVendorLatency Latency;

	/** Its frame generation brings a swap chain of its own, and that is not switched off by its variable. */
	bool IsOwnSwapChainOn() const;
	/** Its frame generation is loaded with all its pieces and its own swap chain is on. */
	bool TakesSwapChain() const;

	/** The quality with that Id, else the one named "Quality", else the first; null without qualities. */
	const FNorvaSettingsVendorQuality* FindQuality(FName QualityId) const;
};

namespace NorvaSettings
{
/** A new array with the six built-in profiles, in table order: DLSS, FSR, XeSS, NIS, Reflex, AntiLag2. */
TArray<FNorvaSettingsVendorProfile> MakeBuiltInVendorProfiles();
} // namespace NorvaSettings
