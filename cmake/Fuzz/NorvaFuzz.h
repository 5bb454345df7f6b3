#pragma once
// What every fuzz target shares: the entry points libFuzzer calls, a check
// that stops the run with a readable account of the broken round trip (so
// libFuzzer keeps the input and the replay test fails), and helpers to cut an
// input into the pieces a target needs.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size);

namespace NorvaFuzz
{
/** The text with control and non-ASCII bytes escaped, for failure reports. */
inline std::string Printable(std::string_view Text)
{
	std::string Out;
	for (const char C : Text)
	{
		const unsigned char U = static_cast<unsigned char>(C);
		if (U >= 0x20 && U < 0x7f && C != '\\')
		{
			Out += C;
		}
		else
		{
			char Escape[8];
			std::snprintf(Escape, sizeof(Escape), "\\x%02x", U);
			Out += Escape;
		}
	}
	return Out;
}

/** Runs when a check fails, before the abort that skips static destructors: say, to remove a temporary folder. */
inline void (*&CleanupOnFailure())()
{
	static void (*Cleanup)() = nullptr;
	return Cleanup;
}

[[noreturn]] inline void Fail(const char* File, int Line, const char* Condition, const std::string& Detail)
{
	std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n  %s\n", File, Line, Condition, Detail.c_str());
	if (void (*Cleanup)() = CleanupOnFailure())
	{
		Cleanup();
	}
	std::abort();
}

/**
 * What the ini writer leaves out (and reports): a key it cannot write so that
 * it reads back, or a section name with a line feed. The oracle of every
 * target whose data passes through an ini file.
 */
inline bool IsWritableIniKey(std::string_view Key)
{
	const auto IsBlank = [](char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\v' || C == '\f'; };
	if (Key.empty() || IsBlank(Key.front()) || IsBlank(Key.back()) || Key.find_first_of("=\n") != std::string_view::npos)
	{
		return false;
	}
	return std::string_view("+-.!;#[").find(Key.front()) == std::string_view::npos;
}
inline bool IsWritableIniSectionName(std::string_view Name) { return Name.find('\n') == std::string_view::npos; }

/** Reads an input front to back: a byte for a choice, then the rest as text. */
class FInput
{
public:
	FInput(const uint8_t* Data, size_t Size) : Text(reinterpret_cast<const char*>(Data), Size) {}

	/** The next byte (0 once the input is used up). */
	uint8_t Byte()
	{
		if (Text.empty())
		{
			return 0;
		}
		const uint8_t B = static_cast<uint8_t>(Text.front());
		Text.remove_prefix(1);
		return B;
	}
	/** Text up to the next Separator (which is dropped), or the rest. */
	std::string_view Until(char Separator)
	{
		const size_t At = Text.find(Separator);
		const std::string_view Piece = Text.substr(0, At);
		Text.remove_prefix(At == std::string_view::npos ? Text.size() : At + 1);
		return Piece;
	}
	std::string_view Rest()
	{
		const std::string_view Piece = Text;
		Text = {};
		return Piece;
	}
	bool Empty() const { return Text.empty(); }

private:
	std::string_view Text;
};
} // namespace NorvaFuzz

/** Stops the run when Condition is false; Detail (a std::string) is only built then. */
#define FUZZ_CHECK(Condition, Detail)                                            \
	do                                                                           \
	{                                                                            \
		if (!(Condition))                                                        \
		{                                                                        \
			::NorvaFuzz::Fail(__FILE__, __LINE__, #Condition, std::string(Detail)); \
		}                                                                        \
	} while (0)
