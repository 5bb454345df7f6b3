/*
 * Holds process-wide state: timing counters, the game-thread id, the commandlet flag and the
 * request to quit. RequestEngineExit and RequestExitWithStatus both end by setting one atomic
 * flag, which IsEngineExitRequested polls; the latter also records status, force and call site
 * under a mutex. Neither ends the process itself: they log and record, and acting on the flag is
 * left to whoever polls it.
 */
#include "CoreGlobals.h"

#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTLS.h"
#include "Logging/LogMacros.h"

#include "HAL/PlatformMisc.h"

#include <atomic>
#include <mutex>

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
std::atomic<bool> GIsRunningCommandlet{false};
std::mutex GRequestedExitMutex;
TOptional<NorvaCore::FRequestedExit> GRequestedExit;

struct FMainThreadAsGameThread
{
	FMainThreadAsGameThread()
	{
		// An id that is already set is kept, so code that ran earlier may have named another
		// thread.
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

// Leaves GRequestedExit alone, so GetRequestedExit can be unset while the flag is true.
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
	{
		std::lock_guard Lock(GRequestedExitMutex);
		GRequestedExit.Reset();
	}
	GIsEngineExitRequested.store(false);
}

void FPlatformMisc::RequestExitWithStatus(bool Force, uint8 ReturnCode, const TCHAR* CallSite)
{
	UE_LOG(LogCore, Log, "Exit requested with status %d (%s, call site: %s)", int32(ReturnCode), Force ? "forced" : "not forced",
		CallSite ? CallSite : "");
	{
		std::lock_guard Lock(GRequestedExitMutex);
		// The first request wins: after status 3, a later one with status 0 leaves 3 recorded.
		if (!GRequestedExit.IsSet())
		{
			GRequestedExit = NorvaCore::FRequestedExit{ReturnCode, Force, CallSite ? FString(CallSite) : FString()};
		}
	}
	// Set after the record, so a thread woken by this flag finds the details in place.
	GIsEngineExitRequested.store(true);
}

void FPlatformMisc::RequestExit(bool Force, const TCHAR* CallSite)
{
	RequestExitWithStatus(Force, 0, CallSite);
}

TOptional<NorvaCore::FRequestedExit> NorvaCore::GetRequestedExit()
{
	std::lock_guard Lock(GRequestedExitMutex);
	return GRequestedExit;
}

bool IsRunningCommandlet()
{
	return GIsRunningCommandlet.load();
}

void NorvaCore::SetRunningCommandlet(bool bRunning)
{
	GIsRunningCommandlet.store(bRunning);
}
