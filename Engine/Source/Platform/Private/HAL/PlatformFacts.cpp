/*
 * Tells the processor's brand and whether the machine is a handheld, from Linux system files or
 * from values set in their place. A getter first looks for a set value under the lock, then falls
 * back to the machine's own, which is read once and kept. The two are stored apart, so clearing
 * the set values brings the machine's facts back without reading again.
 */
#include "HAL/PlatformFacts.h"

#include "Misc/StringUtils.h"

#include <fstream>
#include <mutex>

namespace
{
struct FFactsState
{
	std::mutex Mutex;
	// Unset means that the machine is asked. A set value wins even when it is an empty string or
	// false.
	TOptional<FString> CPUBrand;
	TOptional<bool> bHandheld;
};

FFactsState& State()
{
	// Never destroyed: engine objects torn down while the program's statics go may still reach it.
	static FFactsState* const Instance = new FFactsState();
	return *Instance;
}

FString ReadCPUBrand()
{
	std::ifstream CpuInfo("/proc/cpuinfo");
	FString Line;
	while (std::getline(CpuInfo, Line))
	{
		// Searching backwards from position 0 can match only at the start of the line. The first
		// such line decides, so "model name : Some CPU" gives "Some CPU".
		if (Line.rfind("model name", 0) == 0)
		{
			const size_t Colon = Line.find(':');
			return Colon == FString::npos ? FString() : StringUtils::TrimStartAndEnd(std::string_view(Line).substr(Colon + 1));
		}
	}
	return FString();
}

bool ReadHandheld()
{
	// SMBIOS chassis type 11 is "Hand Held".
	std::ifstream Chassis("/sys/class/dmi/id/chassis_type");
	int Type = 0;
	// A missing or unreadable file makes the read fail, which counts as not handheld.
	return (Chassis >> Type) && Type == 11;
}
} // namespace

FString FPlatformFacts::GetCPUBrand()
{
	{
		std::lock_guard Lock(State().Mutex);
		if (State().CPUBrand)
		{
			return *State().CPUBrand;
		}
	}
	// Read outside the lock, so file access does not hold up other callers; C++ runs the
	// initialiser once even with several threads.
	static const FString MachineBrand = ReadCPUBrand();
	return MachineBrand;
}

bool FPlatformFacts::IsRunningOnHandheld()
{
	{
		std::lock_guard Lock(State().Mutex);
		if (State().bHandheld)
		{
			return *State().bHandheld;
		}
	}
	static const bool bMachineHandheld = ReadHandheld();
	return bMachineHandheld;
}

void FPlatformFacts::SetCPUBrand(const TOptional<FString>& Brand)
{
	std::lock_guard Lock(State().Mutex);
	State().CPUBrand = Brand;
}

void FPlatformFacts::SetRunningOnHandheld(const TOptional<bool>& bHandheld)
{
	std::lock_guard Lock(State().Mutex);
	State().bHandheld = bHandheld;
}

void FPlatformFacts::ResetToSystemDefaults()
{
	std::lock_guard Lock(State().Mutex);
	State().CPUBrand.reset();
	State().bHandheld.reset();
}
