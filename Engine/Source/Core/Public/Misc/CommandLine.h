#pragma once
// The process command line, as one string of switches ("-Frames=3 -Foo").

#include "CoreTypes.h"
#include "Containers/Aliases.h"

class FCommandLine
{
public:
	/** Replaces the command line (the original is kept on the first call). */
	static bool Set(const TCHAR* NewCommandLine);
	/**
	 * The current command line; never null. The text stays readable for the
	 * whole run, but a later Set or Append is not seen through an old pointer.
	 */
	static const TCHAR* Get();
	/** The command line as first Set. */
	static const TCHAR* GetOriginal();
	static bool IsInitialized();
	/** Appends text; a blank is put in between when neither side has one. */
	static void Append(const TCHAR* AppendString);
	/**
	 * One command line from main's arguments (argv[0] skipped): an argument
	 * with blanks is quoted, after its '=' when it has one (-Key="a b").
	 */
	static FString BuildFromArgV(const TCHAR* Prefix, int32 ArgC, TCHAR** ArgV, const TCHAR* Suffix);
};
