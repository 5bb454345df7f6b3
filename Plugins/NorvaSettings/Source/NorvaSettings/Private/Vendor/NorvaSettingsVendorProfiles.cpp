// The built-in vendor profiles. Only the names written here are fixed by the
// vendors' plug-ins: console variables and their values, support classes and
// functions with their enumerator arguments, swap-chain provider names and
// configuration lines.

#include "Vendor/NorvaSettingsVendorTypes.h"

// Builds the table that describes six vendor technologies as plain data: upscaling, ray denoising,
// frame generation and latency reduction. Small helpers turn literals into entries, one maker per
// technology fills a profile from them, and MakeBuiltInVendorProfiles gathers the results into an
// array the caller owns. Building a profile only stores text, numbers and flags; no console
// variable is set and no support function is called here. FindQuality then reads a finished
// profile to turn a quality id into one of its presets.
#define LOCTEXT_NAMESPACE "NorvaSettingsVendorProfiles"

namespace
{
using FValues = TArray<FNorvaSettingsVariableValue>;

FNorvaSettingsVariableValue Var(const char* Variable, const char* Value)
{
	FNorvaSettingsVariableValue Entry;
	Entry.Variable = Variable;
	Entry.Value = Value;
	return Entry;
}

FNorvaSettingsVendorCheck Check(ENorvaSettingsGpuVendor GpuVendor, TArray<FString> Interfaces, bool bRunsInEditor)
{
	FNorvaSettingsVendorCheck Result;
	Result.GpuVendor = GpuVendor;
	Result.RenderingInterfaces = MoveTemp(Interfaces);
	Result.bRunsInEditor = bRunsInEditor;
	return Result;
}

// Describes a support test answered by a reflected function, named by class path and function
// name. The empty default Argument is for functions that are named without an enumerator, such as
// IsDLSSSupported; IsDLSSGModeSupported gets one per mode.
FNorvaSettingsVendorCheck FunctionCheck(ENorvaSettingsGpuVendor GpuVendor, TArray<FString> Interfaces, const char* Class, const char* Function,
	bool bRunsInEditor, const char* Argument = "")
{
	FNorvaSettingsVendorCheck Result = Check(GpuVendor, MoveTemp(Interfaces), bRunsInEditor);
	Result.SupportClass = Class;
	Result.SupportFunction = FName(Function);
	Result.SupportArgument = Argument;
	return Result;
}

// Describes a support test answered by a console variable and a minimum. The "Supported" variables
// use 1, while a variable that holds a count uses the count the mode needs, such as 3 for XeSS 4x.
FNorvaSettingsVendorCheck VariableCheck(ENorvaSettingsGpuVendor GpuVendor, TArray<FString> Interfaces, const char* Variable, int32 Minimum,
	bool bRunsInEditor)
{
	FNorvaSettingsVendorCheck Result = Check(GpuVendor, MoveTemp(Interfaces), bRunsInEditor);
	Result.SupportVariable = Variable;
	Result.SupportMinimum = Minimum;
	return Result;
}

// Value is text for the profile's QualityVariable and stays empty where the profile names no such
// variable. ScreenPercentage applies to each axis, so 66.67 turns a 1920 pixel wide output into
// about 1280 rendered pixels.
FNorvaSettingsVendorQuality Quality(const char* Id, const FText& Label, const char* Value, float ScreenPercentage)
{
	FNorvaSettingsVendorQuality Result;
	Result.Id = FName(Id);
	Result.Label = Label;
	Result.Value = Value;
	Result.ScreenPercentage = ScreenPercentage;
	return Result;
}

FNorvaSettingsVendorFrameGenerationMode Mode(const char* Id, const FText& Label, FValues Variables, const FNorvaSettingsVendorCheck& ModeCheck,
	const FText& Requirement)
{
	FNorvaSettingsVendorFrameGenerationMode Result;
	Result.Id = FName(Id);
	Result.Label = Label;
	Result.Variables = MoveTemp(Variables);
	Result.Check = ModeCheck;
	Result.Requirement = Requirement;
	return Result;
}

constexpr ENorvaSettingsGpuVendor Any = ENorvaSettingsGpuVendor::Any;
constexpr ENorvaSettingsGpuVendor NVIDIA = ENorvaSettingsGpuVendor::NVIDIA;
constexpr ENorvaSettingsGpuVendor AMD = ENorvaSettingsGpuVendor::AMD;
constexpr ENorvaSettingsGpuVendor Intel = ENorvaSettingsGpuVendor::Intel;
// Reflection paths kept as text, so this code builds without any header of the vendor plug-ins.
const char* const DLSSLibrary = "/Script/DLSSBlueprint.DLSSLibrary";
const char* const DLSSGLibrary = "/Script/StreamlineDLSSGBlueprint.StreamlineLibraryDLSSG";

// DLSS presets have no quality variable and empty values, so they differ only in id, label and
// screen percentage. This is also the only profile that fills the denoiser and the boost
// variables.
FNorvaSettingsVendorProfile MakeDLSS()
{
	FNorvaSettingsVendorProfile P;
	P.Id = FName("DLSS");
	P.Name = LOCTEXT("DLSSName", "NVIDIA DLSS");
	P.Requirement = LOCTEXT("DLSSRequirement", "an NVIDIA RTX graphics card");

	P.Upscaler.EnableVariable = "r.NGX.DLSS.Enable";
	P.Upscaler.Check = FunctionCheck(NVIDIA, {}, DLSSLibrary, "IsDLSSSupported", true);
	P.Upscaler.Variables = {Var("r.TemporalAA.Upsampling", "1")};
	P.Upscaler.Qualities = {
		Quality("NativeAA", LOCTEXT("DLSSNative", "DLAA"), "", 100.0f),
		Quality("Quality", LOCTEXT("DLSSQuality", "Quality"), "", 66.67f),
		Quality("Balanced", LOCTEXT("DLSSBalanced", "Balanced"), "", 58.0f),
		Quality("Performance", LOCTEXT("DLSSPerformance", "Performance"), "", 50.0f),
		Quality("UltraPerformance", LOCTEXT("DLSSUltraPerformance", "Ultra Performance"), "", 33.33f),
	};

	P.Denoiser.Variable = "r.NGX.DLSS.DenoiserMode";
	P.Denoiser.Name = LOCTEXT("DLSSDenoiser", "NVIDIA DLSS Ray Reconstruction");
	P.Denoiser.Check = FunctionCheck(NVIDIA, {"D3D12"}, DLSSLibrary, "IsDLSSRRSupported", true);

	// FG is a reference into P, so the lines below fill the profile that is returned; a copy here
	// would lose them.
	FNorvaSettingsVendorFrameGeneration& FG = P.FrameGeneration;
	FG.DetectVariable = "r.Streamline.DLSSG.Enable";
	FG.OffVariables = {Var("r.Streamline.DLSSG.Enable", "0")};
	FG.Check = FunctionCheck(NVIDIA, {"D3D12"}, DLSSGLibrary, "IsDLSSGSupported", false);
	// The latency part this depends on is filled further down in the same profile, through the
	// Streamline Reflex variables.
	FG.bNeedsLatencyReduction = true;
	FG.bRestartToSwitch = false;
	FG.bUsesOwnSwapChain = true;
	FG.SwapChainProviders = {"FStreamlineD3D12DXGISwapchainProvider"};
	const FText Needs40 = LOCTEXT("DLSSGRequirement40", "a GeForce RTX 40 or newer graphics card");
	const FText Needs50 = LOCTEXT("DLSSGRequirement50", "a GeForce RTX 50 graphics card");
	// One row per multiplier. The labels are written out instead of being built from the number
	// because LOCTEXT takes only literals, and each key must stay unique within the namespace.
	struct FRow
	{
		const char* Id;
		FText Label;
		// The number of generated frames, one less than the multiplier in Id because the rendered
		// frame counts too: "4" generates 3 frames for each rendered one.
		const char* Frames;
		const char* Argument;
		FText Requirement;
	};
	const TArray<FRow> Rows = {
		{"2", LOCTEXT("DLSSG2", "NVIDIA DLSS 2x"), "1", "On2X", Needs40},
		{"3", LOCTEXT("DLSSG3", "NVIDIA DLSS 3x"), "2", "On3X", Needs50},
		{"4", LOCTEXT("DLSSG4", "NVIDIA DLSS 4x"), "3", "On4X", Needs50},
		{"5", LOCTEXT("DLSSG5", "NVIDIA DLSS 5x"), "4", "On5X", Needs50},
		{"6", LOCTEXT("DLSSG6", "NVIDIA DLSS 6x"), "5", "On6X", Needs50},
	};
	for (const FRow& Row : Rows)
	{
		// Each mode writes both variables, so a change from 4x to 2x also lowers the frame count
		// from 3 to 1. The check carries the row's own enumerator, so support can differ between
		// multipliers on the same card.
		FG.Modes.Add(Mode(Row.Id, Row.Label,
			{Var("r.Streamline.DLSSG.Enable", "1"), Var("r.Streamline.DLSSG.FramesToGenerate", Row.Frames)},
			FunctionCheck(NVIDIA, {"D3D12"}, DLSSGLibrary, "IsDLSSGModeSupported", false, Row.Argument), Row.Requirement));
	}

	FNorvaSettingsVendorLatency& L = P.Latency;
	L.Driver = ENorvaSettingsLatencyDriver::Variables;
	L.DetectVariable = "t.Streamline.Reflex.Enable";
	L.Name = LOCTEXT("StreamlineReflexName", "NVIDIA Reflex");
	L.Check = FunctionCheck(NVIDIA, {"D3D11", "D3D12"}, "/Script/StreamlineReflexBlueprint.StreamlineLibraryReflex", "IsReflexSupported", true);
	L.OffVariables = {Var("t.Streamline.Reflex.Enable", "0")};
	L.OnVariables = {Var("t.Streamline.Reflex.Enable", "1"), Var("t.Streamline.Reflex.Mode", "1")};
	// Differs from the plain on state only in the Reflex mode, 2 instead of 1.
	L.BoostVariables = {Var("t.Streamline.Reflex.Enable", "1"), Var("t.Streamline.Reflex.Mode", "2")};
	return P;
}

FNorvaSettingsVendorProfile MakeFSR()
{
	FNorvaSettingsVendorProfile P;
	P.Id = FName("FSR");
	P.Name = LOCTEXT("FSRName", "AMD FSR");
	P.Requirement = LOCTEXT("FSRRequirement", "DirectX 12");

	P.Upscaler.EnableVariable = "r.FidelityFX.FSR.Enabled";
	P.Upscaler.QualityVariable = "r.FidelityFX.FSR.QualityMode";
	P.Upscaler.Check = Check(Any, {"D3D12"}, true);
	P.Upscaler.Variables = {Var("r.TemporalAA.Upsampling", "1")};
	P.Upscaler.bSetsScreenPercentage = true;
	// The values rise as the render size falls, from 0 for native to 4 for Ultra Performance. The
	// percentages are 100 divided by the scale factor, so a factor of 1.7 gives 58.82.
	P.Upscaler.Qualities = {
		Quality("NativeAA", LOCTEXT("FSRNative", "Native AA"), "0", 100.0f),
		Quality("Quality", LOCTEXT("FSRQuality", "Quality"), "1", 66.67f),
		Quality("Balanced", LOCTEXT("FSRBalanced", "Balanced"), "2", 58.82f),
		Quality("Performance", LOCTEXT("FSRPerformance", "Performance"), "3", 50.0f),
		Quality("UltraPerformance", LOCTEXT("FSRUltraPerformance", "Ultra Performance"), "4", 33.33f),
	};

	FNorvaSettingsVendorFrameGeneration& FG = P.FrameGeneration;
	FG.DetectVariable = "r.FidelityFX.FI.Enabled";
	FG.OffVariables = {Var("r.FidelityFX.FI.Enabled", "0")};
	FG.Check = Check(Any, {"D3D12"}, false);
	// A single on/off mode, so it has a default check and no requirement text of its own.
	FG.Modes = {Mode("On", LOCTEXT("FSRFrameGeneration", "AMD FSR"), {Var("r.FidelityFX.FI.Enabled", "1")}, FNorvaSettingsVendorCheck(), FText())};
	FG.bRestartToSwitch = false;
	FG.bUsesOwnSwapChain = true;
	FG.SwapChainProviders = {"FSRSwapchainProvider"};
	FG.SwapChainVariable = "r.FidelityFX.FI.OverrideSwapChainDX12";
	return P;
}

FNorvaSettingsVendorProfile MakeXeSS()
{
	FNorvaSettingsVendorProfile P;
	P.Id = FName("XeSS");
	P.Name = LOCTEXT("XeSSName", "Intel XeSS");

	P.Upscaler.EnableVariable = "r.XeSS.Enabled";
	P.Upscaler.QualityVariable = "r.XeSS.Quality";
	P.Upscaler.Check = VariableCheck(Any, {}, "r.XeSS.Supported", 1, true);
	P.Upscaler.Variables = {Var("r.TemporalAA.Upsampling", "1")};
	// The values run opposite to the FSR ones: 6 is native and 0 is Ultra Performance. The same id
	// also means a different size here, since Quality renders at 58.82 percent and not at 66.67,
	// so values and percentages can't be shared between profiles.
	P.Upscaler.Qualities = {
		Quality("NativeAA", LOCTEXT("XeSSNative", "Native Anti-Aliasing"), "6", 100.0f),
		Quality("UltraQualityPlus", LOCTEXT("XeSSUltraQualityPlus", "Ultra Quality Plus"), "5", 76.92f),
		Quality("UltraQuality", LOCTEXT("XeSSUltraQuality", "Ultra Quality"), "4", 66.67f),
		Quality("Quality", LOCTEXT("XeSSQuality", "Quality"), "3", 58.82f),
		Quality("Balanced", LOCTEXT("XeSSBalanced", "Balanced"), "2", 50.0f),
		Quality("Performance", LOCTEXT("XeSSPerformance", "Performance"), "1", 43.48f),
		Quality("UltraPerformance", LOCTEXT("XeSSUltraPerformance", "Ultra Performance"), "0", 33.33f),
	};

	FNorvaSettingsVendorFrameGeneration& FG = P.FrameGeneration;
	FG.DetectVariable = "r.XeFG.Enabled";
	FG.OffVariables = {Var("r.XeFG.Enabled", "0")};
	FG.Check = VariableCheck(Any, {"D3D12"}, "r.XeFG.Supported", 1, false);
	// Unreal applies console variables from the SystemSettings section while it starts. The
	// swap-chain override is therefore a configuration line, and this profile asks for a restart
	// where the DLSS and FSR ones don't.
	FNorvaSettingsConfigLine Line;
	Line.Section = "SystemSettings";
	Line.Key = "r.XeFG.OverrideSwapChain";
	Line.Value = "1";
	FG.ConfigLines = {Line};
	FG.bRestartToSwitch = true;
	FG.bUsesOwnSwapChain = true;
	FG.SwapChainVariable = "r.XeFG.OverrideSwapChain";
	// The interpolated frame count is the multiplier less one. 3x and 4x test the supported
	// maximum against that same count, 2 and 3, so the two numbers in an entry must change
	// together; 2x has only a default check.
	FG.Modes = {
		Mode("2", LOCTEXT("XeFG2", "Intel XeSS 2x"), {Var("r.XeFG.Enabled", "1"), Var("r.XeFG.MaxInterpolatedFrames", "1")},
			FNorvaSettingsVendorCheck(), FText()),
		Mode("3", LOCTEXT("XeFG3", "Intel XeSS 3x"), {Var("r.XeFG.Enabled", "1"), Var("r.XeFG.MaxInterpolatedFrames", "2")},
			VariableCheck(Any, {"D3D12"}, "r.XeFG.MaxInterpolatedFramesSupported", 2, false), FText()),
		Mode("4", LOCTEXT("XeFG4", "Intel XeSS 4x"), {Var("r.XeFG.Enabled", "1"), Var("r.XeFG.MaxInterpolatedFrames", "3")},
			VariableCheck(Any, {"D3D12"}, "r.XeFG.MaxInterpolatedFramesSupported", 3, false), FText()),
	};

	FNorvaSettingsVendorLatency& L = P.Latency;
	L.DetectVariable = "r.XeLL.Enabled";
	L.Name = LOCTEXT("XeLLName", "Intel Xe Low Latency");
	L.Check = VariableCheck(Intel, {"D3D12"}, "r.XeLL.Supported", 1, false);
	L.OffVariables = {Var("r.XeLL.Enabled", "0")};
	L.OnVariables = {Var("r.XeLL.Enabled", "1")};
	return P;
}

FNorvaSettingsVendorProfile MakeNIS()
{
	FNorvaSettingsVendorProfile P;
	P.Id = FName("NIS");
	P.Name = LOCTEXT("NISName", "NVIDIA Image Scaling");
	P.Upscaler.EnableVariable = "r.NIS.Upscaling";
	P.Upscaler.Check = FunctionCheck(Any, {}, "/Script/NISBlueprint.NISLibrary", "IsNISSupported", true);
	// Temporal upsampling is turned off here, while the DLSS, FSR and XeSS profiles turn it on;
	// the next line likewise drops the need for temporal anti-aliasing.
	P.Upscaler.Variables = {Var("r.NIS.Enable", "1"), Var("r.TemporalAA.Upsampling", "0")};
	P.Upscaler.bNeedsTemporalAA = false;
	P.Upscaler.Qualities = {
		Quality("UltraQuality", LOCTEXT("NISUltraQuality", "Ultra Quality"), "", 77.0f),
		Quality("Quality", LOCTEXT("NISQuality", "Quality"), "", 66.67f),
		Quality("Balanced", LOCTEXT("NISBalanced", "Balanced"), "", 59.0f),
		Quality("Performance", LOCTEXT("NISPerformance", "Performance"), "", 50.0f),
	};
	return P;
}

// Latency only, driven through engine interfaces, so there are no variables to detect or set. Its
// id and driver keep it apart from the Reflex part of the DLSS profile, which shows the same name.
FNorvaSettingsVendorProfile MakeReflex()
{
	FNorvaSettingsVendorProfile P;
	P.Id = FName("Reflex");
	P.Name = LOCTEXT("ReflexName", "NVIDIA Reflex");
	P.Requirement = LOCTEXT("ReflexRequirement", "an NVIDIA graphics card");
	P.Latency.Driver = ENorvaSettingsLatencyDriver::EngineInterfaces;
	P.Latency.Name = LOCTEXT("EngineReflexName", "NVIDIA Reflex");
	P.Latency.Check = Check(NVIDIA, {"D3D11", "D3D12"}, false);
	return P;
}

FNorvaSettingsVendorProfile MakeAntiLag2()
{
	FNorvaSettingsVendorProfile P;
	P.Id = FName("AntiLag2");
	P.Name = LOCTEXT("AntiLagName", "AMD Radeon Anti-Lag 2");
	P.Requirement = LOCTEXT("AntiLagRequirement", "an AMD Radeon RX 5000 or newer graphics card");
	P.Latency.DetectVariable = "r.AMD.AntiLag2";
	P.Latency.Name = LOCTEXT("AntiLagTechnology", "AMD Radeon Anti-Lag 2");
	P.Latency.Check = Check(AMD, {}, true);
	P.Latency.OffVariables = {Var("r.AMD.AntiLag2", "0")};
	P.Latency.OnVariables = {Var("r.AMD.AntiLag2", "1")};
	return P;
}
} // namespace

