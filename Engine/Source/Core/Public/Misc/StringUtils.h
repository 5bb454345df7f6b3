#pragma once
// String helpers over std::string (UTF-8). Case-insensitive operations fold
// ASCII letters only, as the engine's name and config look-ups do.

#include "CoreTypes.h"

#include <string>
#include <string_view>

namespace StringUtils
{
constexpr char FoldAscii(char C) { return (C >= 'A' && C <= 'Z') ? char(C - 'A' + 'a') : C; }
constexpr char UpperAscii(char C) { return (C >= 'a' && C <= 'z') ? char(C - 'a' + 'A') : C; }

inline bool EqualsIgnoreCase(std::string_view A, std::string_view B)
{
	if (A.size() != B.size())
	{
		return false;
	}
	for (size_t I = 0; I < A.size(); ++I)
	{
		if (FoldAscii(A[I]) != FoldAscii(B[I]))
		{
			return false;
		}
	}
	return true;
}

/** FNV-1a over the ASCII-folded bytes. */
inline uint64 HashIgnoreCase(std::string_view Text)
{
	uint64 Hash = 14695981039346656037ull;
	for (char C : Text)
	{
		Hash ^= uint8(FoldAscii(C));
		Hash *= 1099511628211ull;
	}
	return Hash;
}

/** Functors for case-insensitive keys in std containers. */
struct FCaseInsensitiveHash
{
	using is_transparent = void;
	size_t operator()(std::string_view Text) const { return size_t(HashIgnoreCase(Text)); }
};
struct FCaseInsensitiveEqual
{
	using is_transparent = void;
	bool operator()(std::string_view A, std::string_view B) const { return EqualsIgnoreCase(A, B); }
};
} // namespace StringUtils
