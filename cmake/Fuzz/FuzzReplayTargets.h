#pragma once
// The fuzz targets of one module's replay program, by name, ended by an
// entry without one (the table is generated with the program).

#include <cstddef>
#include <cstdint>

struct FNorvaFuzzReplayTarget
{
	const char* Name;
	int (*TestOneInput)(const uint8_t* Data, size_t Size);
};

extern const FNorvaFuzzReplayTarget GNorvaFuzzReplayTargets[];
