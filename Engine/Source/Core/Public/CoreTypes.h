#pragma once
// Integer names and the few macros the plug-ins write as on the engine.

#include <cstddef>
#include <cstdint>

using int8 = std::int8_t;
using int16 = std::int16_t;
using int32 = std::int32_t;
using int64 = std::int64_t;
using uint8 = std::uint8_t;
using uint16 = std::uint16_t;
using uint32 = std::uint32_t;
using uint64 = std::uint64_t;
using TCHAR = char;
using UTF8CHAR = char;
/** One UTF-16 code unit: what the engine's TCHAR is on the target platform, where typed characters arrive one unit at a time. */
using UTF16CHAR = char16_t;

#define TEXT(x) x
#define MIN_int32 ((int32)0x80000000)
#define MAX_int32 ((int32)0x7fffffff)
#define MIN_int64 ((int64)0x8000000000000000)
#define MAX_int64 ((int64)0x7fffffffffffffff)
#define INDEX_NONE (-1)
#define FORCEINLINE inline
#define UE_ARRAY_COUNT(a) (sizeof(a) / sizeof((a)[0]))

// Export macros of the engine's modules have no meaning in static libraries.
#define CORE_API
#define COREUOBJECT_API
#define ENGINE_API

#if defined(NORVA_SHIPPING)
#define UE_BUILD_SHIPPING 1
#else
#define UE_BUILD_SHIPPING 0
#endif
#define UE_BUILD_TEST 0
#define WITH_EDITOR 0
#define WITH_EDITORONLY_DATA 0
