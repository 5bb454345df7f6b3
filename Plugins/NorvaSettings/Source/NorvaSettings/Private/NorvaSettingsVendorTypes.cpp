/*
 * Registers the enums and structs of the vendor data with the engine's reflection, so that they
 * can be edited in assets and read in Blueprints. It holds no logic: the structs are plain data,
 * and every field gets the same FieldFlags. The small structs come first and
 * FNorvaSettingsVendorProfile last, which gathers an upscaler, a denoiser, frame generation and
 * latency under one Id.
 */
#include "NorvaSettingsVendorTypes.h"

// These lists have to stay in step with the enumerators declared in the header, because the editor
// and saved assets know an enumerator by its registered name.
UENUM_REG(ENorvaSettingsGpuVendor, "NorvaSettings", Any, NVIDIA, AMD, Intel)
UENUM_REG(ENorvaSettingsLatencyDriver, "NorvaSettings", Variables, EngineInterfaces)

namespace
{
// Edited in a settings-collection asset; read-only for Blueprints.
constexpr EPropertyFlags FieldFlags = CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly;
} // namespace

// Here and below, a member takes part in editing and saving through its registration; one added to
// the header alone would be missing from both. Saved values are matched by field name, so a rename
// needs a redirect or existing assets lose the value.
IMPLEMENT_STRUCT(FNorvaSettingsVariableValue)
{
	UPROPERTY_REG(Variable, FieldFlags);
	UPROPERTY_REG(Value, FieldFlags);
}

IMPLEMENT_STRUCT(FNorvaSettingsConfigLine)
{
	UPROPERTY_REG(Section, FieldFlags);
	UPROPERTY_REG(Key, FieldFlags);
	UPROPERTY_REG(Value, FieldFlags);
}

IMPLEMENT_STRUCT(FNorvaSettingsVendorCheck)
{
	UPROPERTY_REG(GpuVendor, FieldFlags);
	UPROPERTY_REG(RenderingInterfaces, FieldFlags);
	UPROPERTY_REG(SupportVariable, FieldFlags);
	UPROPERTY_REG(SupportMinimum, FieldFlags);
	UPROPERTY_REG(SupportClass, FieldFlags);
	UPROPERTY_REG(SupportFunction, FieldFlags);
	UPROPERTY_REG(SupportArgument, FieldFlags);
	UPROPERTY_REG(bRunsInEditor, FieldFlags);
}

IMPLEMENT_STRUCT(FNorvaSettingsVendorQuality)
{
	UPROPERTY_REG(Id, FieldFlags);
	UPROPERTY_REG(Label, FieldFlags);
	UPROPERTY_REG(Value, FieldFlags);
	UPROPERTY_REG(ScreenPercentage, FieldFlags);
}

IMPLEMENT_STRUCT(FNorvaSettingsVendorUpscaler)
{
	UPROPERTY_REG(EnableVariable, FieldFlags);
	UPROPERTY_REG(OnValue, FieldFlags);
	UPROPERTY_REG(OffValue, FieldFlags);
	UPROPERTY_REG(Check, FieldFlags);
	UPROPERTY_REG(QualityVariable, FieldFlags);
	UPROPERTY_REG(Qualities, FieldFlags);
	UPROPERTY_REG(Variables, FieldFlags);
	UPROPERTY_REG(bNeedsTemporalAA, FieldFlags);
	UPROPERTY_REG(bSetsScreenPercentage, FieldFlags);
	UPROPERTY_REG(bRestartToSwitch, FieldFlags);
}

IMPLEMENT_STRUCT(FNorvaSettingsVendorDenoiser)
{
	UPROPERTY_REG(Variable, FieldFlags);
	UPROPERTY_REG(OnValue, FieldFlags);
	UPROPERTY_REG(OffValue, FieldFlags);
	UPROPERTY_REG(Check, FieldFlags);
	UPROPERTY_REG(Name, FieldFlags);
	UPROPERTY_REG(bNeedsRayTracing, FieldFlags);
}

IMPLEMENT_STRUCT(FNorvaSettingsVendorFrameGenerationMode)
{
	UPROPERTY_REG(Id, FieldFlags);
	UPROPERTY_REG(Label, FieldFlags);
	UPROPERTY_REG(Variables, FieldFlags);
	UPROPERTY_REG(Check, FieldFlags);
	UPROPERTY_REG(Requirement, FieldFlags);
}

// Check is registered here as well as on FNorvaSettingsVendorFrameGenerationMode, so the feature
// as a whole and a single mode carry separate conditions.
IMPLEMENT_STRUCT(FNorvaSettingsVendorFrameGeneration)
{
	UPROPERTY_REG(DetectVariable, FieldFlags);
	UPROPERTY_REG(OffVariables, FieldFlags);
	UPROPERTY_REG(Check, FieldFlags);
	UPROPERTY_REG(Modes, FieldFlags);
	UPROPERTY_REG(bNeedsOwnUpscaler, FieldFlags);
	UPROPERTY_REG(bNeedsLatencyReduction, FieldFlags);
	UPROPERTY_REG(bRestartToSwitch, FieldFlags);
	UPROPERTY_REG(ConfigLines, FieldFlags);
	UPROPERTY_REG(bUsesOwnSwapChain, FieldFlags);
	UPROPERTY_REG(SwapChainProviders, FieldFlags);
	UPROPERTY_REG(SwapChainVariable, FieldFlags);
}

IMPLEMENT_STRUCT(FNorvaSettingsVendorLatency)
{
	UPROPERTY_REG(Driver, FieldFlags);
	UPROPERTY_REG(DetectVariable, FieldFlags);
	UPROPERTY_REG(Check, FieldFlags);
	UPROPERTY_REG(Name, FieldFlags);
	UPROPERTY_REG(OffVariables, FieldFlags);
	UPROPERTY_REG(OnVariables, FieldFlags);
	UPROPERTY_REG(BoostVariables, FieldFlags);
}

IMPLEMENT_STRUCT(FNorvaSettingsVendorProfile)
{
	UPROPERTY_REG(Id, FieldFlags);
	UPROPERTY_REG(Name, FieldFlags);
	UPROPERTY_REG(Requirement, FieldFlags);
	UPROPERTY_REG(Upscaler, FieldFlags);
	UPROPERTY_REG(Denoiser, FieldFlags);
	UPROPERTY_REG(FrameGeneration, FieldFlags);
	UPROPERTY_REG(Latency, FieldFlags);
}
