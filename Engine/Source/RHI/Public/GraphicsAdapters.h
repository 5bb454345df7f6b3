#pragma once
// The operating system's view of graphics adapters and their outputs (DXGI
// on Windows): each adapter's description, its outputs with their desktop
// rectangles and luminance, and the memory budget the system grants this
// process. Here the adapters are the ones FRHIFacts::SetGraphicsAdapters
// describes; the default is one adapter with one 1920x1080 output that
// reports no luminance, whose memory query gives a zero budget.

#include "CoreMinimal.h"
#include "Math/IntRect.h"

struct FGraphicsOutputDesc
{
	FString DeviceName;
	FIntRect DesktopCoordinates;
	bool bAttachedToDesktop = true;
	/** The output offers the extended description (colour and luminance); older systems do not. */
	bool bHasExtendedDesc = true;
	/** Luminance in nits, from the extended description (0 when not reported). */
	float MinLuminance = 0.0f;
	float MaxLuminance = 0.0f;
	float MaxFullFrameLuminance = 0.0f;
};

struct FGraphicsAdapterDesc
{
	FString Description;
	uint32 VendorId = 0;
	uint32 DeviceId = 0;
	uint32 SubSysId = 0;
	uint32 Revision = 0;
	uint64 DedicatedVideoMemory = 0;
	uint64 DedicatedSystemMemory = 0;
	uint64 SharedSystemMemory = 0;
};

/** Local: memory on the card; non-local: system memory the card uses. */
enum class EGraphicsMemorySegmentGroup : uint8
{
	Local,
	NonLocal,
};

/** Bytes of one segment group for this process. */
struct FGraphicsVideoMemoryInfo
{
	uint64 Budget = 0;
	uint64 CurrentUsage = 0;
	uint64 AvailableForReservation = 0;
	uint64 CurrentReservation = 0;
};

/** The per-process memory query of one adapter; it keeps answering for that adapter while held. */
class IGraphicsAdapterMemory
{
public:
	virtual ~IGraphicsAdapterMemory() = default;
	/** False when the query fails (an unknown node, a removed adapter). */
	virtual bool QueryVideoMemoryInfo(uint32 NodeIndex, EGraphicsMemorySegmentGroup SegmentGroup, FGraphicsVideoMemoryInfo& OutInfo) = 0;
};

class IGraphicsAdapter
{
public:
	virtual ~IGraphicsAdapter() = default;
	virtual FGraphicsAdapterDesc GetDesc() const = 0;
	/** The adapter's outputs in the system's order. */
	virtual TArray<FGraphicsOutputDesc> GetOutputs() const = 0;
	/** The memory query; null when the adapter does not offer it (older systems). */
	virtual TSharedPtr<IGraphicsAdapterMemory> GetMemoryInterface() = 0;
};

class IPlatformGraphicsAdapters
{
public:
	static IPlatformGraphicsAdapters& Get();
	virtual ~IPlatformGraphicsAdapters() = default;
	/** The adapters in the system's order; false (none) when the system's graphics infrastructure cannot be reached. */
	virtual bool EnumAdapters(TArray<TSharedPtr<IGraphicsAdapter>>& OutAdapters) = 0;
};

/** One adapter as tests and the demo describe it. */
struct FSimulatedGraphicsAdapter
{
	FGraphicsAdapterDesc Desc;
	TArray<FGraphicsOutputDesc> Outputs;
	/** Whether it offers the memory query at all, and whether a query then fails. */
	bool bHasMemoryInterface = true;
	bool bMemoryQueryFails = false;
	/** Node 0's figures; other nodes fail. */
	FGraphicsVideoMemoryInfo LocalMemory;
	FGraphicsVideoMemoryInfo NonLocalMemory;
};
