/*
 * Reports total, used and peak physical memory in bytes. GetStats asks the function given to
 * SetStatsSource when there is one, and otherwise reads sysconf and /proc/self/status anew on each
 * call.
 */
#include "HAL/PlatformMemory.h"

#include <cstdio>
#include <unistd.h>

namespace
{
// Built on first use, so a source can be set even while other statics are being initialised.
TFunction<FPlatformMemoryStats()>& StatsSource()
{
	static TFunction<FPlatformMemoryStats()> Source;
	return Source;
}

FPlatformMemoryStats ReadSystemStats()
{
	FPlatformMemoryStats Stats;
	const long PageSize = ::sysconf(_SC_PAGESIZE);
	const long Pages = ::sysconf(_SC_PHYS_PAGES);
	if (PageSize > 0 && Pages > 0)
	{
		Stats.TotalPhysical = uint64(PageSize) * uint64(Pages);
	}
	// /proc/self/status gives the resident set and its peak in kB.
	if (FILE* File = std::fopen("/proc/self/status", "r"))
	{
		char Line[256];
		while (std::fgets(Line, sizeof(Line), File))
		{
			unsigned long long Kilobytes = 0;
			if (std::sscanf(Line, "VmRSS: %llu kB", &Kilobytes) == 1)
			{
				// The file's kB are units of 1024 bytes: 2048 gives 2097152.
				Stats.UsedPhysical = uint64(Kilobytes) * 1024;
			}
			else if (std::sscanf(Line, "VmHWM: %llu kB", &Kilobytes) == 1)
			{
				Stats.PeakUsedPhysical = uint64(Kilobytes) * 1024;
			}
		}
		std::fclose(File);
	}
	return Stats;
}
} // namespace

FPlatformMemoryStats FPlatformMemory::GetStats()
{
	if (const TFunction<FPlatformMemoryStats()>& Source = StatsSource())
	{
		return Source();
	}
	return ReadSystemStats();
}

void FPlatformMemory::SetStatsSource(TFunction<FPlatformMemoryStats()> Source)
{
	StatsSource() = std::move(Source);
}
