#pragma once
// Facts about the machine that platform defaults depend on: the processor's
// brand text and whether it is a hand-held device. Each reads the real
// machine (/proc/cpuinfo, the firmware's chassis type) unless a test has set
// it. Environment variables are FPlatformMisc's.

#include "CoreMinimal.h"

struct FPlatformFacts
{
	/** The processor's brand text, e.g. "AMD Custom APU 0405"; empty when unknown. */
	static FString GetCPUBrand();
	/** True on a hand-held device (the firmware reports a hand-held chassis). */
	static bool IsRunningOnHandheld();

	/** Replaces the machine's answer; an empty optional gives it back. */
	static void SetCPUBrand(const TOptional<FString>& Brand);
	static void SetRunningOnHandheld(const TOptional<bool>& bHandheld);
	/** Drops every replacement. */
	static void ResetToSystemDefaults();
};
