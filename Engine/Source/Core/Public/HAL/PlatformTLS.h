#pragma once

#include "CoreTypes.h"

struct FPlatformTLS
{
	/** The calling thread's system id; the main thread's equals the process id. */
	static uint32 GetCurrentThreadId();
};
