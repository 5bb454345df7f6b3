/*
 * Simulates the system's list of graphics adapters and spreads a description of displays over
 * every seam that reports them. Each adapter's facts live in one shared state; the objects handed
 * out by enumeration and their memory interfaces point to it, so a later change reaches those
 * already held. Replacing the adapters marks the old states as removed before letting go of them.
 * SetDisplays fills the monitors, the display information and the full-screen modes as well as the
 * first adapter's outputs.
 */
#include "GraphicsAdapters.h"

#include "RHIFacts.h"
#include "RHIFactsInternal.h"

namespace
{
/** One simulated adapter; its memory interfaces share it, so later changes reach them. */
struct FAdapterState
{
	FSimulatedGraphicsAdapter Facts;
	// Set when the list is replaced. Only memory queries look at it; the description and outputs
	// of a held adapter can still be read.
	bool bRemoved = false;
};

class FSimulatedAdapterMemory : public IGraphicsAdapterMemory
{
public:
	explicit FSimulatedAdapterMemory(TSharedPtr<FAdapterState> InState) : State(std::move(InState)) {}

	bool QueryVideoMemoryInfo(uint32 NodeIndex, EGraphicsMemorySegmentGroup SegmentGroup, FGraphicsVideoMemoryInfo& OutInfo) override
	{
		// Only node 0 exists. On failure OutInfo is left as it was.
		if (State->bRemoved || State->Facts.bMemoryQueryFails || NodeIndex != 0)
		{
			return false;
		}
		// Any group other than Local reads the non-local figures.
		OutInfo = SegmentGroup == EGraphicsMemorySegmentGroup::Local ? State->Facts.LocalMemory : State->Facts.NonLocalMemory;
		return true;
	}

private:
	TSharedPtr<FAdapterState> State;
};

class FSimulatedAdapter : public IGraphicsAdapter
{
public:
	explicit FSimulatedAdapter(TSharedPtr<FAdapterState> InState) : State(std::move(InState)) {}

	FGraphicsAdapterDesc GetDesc() const override { return State->Facts.Desc; }
	TArray<FGraphicsOutputDesc> GetOutputs() const override { return State->Facts.Outputs; }
	TSharedPtr<IGraphicsAdapterMemory> GetMemoryInterface() override
	{
		// Each call makes a new interface over the same state; an adapter without memory queries
		// gives null.
		return State->Facts.bHasMemoryInterface ? std::make_shared<FSimulatedAdapterMemory>(State) : nullptr;
	}

private:
	TSharedPtr<FAdapterState> State;
};

FGraphicsOutputDesc DefaultOutput()
{
	FGraphicsOutputDesc Output;
	Output.DeviceName = NorvaRHI::DefaultMonitorId;
	// Identifier and rectangle are those of the default monitor, so an output can be matched to
	// its monitor.
	Output.DesktopCoordinates = NorvaRHI::DefaultDisplayRect;
	return Output;
}

// Used when displays are described while no adapter exists, so that their outputs have somewhere
// to go.
FSimulatedGraphicsAdapter AdapterFromGlobals()
{
	FSimulatedGraphicsAdapter Adapter;
	Adapter.Desc.Description = GRHIAdapterName;
	Adapter.Desc.VendorId = GRHIVendorId;
	Adapter.Desc.DeviceId = GRHIDeviceId;
	Adapter.Desc.Revision = GRHIDeviceRevision;
	return Adapter;
}

class FSimulatedGraphicsAdapters : public IPlatformGraphicsAdapters
{
public:
	// Construction and reset share one path, so both give the same single adapter.
	FSimulatedGraphicsAdapters() { Reset(); }

	bool EnumAdapters(TArray<TSharedPtr<IGraphicsAdapter>>& OutAdapters) override
	{
		// The array is emptied and the call counted before availability is checked, so a failed
		// enumeration counts too and leaves no old entries.
		OutAdapters.clear();
		++EnumerationCount;
		if (!bAvailable)
		{
			return false;
		}
		for (const TSharedPtr<FAdapterState>& Adapter : Adapters)
		{
			OutAdapters.push_back(std::make_shared<FSimulatedAdapter>(Adapter));
		}
		// An empty list is still a success; only unavailability fails.
		return true;
	}

	void Set(const TArray<FSimulatedGraphicsAdapter>& NewAdapters)
	{
		// Handles held elsewhere keep the old states alive after the list is cleared, so the mark
		// is what makes their memory queries fail.
		for (const TSharedPtr<FAdapterState>& Old : Adapters)
		{
			Old->bRemoved = true;
		}
		Adapters.clear();
		for (const FSimulatedGraphicsAdapter& Facts : NewAdapters)
		{
			Adapters.push_back(std::make_shared<FAdapterState>(FAdapterState{Facts, false}));
		}
	}

	void Reset()
	{
		FSimulatedGraphicsAdapter Adapter;
		Adapter.Desc.Description = NorvaRHI::DefaultAdapterName;
		Adapter.Outputs = {DefaultOutput()};
		// Going through Set also ends memory queries held from before the reset.
		Set({Adapter});
		bAvailable = true;
		EnumerationCount = 0;
	}

