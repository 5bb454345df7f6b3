#include "CoreGlobals.h"

#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTLS.h"
#include "Logging/LogMacros.h"

#include <atomic>

DEFINE_LOG_CATEGORY_STATIC(LogCore, Log, All)

bool GIsEditor = false;
uint32 GGameThreadTime = 0;
uint32 GRenderThreadTime = 0;
uint64 GFrameCounter = 0;
// Zero until the static initialiser below runs; IsInGameThread then falls
// back to "the main thread" (whose id equals the process id on Linux).
uint32 GGameThreadId = 0;

namespace
{
std::atomic<bool> GIsEngineExitRequested{false};

struct FMainThreadAsGameThread
{
	FMainThreadAsGameThread()
	{
		if (GGameThreadId == 0)
		{
			GGameThreadId = FPlatformProcess::GetCurrentProcessId();
		}
	}
} GMainThreadAsGameThread;
} // namespace

uint32 NorvaCore::GetCurrentThreadId()
{
	return FPlatformTLS::GetCurrentThreadId();
}

bool IsInGameThread()
{
	const uint32 GameThreadId = GGameThreadId != 0 ? GGameThreadId : FPlatformProcess::GetCurrentProcessId();
	return NorvaCore::GetCurrentThreadId() == GameThreadId;
}

void RequestEngineExit(const TCHAR* ReasonString)
{
	UE_LOG(LogCore, Log, "Engine exit requested (reason: %s)", ReasonString ? ReasonString : "");
	GIsEngineExitRequested.store(true);
}

void RequestEngineExit(const FString& ReasonString)
{
	RequestEngineExit(ReasonString.c_str());
}

bool IsEngineExitRequested()
{
	return GIsEngineExitRequested.load();
}

void NorvaCore::ResetEngineExitRequest()
{
	GIsEngineExitRequested.store(false);
}
