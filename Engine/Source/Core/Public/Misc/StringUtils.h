#pragma once
// String helpers over std::string (UTF-8). Case-insensitive operations fold
// ASCII letters only, as the engine's name and config look-ups do. Every
// function here is total: any byte sequence is a valid input (settings files
// are untrusted), nothing reads past the view it was given.

#include "CoreTypes.h"

class FDefaultAllocator;
class FString;
template <class InElementType, class InAllocatorType> class TArray;

#include <string>
#include <cstring>
#include <string_view>
#include <vector>

namespace StringUtils
{
constexpr char FoldAscii(char C) { return (C >= 'A' && C <= 'Z') ? char(C - 'A' + 'a') : C; }
constexpr char UpperAscii(char C) { return (C >= 'a' && C <= 'z') ? char(C - 'a' + 'A') : C; }
constexpr bool IsAsciiWhitespace(char C) { return C == ' ' || C == '\t' || C == '\n' || C == '\r' || C == '\v' || C == '\f'; }
constexpr bool IsAsciiDigit(char C) { return C >= '0' && C <= '9'; }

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

/** The bytes A-Z of an 8-byte word turned to a-z, all eight at once; other bytes (UTF-8 too) stay. */
inline uint64 FoldAsciiWord(uint64 Word)
{
	constexpr uint64 Ones = 0x0101010101010101ull;
	const uint64 Low7 = Word & (Ones * 0x7F);
	const uint64 AtLeastA = Low7 + Ones * (0x80 - 'A');
	const uint64 AboveZ = Low7 + Ones * (0x80 - 'Z' - 1);
	const uint64 Upper = AtLeastA & ~AboveZ & ~Word & (Ones * 0x80);
	return Word | (Upper >> 2);
}

/** A hash of the ASCII-folded bytes, eight at a time: keys are hashed on every look-up. */
inline uint64 HashIgnoreCase(std::string_view Text)
{
	uint64 Hash = 0x9E3779B97F4A7C15ull ^ (uint64(Text.size()) * 0xFF51AFD7ED558CCDull);
	const auto Mix = [&Hash](uint64 Word) {
		Hash = (Hash ^ FoldAsciiWord(Word)) * 0xC4CEB9FE1A85EC53ull;
		Hash ^= Hash >> 29;
	};
	size_t At = 0;
	for (; At + 8 <= Text.size(); At += 8)
	{
		uint64 Word;
		std::memcpy(&Word, Text.data() + At, 8);
		Mix(Word);
	}
	if (At < Text.size())
	{
		uint64 Word = 0;
		std::memcpy(&Word, Text.data() + At, Text.size() - At);
		Mix(Word);
	}
	Hash ^= Hash >> 32;
	return Hash * 0xFF51AFD7ED558CCDull;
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

// ---- Case-insensitive comparison and search (ASCII folding) ----

/** Orders as the folded bytes (unsigned), shorter first on a common prefix: <0, 0 or >0. */
int32 CompareIgnoreCase(std::string_view A, std::string_view B);
/** Functor ordering keys ignoring ASCII case, for std::map / std::set. */
struct FCaseInsensitiveLess
{
	using is_transparent = void;
	bool operator()(std::string_view A, std::string_view B) const { return CompareIgnoreCase(A, B) < 0; }
};
/** Byte offset of the first match at or after StartPos, or std::string_view::npos. An empty needle matches at StartPos. */
size_t FindIgnoreCase(std::string_view Haystack, std::string_view Needle, size_t StartPos = 0);
bool StartsWithIgnoreCase(std::string_view Text, std::string_view Prefix);
bool EndsWithIgnoreCase(std::string_view Text, std::string_view Suffix);

// ---- Case and whitespace (ASCII) ----

std::string ToLower(std::string_view Text);
std::string ToUpper(std::string_view Text);
std::string TrimStart(std::string_view Text);
std::string TrimEnd(std::string_view Text);
std::string TrimStartAndEnd(std::string_view Text);
/** View forms of the trims, for parsers that do not want a copy. */
std::string_view TrimStartView(std::string_view Text);
std::string_view TrimEndView(std::string_view Text);
std::string_view TrimView(std::string_view Text);

// ---- Splitting ----

/**
 * The engine's ParseIntoArray: splits Text at every Delimiter. With
 * bCullEmpty, empty parts are dropped (parts are not trimmed). An empty
 * delimiter yields the whole text as one part (none if it is empty and culled).
 * Returns the number of parts written to Out (which is reset first).
 */
int32 ParseIntoArray(std::string_view Text, std::vector<std::string>& Out, std::string_view Delimiter, bool bCullEmpty = true);
int32 ParseIntoArray(std::string_view Text, TArray<FString, FDefaultAllocator>& Out, std::string_view Delimiter, bool bCullEmpty = true);
std::vector<std::string> ParseIntoArray(std::string_view Text, std::string_view Delimiter, bool bCullEmpty = true);

// ---- Quoting ----

/**
 * Appends Text in double quotes, with '\\', '"', line feed, carriage return
 * and tab escaped as \\ \" \n \r \t: the quoting of ini values and of
 * property text, which both read these escapes back.
 */
void AppendQuoted(std::string& Out, std::string_view Text);

// ---- UTF-8 code points ----
// A well-formed sequence is one code point; each maximal ill-formed subpart
// (a stray continuation byte, a truncated or overlong sequence, a surrogate)
// counts as one, as a decoder would replace it with one U+FFFD.

/** Bytes of the code point (or ill-formed unit) starting at Pos; 0 when Pos >= size. */
size_t CodePointLengthAt(std::string_view Text, size_t Pos);
bool IsValidUtf8(std::string_view Text);
/** The code point at Pos and its length in bytes (CodePointLengthAt); U+FFFD for an ill-formed sequence. */
char32_t DecodeCodePointAt(std::string_view Text, size_t Pos, size_t& OutLength);
/** Appends the UTF-8 of one code point; appends nothing (false) for a surrogate or a value past U+10FFFF. */
bool AppendCodePoint(std::string& Out, char32_t CodePoint);
size_t CodePointCount(std::string_view Text);
/** Byte offset where code point number Index starts (Text.size() when Index is past the end). */
size_t ByteOffsetOfCodePoint(std::string_view Text, size_t Index);
/** The first MaxCodePoints code points; never splits a sequence. */
std::string TruncateToCodePoints(std::string_view Text, size_t MaxCodePoints);

// ---- UTF-16 positions ----
// Where the engine counts text in UTF-16 units (caret positions, lengths the
// game code sees), a code point above U+FFFF is two units (a surrogate pair)
// and every other code point or ill-formed unit one.

/** UTF-16 units of one code point: 2 above U+FFFF, else 1. */
inline size_t Utf16UnitsOf(char32_t CodePoint) { return CodePoint > 0xFFFF ? 2 : 1; }
/** The text's length in UTF-16 units. */
size_t Utf16Length(std::string_view Text);
/** UTF-16 units before ByteOffset (a byte inside a sequence counts as that sequence's start). */
size_t Utf16IndexOfByteOffset(std::string_view Text, size_t ByteOffset);
/** Byte offset of a UTF-16 index; an index between the halves of a pair gives the pair's start, one past the end the text's size. */
size_t ByteOffsetOfUtf16Index(std::string_view Text, size_t Utf16Index);

// ---- Numbers ----

/**
 * The engine's numeric test: an optional leading '+' or '-', then digits with
 * at most one '.'. As on the engine, a sign or a point alone passes ("+", "-", ".");
 * the empty text does not.
 */
bool IsNumeric(std::string_view Text);

/**
 * Reads a leading decimal integer as C's atoi: skips leading ASCII
 * whitespace, takes an optional sign and digits, stops at the first
 * non-digit; 0 when there are none. Saturates at the type's limits.
 */
int32 Atoi(std::string_view Text);
int64 Atoi64(std::string_view Text);

/**
 * Strict integer parse of the whole text: optional sign, then decimal digits,
 * "0x"/"0X" and hex digits, or a leading 0 and octal digits. No whitespace.
 * False (Out untouched) on anything else or on overflow.
 */
bool ParseInteger(std::string_view Text, int64& Out);

/**
 * Culture-invariant parse of the whole text as a double: optional sign,
 * digits with an optional '.', optional exponent. Rejects "inf"/"nan", hex,
 * whitespace and values beyond double's range. False (Out untouched) on failure.
 */
bool ParseNumber(std::string_view Text, double& Out);

/**
 * The engine's SanitizeFloat: the shortest text that reads back as the same
 * value, in fixed notation with a '.', keeping at least MinFractionalDigits
 * digits after it (1.0 -> "1.0", 0.5 -> "0.5"). Non-finite values give
 * "inf", "-inf" or "nan".
 */
std::string SanitizeFloat(double Value, int32 MinFractionalDigits = 1);
std::string SanitizeFloat(float Value, int32 MinFractionalDigits = 1);

/** Fixed notation with exactly Decimals digits after the '.' (clamped to 0..64), culture-invariant. */
std::string FormatFixed(double Value, int32 Decimals);

/** printf-style formatting into a string of any length (the engine's FString::Printf); empty on a bad format. */
std::string Printf(const char* Format, ...) __attribute__((format(printf, 1, 2)));
} // namespace StringUtils
