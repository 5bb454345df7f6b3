#pragma once
// The process's memory figures. Read from the operating system (the
// resident set of this process) unless a source is installed: tests and the
// demo install one to report chosen figures and to count the reads.

#include "CoreTypes.h"
#include "Containers/Aliases.h"

struct FPlatformMemoryStats
{
	/** Bytes of physical memory the process uses (its working set). */
	uint64 UsedPhysical = 0;
	/** Peak of UsedPhysical since the process started. */
	uint64 PeakUsedPhysical = 0;
	/** Bytes of physical memory on the machine. */
	uint64 TotalPhysical = 0;
};

struct FPlatformMemory
{
	/** The figures now; each call reads them anew (costly on a real system). */
	static FPlatformMemoryStats GetStats();

	/** Replaces the operating system's answer; an empty function gives it back. Game thread only. */
	static void SetStatsSource(TFunction<FPlatformMemoryStats()> Source);
};
