#pragma once

#include "CoreTypes.h"

struct FPlatformProcess
{
	/** Blocks the calling thread for real time (the test clock does not apply). */
	static void Sleep(float Seconds);
	static void SleepNoStats(float Seconds) { Sleep(Seconds); }
	/** Gives up the rest of the thread's time slice. */
	static void YieldThread();
	static bool SupportsMultithreading() { return true; }
};
