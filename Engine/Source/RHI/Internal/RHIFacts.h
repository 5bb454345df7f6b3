#pragma once
// Sets what the graphics back end and the platform report about adapters and
// displays (the seams of RHI.h, DisplayMetrics.h, GraphicsAdapters.h and
// GameWindowFacts.h). The globals of RHI.h are set directly; ResetToDefaults
// puts every value of all four back. Game thread only.

#include "CoreMinimal.h"
#include "DisplayMetrics.h"
#include "GraphicsAdapters.h"
#include "RHI.h"

/** One display described once for every seam that reports displays. */
struct FSimulatedDisplay
{
	/** The short name (the model, as the monitor reports it). */
	FString Name = "Generic Monitor";
	/** The name the system's display settings show; empty when it gives none. */
	FString FriendlyName;
	FString ID;
	FIntRect DesktopRect = FIntRect(0, 0, 1920, 1080);
	/** Empty: the whole desktop rectangle. */
	TOptional<FIntRect> WorkArea;
	bool bIsPrimary = false;
	int32 DPI = 96;
	bool bHDRSupported = false;
	/** Reported by the display output's extended description; 0 when it reports none. */
	float MaxLuminance = 0.0f;
	/** Its exclusive full-screen modes; empty: only its desktop size at 60 Hz. */
	FScreenResolutionArray FullscreenModes;
};

struct FRHIFacts
{
	/** The kind of the running back end (GDynamicRHI), which gives its name too. */
	static void SetInterfaceType(ERHIInterfaceType Type);
	static void SetTextureMemoryStats(const FTextureMemoryStats& Stats);
	static void SetDisplaysInformation(const FDisplayInformationArray& Displays);
	/** Overrides the engine's HDR rule; an empty optional gives it back. */
	static void SetHDRAllowed(const TOptional<bool>& bAllowed);

	/** The full-screen modes RHIGetAvailableResolutions reports for one display (empty: none). */
	static void SetFullscreenModes(const FString& DisplayID, const FScreenResolutionArray& Modes);
	/** No display reports full-screen modes. */
	static void ClearFullscreenModes();

	/** The monitors RebuildDisplayMetrics reports (the summary fields are derived). */
	static void SetMonitors(const TArray<FMonitorInfo>& Monitors);

	/** Replaces the adapters; memory queries held for the old ones fail from now on. */
	static void SetGraphicsAdapters(const TArray<FSimulatedGraphicsAdapter>& Adapters);
	/** False makes enumeration fail, as when the system's graphics infrastructure cannot be reached. */
	static void SetGraphicsAdaptersAvailable(bool bAvailable);
	/** Changes an adapter's memory figures; queries held for it see the change. False for a bad index. */
	static bool SetAdapterVideoMemory(int32 AdapterIndex, EGraphicsMemorySegmentGroup SegmentGroup, const FGraphicsVideoMemoryInfo& Info);
	/** How often the adapters were enumerated since the last reset. */
	static int32 GetAdapterEnumerationCount();

	/**
	 * Describes the displays to every seam at once: the monitors, the back
	 * end's display information, the full-screen modes (those of earlier
 * displays are dropped), and the outputs of the first adapter (which
	 * keeps its description and memory; without adapters one is made with
	 * GRHIVendorId, GRHIDeviceId and GRHIAdapterName). When none is marked
	 * primary, the first is.
	 */
	static void SetDisplays(const TArray<FSimulatedDisplay>& Displays);

	/** Every RHI global and seam back to the defaults. */
	static void ResetToDefaults();
};
