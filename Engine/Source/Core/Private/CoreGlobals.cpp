#include "CoreGlobals.h"

#include "Logging/LogMacros.h"

#include <atomic>
#include <sys/syscall.h>
#include <unistd.h>

DEFINE_LOG_CATEGORY_STATIC(LogCore, Log, All)

bool GIsEditor = false;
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
			GGameThreadId = uint32(getpid());
		}
	}
} GMainThreadAsGameThread;
} // namespace

uint32 NorvaCore::GetCurrentThreadId()
{
	static thread_local const uint32 ThreadId = uint32(syscall(SYS_gettid));
	return ThreadId;
}

bool IsInGameThread()
{
	const uint32 GameThreadId = GGameThreadId != 0 ? GGameThreadId : uint32(getpid());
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