	TArray<TSharedPtr<FAdapterState>> Adapters;
	bool bAvailable = true;
	int32 EnumerationCount = 0;
};

FSimulatedGraphicsAdapters& Simulated()
{
	// Never destroyed: engine objects torn down while the program's statics go may still reach it.
	static FSimulatedGraphicsAdapters* const Instance = new FSimulatedGraphicsAdapters();
	return *Instance;
}
} // namespace

IPlatformGraphicsAdapters& IPlatformGraphicsAdapters::Get() { return Simulated(); }

void NorvaRHI::ResetGraphicsAdapters() { Simulated().Reset(); }

void FRHIFacts::SetGraphicsAdapters(const TArray<FSimulatedGraphicsAdapter>& Adapters) { Simulated().Set(Adapters); }
void FRHIFacts::SetGraphicsAdaptersAvailable(bool bAvailable) { Simulated().bAvailable = bAvailable; }
int32 FRHIFacts::GetAdapterEnumerationCount() { return Simulated().EnumerationCount; }

bool FRHIFacts::SetAdapterVideoMemory(int32 AdapterIndex, EGraphicsMemorySegmentGroup SegmentGroup, const FGraphicsVideoMemoryInfo& Info)
{
	TArray<TSharedPtr<FAdapterState>>& Adapters = Simulated().Adapters;
	if (AdapterIndex < 0 || AdapterIndex >= int32(Adapters.size()))
	{
		return false;
	}
	// Edited in place rather than through Set, which would cut off the queries already held.
	FSimulatedGraphicsAdapter& Facts = Adapters[size_t(AdapterIndex)]->Facts;
	(SegmentGroup == EGraphicsMemorySegmentGroup::Local ? Facts.LocalMemory : Facts.NonLocalMemory) = Info;
	return true;
}

void FRHIFacts::SetDisplays(const TArray<FSimulatedDisplay>& Displays)
{
	// Found out before the main loop, because the first monitor's primary flag depends on all
	// those after it.
	bool bAnyPrimary = false;
	for (const FSimulatedDisplay& Display : Displays)
	{
		bAnyPrimary = bAnyPrimary || Display.bIsPrimary;
	}
	TArray<FMonitorInfo> Monitors;
	FDisplayInformationArray Information;
	TArray<FGraphicsOutputDesc> Outputs;
	// SetFullscreenModes touches one identifier at a time, so modes of displays no longer listed
	// have to be cleared here.
	ClearFullscreenModes();
	for (size_t Index = 0; Index < Displays.size(); ++Index)
	{
		const FSimulatedDisplay& Display = Displays[Index];
		const FIntRect& Rect = Display.DesktopRect;
		const FIntRect WorkArea = Display.WorkArea.value_or(Rect);
		// A display without an identifier gets one from its position, counted from one: index 0
		// becomes DISPLAY1 with the device prefix. The monitor, the modes and the output all use
		// this same identifier, which lets callers match them.
		const FString Id = Display.ID.empty() ? FString("\\\\.\\DISPLAY") + FString::FromInt(int32(Index) + 1) : Display.ID;

		FMonitorInfo& Monitor = Monitors.emplace_back();
		Monitor.Name = Display.Name;
		Monitor.FriendlyName = Display.FriendlyName;
		Monitor.ID = Id;
		Monitor.NativeWidth = Rect.Width();
		Monitor.NativeHeight = Rect.Height();
		Monitor.MaxResolution = Rect.Size();
		Monitor.DisplayRect = FPlatformRect(Rect.Min.X, Rect.Min.Y, Rect.Max.X, Rect.Max.Y);
		Monitor.WorkArea = FPlatformRect(WorkArea.Min.X, WorkArea.Min.Y, WorkArea.Max.X, WorkArea.Max.Y);
		Monitor.bIsPrimary = Display.bIsPrimary || (!bAnyPrimary && Index == 0);
		Monitor.DPI = Display.DPI;

		// An empty list must not be passed on, as SetFullscreenModes would then remove the
		// display's entry.
		SetFullscreenModes(Id, Display.FullscreenModes.empty() ? FScreenResolutionArray{{uint32(Rect.Width()), uint32(Rect.Height()), 60}}
																: Display.FullscreenModes);

		Information.push_back(FDisplayInformation{Rect, Display.bHDRSupported});

		FGraphicsOutputDesc& Output = Outputs.emplace_back();
		Output.DeviceName = Id;
		Output.DesktopCoordinates = Rect;
		Output.MaxLuminance = Display.MaxLuminance;
		// The description has a single luminance, which serves for both the peak and the
		// full-frame value.
		Output.MaxFullFrameLuminance = Display.MaxLuminance;
	}
	SetMonitors(Monitors);
	SetDisplaysInformation(Information);
	// A reference to the live array, so it sees the adapter that Set adds below and front() is
	// valid.
	TArray<TSharedPtr<FAdapterState>>& Adapters = Simulated().Adapters;
	if (Adapters.empty())
	{
		Simulated().Set({AdapterFromGlobals()});
	}
	// Only the outputs change, in the existing state: held adapters report the new ones at their
	// next GetOutputs, and further adapters keep their own.
	Adapters.front()->Facts.Outputs = std::move(Outputs);
}
