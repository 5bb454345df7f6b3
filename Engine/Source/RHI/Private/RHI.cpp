/*
 * Defines the graphics globals, the single simulated back end and the queries over them. The
 * FRHIFacts setters write to one shared state, which the back end and the query functions read at
 * each call, so a change takes effect at once. Queries for the interface type, texture memory,
 * displays and resolutions also depend on GIsRHIInitialized and report nothing useful while it is
 * false. ResetToDefaults restores the globals, this state and the seams kept in other places.
 */
#include "RHI.h"

#include "RHIFacts.h"
#include "GameWindowFacts.h"
#include "RHIFactsInternal.h"
#include "DisplayMetrics.h"

#include "HAL/IConsoleManager.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Parse.h"

// ResetToDefaults repeats these starting values, so a changed or added global has to be changed
// there too.
bool GIsRHIInitialized = true;
uint32 GRHIVendorId = 0;
uint32 GRHIDeviceId = 0;
uint32 GRHIDeviceRevision = 0;
FString GRHIAdapterName = NorvaRHI::DefaultAdapterName;
bool GRHIDeviceIsIntegrated = false;
bool GRHISupportsHDROutput = false;
ERHIFeatureLevel::Type GMaxRHIFeatureLevel = ERHIFeatureLevel::SM5;
EShaderPlatform GMaxRHIShaderPlatform = SP_PCD3D_SM5;
bool GRHISupportsRayTracing = false;
bool GRHISupportsRayTracingShaders = false;
uint32 GGPUFrameTime = 0;

// Only the first GPU has a frame time; any other index reads zero.
uint32 RHIGetGPUFrameCycles(uint32 GPUIndex) { return GPUIndex == 0 ? GGPUFrameTime : 0; }

namespace
{
struct FRHIState
{
	ERHIInterfaceType InterfaceType = ERHIInterfaceType::D3D12;
	FTextureMemoryStats TextureMemoryStats;
	// The same default rectangle as the monitor, the window and the adapter output, so the seams
	// agree before anything is set.
	FDisplayInformationArray Displays{FDisplayInformation{NorvaRHI::DefaultDisplayRect, false}};
	// Unset means that IsHDRAllowed works the answer out itself.
	TOptional<bool> bHDRAllowed;
	/** Full-screen modes by display identifier. */
	TMap<FString, FScreenResolutionArray> FullscreenModes{{NorvaRHI::DefaultMonitorId, NorvaRHI::DefaultFullscreenModes()}};
};

FRHIState& State()
{
	// Never destroyed: engine objects torn down while the program's statics go may still reach it.
	static FRHIState* const Instance = new FRHIState();
	return *Instance;
}

/** The one back end of this layer: whichever kind the facts say runs. */
class FNorvaDynamicRHI final : public FDynamicRHI
{
public:
	const TCHAR* GetName() override
	{
		// Read at each call, so the name follows SetInterfaceType immediately.
		switch (State().InterfaceType)
		{
		case ERHIInterfaceType::Null: return TEXT("Null");
		case ERHIInterfaceType::D3D11: return TEXT("D3D11");
		case ERHIInterfaceType::D3D12: return TEXT("D3D12");
		case ERHIInterfaceType::Vulkan: return TEXT("Vulkan");
		case ERHIInterfaceType::Metal: return TEXT("Metal");
		case ERHIInterfaceType::Agx: return TEXT("AGX");
		case ERHIInterfaceType::OpenGL: return TEXT("OpenGL");
		// Hidden has no name and shares the empty text below with any value outside the list.
		case ERHIInterfaceType::Hidden: break;
		}
		return TEXT("");
	}
	ERHIInterfaceType GetInterfaceType() const override { return State().InterfaceType; }
};

FNorvaDynamicRHI GNorvaDynamicRHI;
} // namespace

// Constant-initialised, so code running while the program starts sees it too.
FDynamicRHI* GDynamicRHI = &GNorvaDynamicRHI;

ERHIInterfaceType RHIGetInterfaceType()
{
	// A cleared flag and a null back end both report Hidden, so callers need not test either
	// first.
	return GIsRHIInitialized && GDynamicRHI ? GDynamicRHI->GetInterfaceType() : ERHIInterfaceType::Hidden;
}

EGpuVendorId RHIConvertToGpuVendorId(uint32 VendorId)
{
	// The number may match no enumerator; the default branch turns such values into Unknown.
	switch (EGpuVendorId(VendorId))
	{
	case EGpuVendorId::NotQueried: return EGpuVendorId::NotQueried;
	case EGpuVendorId::Amd:
	case EGpuVendorId::Nvidia:
	case EGpuVendorId::Intel:
	case EGpuVendorId::Microsoft: return EGpuVendorId(VendorId);
	default: return EGpuVendorId::Unknown;
	}
}

bool IsRHIDeviceAMD() { return RHIConvertToGpuVendorId(GRHIVendorId) == EGpuVendorId::Amd; }
bool IsRHIDeviceNVIDIA() { return RHIConvertToGpuVendorId(GRHIVendorId) == EGpuVendorId::Nvidia; }
bool IsRHIDeviceIntel() { return RHIConvertToGpuVendorId(GRHIVendorId) == EGpuVendorId::Intel; }

