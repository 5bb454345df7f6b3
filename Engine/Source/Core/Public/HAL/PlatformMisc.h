#pragma once
// Platform odds and ends: environment variables.

#include "CoreTypes.h"
#include "Containers/Aliases.h"

struct FPlatformMisc
{
	/** The variable's value; empty when it is not set. */
	static FString GetEnvironmentVariable(const TCHAR* VariableName);
	/** Sets the variable; a null or empty value removes it. */
	static void SetEnvironmentVar(const TCHAR* VariableName, const TCHAR* Value);
};
