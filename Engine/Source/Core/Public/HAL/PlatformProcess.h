#pragma once

#include "CoreTypes.h"
#include "Containers/Aliases.h"

struct FPlatformProcess
{
	/** Blocks the calling thread for real time (the test clock does not apply). */
	static void Sleep(float Seconds);
	static void SleepNoStats(float Seconds) { Sleep(Seconds); }
	/** Gives up the rest of the thread's time slice. */
	static void YieldThread();
	static bool SupportsMultithreading() { return true; }
	static uint32 GetCurrentProcessId();
	/** Whether a process of that id exists (one that ended but was not yet waited for counts). */
	static bool IsApplicationRunning(uint32 ProcessId);
	/** The running program's full path; empty when the system does not say. */
	static const FString& ExecutablePath();
};