// Makes two passes, first for the requested id and then for "Quality", and falls back to the first
// preset. NativeAA on the NIS profile thus gives its Quality preset at 66.67 percent. The result
// is null only when there are no presets, as in the Reflex profile. It points into this profile's
// array, so it must not outlive the profile or a change to that array.
const FNorvaSettingsVendorQuality* FNorvaSettingsVendorProfile::FindQuality(FName QualityId) const
{
	const TArray<FNorvaSettingsVendorQuality>& Qualities = Upscaler.Qualities;
	for (const FName Wanted : {QualityId, FName("Quality")})
	{
		for (const FNorvaSettingsVendorQuality& Entry : Qualities)
		{
			// A None id matches nothing, not even a preset whose own id is None, so an unset
			// choice goes on to "Quality".
			if (!Wanted.IsNone() && Entry.Id == Wanted)
			{
				return &Entry;
			}
		}
	}
	return Qualities.IsEmpty() ? nullptr : &Qualities[0];
}

// Each call builds a fresh array, so changes a caller makes to its copy don't reach later calls.
// Keep the array alive while using a pointer from FindQuality.
TArray<FNorvaSettingsVendorProfile> NorvaSettings::MakeBuiltInVendorProfiles()
{
	return {MakeDLSS(), MakeFSR(), MakeXeSS(), MakeNIS(), MakeReflex(), MakeAntiLag2()};
}

#undef LOCTEXT_NAMESPACE
