#pragma once
// Raw memory blocks, for buffers the engine takes ownership of (a sound
// wave's samples): allocated with Malloc, released with Free.

#include "CoreTypes.h"

#include <cstdlib>
#include <cstring>

struct FMemory
{
	/** A block of Count bytes (null for 0 or when none is left); release it with Free. */
	static void* Malloc(uint64 Count) { return Count > 0 ? std::malloc(Count) : nullptr; }
	/** Releases a block from Malloc; null does nothing. */
	static void Free(void* Original) { std::free(Original); }
	static void* Memcpy(void* Dest, const void* Src, uint64 Count) { return Count > 0 ? std::memcpy(Dest, Src, Count) : Dest; }
	static void* Memzero(void* Dest, uint64 Count) { return Count > 0 ? std::memset(Dest, 0, Count) : Dest; }
};
