/*
 * Holds the list of monitors and works out the desktop summary from it on request. FRHIFacts
 * replaces the list, the reset puts back a single default monitor, and RebuildDisplayMetrics
 * copies the list and derives the rest, so a change shows only in metrics rebuilt after it.
 */
#include "DisplayMetrics.h"

#include "RHIFacts.h"
#include "RHIFactsInternal.h"

#include <algorithm>

namespace
{
FMonitorInfo DefaultMonitor()
{
	const FIntRect& Rect = NorvaRHI::DefaultDisplayRect;
	FMonitorInfo Monitor;
	Monitor.Name = NorvaRHI::DefaultMonitorName;
	Monitor.ID = NorvaRHI::DefaultMonitorId;
	Monitor.NativeWidth = Rect.Width();
	Monitor.NativeHeight = Rect.Height();
	Monitor.MaxResolution = Rect.Size();
	Monitor.DisplayRect = FPlatformRect(Rect.Min.X, Rect.Min.Y, Rect.Max.X, Rect.Max.Y);
	// The default monitor has no task bar or other reserved strip.
	Monitor.WorkArea = Monitor.DisplayRect;
	Monitor.bIsPrimary = true;
	Monitor.DPI = 96;
	return Monitor;
}

TArray<FMonitorInfo>& Monitors()
{
	// Never destroyed: engine objects torn down while the program's statics go may still reach it.
	static TArray<FMonitorInfo>* const Instance = new TArray<FMonitorInfo>{DefaultMonitor()};
	return *Instance;
}
} // namespace

TArray<FScreenResolutionRHI> NorvaRHI::DefaultFullscreenModes()
{
	return {{800, 600, 60}, {1024, 768, 60}, {1280, 720, 60}, {1280, 1024, 60}, {1600, 900, 60}, {1920, 1080, 60}, {1920, 1080, 144}};
}

void NorvaRHI::ResetDisplayMetrics() { Monitors() = {DefaultMonitor()}; }

void FRHIFacts::SetMonitors(const TArray<FMonitorInfo>& InMonitors) { Monitors() = InMonitors; }

void FDisplayMetrics::RebuildDisplayMetrics(FDisplayMetrics& OutDisplayMetrics)
{
	// Starting from a fresh value drops old results; when no monitor is primary, the primary
	// fields keep their defaults.
	OutDisplayMetrics = FDisplayMetrics();
	OutDisplayMetrics.MonitorInfo = Monitors();
	bool bFirst = true;
	for (const FMonitorInfo& Monitor : OutDisplayMetrics.MonitorInfo)
	{
		FPlatformRect& Virtual = OutDisplayMetrics.VirtualDisplayRect;
		const FPlatformRect& Rect = Monitor.DisplayRect;
		// The first rectangle is taken as it is, so the default one cannot stretch the union.
		// Monitors spanning 0 to 1920 and -1280 to 0 give -1280 to 1920.
		Virtual = bFirst ? Rect
						 : FPlatformRect(std::min(Virtual.Left, Rect.Left), std::min(Virtual.Top, Rect.Top), std::max(Virtual.Right, Rect.Right),
							   std::max(Virtual.Bottom, Rect.Bottom));
		bFirst = false;
		if (Monitor.bIsPrimary)
		{
			// Clamped at zero, since a negative difference would wrap to a huge unsigned number.
			OutDisplayMetrics.PrimaryDisplayWidth = uint32(std::max(0, Rect.Right - Rect.Left));
			OutDisplayMetrics.PrimaryDisplayHeight = uint32(std::max(0, Rect.Bottom - Rect.Top));
			OutDisplayMetrics.PrimaryDisplayWorkAreaRect = Monitor.WorkArea;
		}
	}
}