// The first source with an answer decides: the override, then -NoHDR, then the console variable,
// then the engine configuration, and otherwise false.
bool IsHDRAllowed()
{
	// Asks whether an override is set, not what it says, so an override of false ends the search
	// too.
	if (State().bHDRAllowed)
	{
		return *State().bHDRAllowed;
	}
	if (FParse::Param(FCommandLine::Get(), "NoHDR"))
	{
		return false;
	}
	// Once the variable exists it decides even at 0, and the configuration is not read.
	if (const IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable("r.AllowHDR"))
	{
		return Variable->GetInt() != 0;
	}
	bool bAllowed = false;
	if (GConfig && !GEngineIni.empty())
	{
		GConfig->GetBool("/Script/Engine.RendererSettings", "r.AllowHDR", bAllowed, GEngineIni);
	}
	return bAllowed;
}

void RHIGetTextureMemoryStats(FTextureMemoryStats& OutStats)
{
	// Written in both cases, so old figures in the caller's struct do not survive.
	OutStats = GIsRHIInitialized ? State().TextureMemoryStats : FTextureMemoryStats();
}

void RHIGetDisplaysInformation(FDisplayInformationArray& OutDisplayInformation)
{
	OutDisplayInformation = GIsRHIInitialized ? State().Displays : FDisplayInformationArray();
}

bool RHIGetAvailableResolutions(const FString& DisplayID, FScreenResolutionArray& OutResolutions, bool bIgnoreRefreshRate)
{
	// Emptied first, so an unknown display or a back end that is not running leaves no old modes
	// behind.
	OutResolutions.clear();
	const FScreenResolutionArray* Found = State().FullscreenModes.Find(DisplayID);
	if (!GIsRHIInitialized || !Found)
	{
		return false;
	}
	OutResolutions = *Found;
	if (bIgnoreRefreshRate)
	{
		for (FScreenResolutionRHI& Mode : OutResolutions)
		{
			// Only the copy is changed. The number and order of the entries stay, so modes that
			// differ only in rate are not merged.
			Mode.RefreshRate = 0;
		}
	}
	return !OutResolutions.empty();
}

// Finds the first primary monitor and asks for its modes by identifier. This works only while the
// monitor list and the mode table use the same identifiers, as SetDisplays arranges; without a
// primary monitor it fails with an empty list.
bool RHIGetAvailableResolutions(FScreenResolutionArray& OutResolutions, bool bIgnoreRefreshRate)
{
	FDisplayMetrics Metrics;
	FDisplayMetrics::RebuildDisplayMetrics(Metrics);
	for (const FMonitorInfo& Monitor : Metrics.MonitorInfo)
	{
		if (Monitor.bIsPrimary)
		{
			return RHIGetAvailableResolutions(Monitor.ID, OutResolutions, bIgnoreRefreshRate);
		}
	}
	OutResolutions.clear();
	return false;
}

void FRHIFacts::SetFullscreenModes(const FString& DisplayID, const FScreenResolutionArray& Modes)
{
	// An empty list removes the entry, after which the display is treated like an unknown one.
	if (Modes.empty())
	{
		State().FullscreenModes.Remove(DisplayID);
	}
	else
	{
		State().FullscreenModes.Add(DisplayID, Modes);
	}
}
void FRHIFacts::ClearFullscreenModes() { State().FullscreenModes.Empty(); }

void FRHIFacts::SetInterfaceType(ERHIInterfaceType Type) { State().InterfaceType = Type; }
void FRHIFacts::SetTextureMemoryStats(const FTextureMemoryStats& Stats) { State().TextureMemoryStats = Stats; }
void FRHIFacts::SetDisplaysInformation(const FDisplayInformationArray& Displays) { State().Displays = Displays; }
void FRHIFacts::SetHDRAllowed(const TOptional<bool>& bAllowed) { State().bHDRAllowed = bAllowed; }

void FRHIFacts::ResetToDefaults()
{
	GIsRHIInitialized = true;
	// The pointer is a public global that may have been redirected or cleared, so it is set again
	// along with the values.
	GDynamicRHI = &GNorvaDynamicRHI;
	GRHIVendorId = 0;
	GRHIDeviceId = 0;
	GRHIDeviceRevision = 0;
	GRHIAdapterName = NorvaRHI::DefaultAdapterName;
	GRHIDeviceIsIntegrated = false;
	GRHISupportsHDROutput = false;
	GMaxRHIFeatureLevel = ERHIFeatureLevel::SM5;
	GMaxRHIShaderPlatform = SP_PCD3D_SM5;
	GRHISupportsRayTracing = false;
	GRHISupportsRayTracingShaders = false;
	GGPUFrameTime = 0;
	// Assigned over the existing object, so references from State() stay valid.
	State() = FRHIState();
	// Monitors, adapters and the window keep their state outside FRHIState. Without these three
	// calls, values set by one test would carry over into the next.
	NorvaRHI::ResetDisplayMetrics();
	NorvaRHI::ResetGraphicsAdapters();
	FGameWindowFacts::ResetToDefaults();
}
