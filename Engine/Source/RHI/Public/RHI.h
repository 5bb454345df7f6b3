#pragma once
// What the graphics back end (the RHI) reports: its kind and name, the adapter it
// runs on, texture memory, HDR output and the displays with their HDR
// capability. There is no GPU here: every fact is a plain value that tests
// and the demo set (the globals directly, the rest through FRHIFacts) and
// FRHIFacts::ResetToDefaults puts back. The defaults describe a Direct3D 12
// back end on an adapter that reports nothing special: no HDR, no memory
// figures, one 1920x1080 standard-range display.

#include "CoreMinimal.h"
#include "Math/IntRect.h"
#include "RHIDefinitions.h"

/** Whether a graphics back end runs; RHIGetInterfaceType gives Hidden when not. */
extern bool GIsRHIInitialized;
/** PCI vendor and device ids of the adapter in use (0 when not known). */
extern uint32 GRHIVendorId;
extern uint32 GRHIDeviceId;
extern uint32 GRHIDeviceRevision;
extern FString GRHIAdapterName;
/** The adapter shares system memory instead of having its own. */
extern bool GRHIDeviceIsIntegrated;
/** The back end can drive an HDR display. */
extern bool GRHISupportsHDROutput;
/** The highest feature level the renderer runs at (SM5 by default; ES3_1 is the mobile renderer). Set it directly. */
extern ERHIFeatureLevel::Type GMaxRHIFeatureLevel;

/** The shader platform the renderer runs with (desktop Direct3D SM5 by default). Set it directly, beside GMaxRHIFeatureLevel. */
extern EShaderPlatform GMaxRHIShaderPlatform;
/** The back end and the card can run hardware ray tracing. */
extern bool GRHISupportsRayTracing;
/** The back end can run ray-tracing shaders (the capability the renderer checks beside support). */
extern bool GRHISupportsRayTracingShaders;

/** GPU time of the last frame in FPlatformTime cycles; 0 when the back end does not measure it (assign it directly). */
extern uint32 GGPUFrameTime;
uint32 RHIGetGPUFrameCycles(uint32 GPUIndex = 0);

/** The running graphics back end. */
class FDynamicRHI
{
public:
	virtual ~FDynamicRHI() = default;
	/** "D3D11", "D3D12", "Vulkan", "Metal", "AGX", "OpenGL" or "Null". */
	virtual const TCHAR* GetName() = 0;
	virtual ERHIInterfaceType GetInterfaceType() const = 0;
};

/** The back end in use (its kind set through FRHIFacts::SetInterfaceType); null when none runs. */
extern FDynamicRHI* GDynamicRHI;

/** The running back end's kind; Hidden without one or while GIsRHIInitialized is false. */
ERHIInterfaceType RHIGetInterfaceType();

bool IsRHIDeviceAMD();
bool IsRHIDeviceNVIDIA();
bool IsRHIDeviceIntel();
/** The vendor of a PCI vendor id; Unknown for one not listed. */
EGpuVendorId RHIConvertToGpuVendorId(uint32 VendorId);

/**
 * Whether the engine lets this run output HDR: not with -NoHDR on the
 * command line; otherwise the console variable "r.AllowHDR" when it exists,
 * else "r.AllowHDR" of the section "/Script/Engine.RendererSettings" of the
 * engine configuration (off when missing). FRHIFacts::SetHDRAllowed overrides.
 */
bool IsHDRAllowed();

/** Memory figures in bytes; -1 where the back end does not know. */
struct FTextureMemoryStats
{
	/** Memory on the card. */
	int64 DedicatedVideoMemory = -1;
	/** System memory set aside for the card. */
	int64 DedicatedSystemMemory = -1;
	/** System memory the card may share. */
	int64 SharedSystemMemory = -1;
	/** What the card may use in all; an integrated adapter's main figure. */
	int64 TotalGraphicsMemory = -1;
	/** Texture memory in use by streamed and by other textures. */
	uint64 StreamingMemorySize = 0;
	uint64 NonStreamingMemorySize = 0;
	int64 LargestContiguousAllocation = 0;
	/** The streaming pool's size; 0 when not limited. */
	int64 TexturePoolSize = 0;

	bool AreHardwareStatsValid() const { return DedicatedVideoMemory >= 0 && DedicatedSystemMemory >= 0 && SharedSystemMemory >= 0; }
};

void RHIGetTextureMemoryStats(FTextureMemoryStats& OutStats);

/** One display as the back end sees it. */
struct FDisplayInformation
{
	/** Desktop rectangle (left, top, right, bottom). */
	FIntRect DesktopCoordinates;
	bool bHDRSupported = false;

	bool operator==(const FDisplayInformation& Other) const
	{
		return DesktopCoordinates == Other.DesktopCoordinates && bHDRSupported == Other.bHDRSupported;
	}
};
using FDisplayInformationArray = TArray<FDisplayInformation>;

/** Replaces the array with the displays the back end knows (empty when none runs). */
void RHIGetDisplaysInformation(FDisplayInformationArray& OutDisplayInformation);

/** One full-screen mode of a display. */
struct FScreenResolutionRHI
{
	uint32 Width = 0;
	uint32 Height = 0;
	/** Hertz; 0 when the query ignored refresh rates. */
	uint32 RefreshRate = 0;
};
using FScreenResolutionArray = TArray<FScreenResolutionRHI>;

/**
 * The exclusive full-screen modes of the display with that device identifier
 * (FMonitorInfo::ID), in the order the driver lists them; with
 * bIgnoreRefreshRate every mode is reported with refresh rate 0 (a size can
 * then appear more than once). False when the display lists none.
 */
bool RHIGetAvailableResolutions(const FString& DisplayID, FScreenResolutionArray& OutResolutions, bool bIgnoreRefreshRate);
/** The same for the primary display. */
bool RHIGetAvailableResolutions(FScreenResolutionArray& OutResolutions, bool bIgnoreRefreshRate);

/**
 * The back end starts: a project whose engine configuration describes the
 * machine's displays (section "Displays", "+Display=(...)" lines) gets them.
 * Without that section the displays stay as they are. The engine loop calls it.
 */
void RHIInit();
