/*
 * Reads and changes environment variables under one mutex, ignoring null and empty names.
 */
#include "HAL/PlatformMisc.h"

#include <cstdlib>
#include <mutex>

namespace
{
// getenv and setenv race with each other; every access from here is serialised.
std::mutex GEnvironmentMutex;
} // namespace

FString FPlatformMisc::GetEnvironmentVariable(const TCHAR* VariableName)
{
	if (!VariableName || !*VariableName)
	{
		return FString();
	}
	std::lock_guard Lock(GEnvironmentMutex);
	const char* Value = std::getenv(VariableName);
	// Copied while the lock is held, since a later setenv may invalidate getenv's pointer. Unset
	// and empty variables both read as empty.
	return Value ? FString(Value) : FString();
}

void FPlatformMisc::SetEnvironmentVar(const TCHAR* VariableName, const TCHAR* Value)
{
	if (!VariableName || !*VariableName || FString(VariableName).find('=') != FString::npos)
	{
		return;
	}
	std::lock_guard Lock(GEnvironmentMutex);
	// Setting an empty value removes the variable.
	if (!Value || !*Value)
	{
		::unsetenv(VariableName);
	}
	else
	{
		::setenv(VariableName, Value, 1);
	}
}
