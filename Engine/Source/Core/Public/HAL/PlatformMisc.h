#pragma once
// Platform odds and ends: environment variables and exit requests.

#include "CoreTypes.h"
#include "Containers/Aliases.h"

struct FPlatformMisc
{
	/** The variable's value; empty when it is not set. */
	static FString GetEnvironmentVariable(const TCHAR* VariableName);
	/** Sets the variable; a null or empty value removes it. */
	static void SetEnvironmentVar(const TCHAR* VariableName, const TCHAR* Value);

	/**
	 * Asks the process to end with that status. The request is kept (the
	 * first status wins) and the engine loop stops after the current frame,
	 * forced or not: a program that runs the loop returns the status from
	 * main once its engine has exited, so tests can run through an exit.
	 */
	static void RequestExitWithStatus(bool Force, uint8 ReturnCode, const TCHAR* CallSite = nullptr);
	/** As above with status 0. */
	static void RequestExit(bool Force, const TCHAR* CallSite = nullptr);
};
