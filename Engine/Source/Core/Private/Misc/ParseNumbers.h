#pragma once
// Text to number and back, as the engine's Atoi/Atof/ToBool read text:
// the leading number counts, text without one reads as 0. Locale-free.

#include "CoreTypes.h"
#include "Misc/StringUtils.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace NorvaParse
{
inline bool IsBlank(char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n' || C == '\v' || C == '\f'; }

inline std::string_view SkipLeadingBlanks(std::string_view Text)
{
	size_t I = 0;
	while (I < Text.size() && IsBlank(Text[I]))
	{
		++I;
	}
	return Text.substr(I);
}

/** Leading decimal integer, clamped to int64. */
inline int64 AtoiLeading(std::string_view Text)
{
	Text = SkipLeadingBlanks(Text);
	bool bNegative = false;
	if (!Text.empty() && (Text[0] == '+' || Text[0] == '-'))
	{
		bNegative = Text[0] == '-';
		Text.remove_prefix(1);
	}
	uint64 Magnitude = 0;
	bool bOverflow = false;
	for (char C : Text)
	{
		if (C < '0' || C > '9')
		{
			break;
		}
		if (Magnitude > (std::numeric_limits<uint64>::max() - uint64(C - '0')) / 10)
		{
			bOverflow = true;
			break;
		}
		Magnitude = Magnitude * 10 + uint64(C - '0');
	}
	const uint64 Limit = bNegative ? uint64(std::numeric_limits<int64>::max()) + 1 : uint64(std::numeric_limits<int64>::max());
	if (bOverflow || Magnitude > Limit)
	{
		Magnitude = Limit;
	}
	return bNegative ? int64(0 - Magnitude) : int64(Magnitude);
}

inline int32 AtoiLeading32(std::string_view Text)
{
	const int64 Value = AtoiLeading(Text);
	if (Value > std::numeric_limits<int32>::max())
	{
		return std::numeric_limits<int32>::max();
	}
	if (Value < std::numeric_limits<int32>::min())
	{
		return std::numeric_limits<int32>::min();
	}
	return int32(Value);
}

/** Leading floating-point number (decimal or exponent form, inf/nan as from_chars reads them). */
inline double AtofLeading(std::string_view Text)
{
	Text = SkipLeadingBlanks(Text);
	if (!Text.empty() && Text[0] == '+')
	{
		Text.remove_prefix(1);
	}
	double Value = 0.0;
	const std::from_chars_result Result = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
	if (Result.ec == std::errc::result_out_of_range)
	{
		// from_chars leaves the value alone on overflow; the sign of the text decides.
		const bool bNegative = !Text.empty() && Text[0] == '-';
		const size_t Exponent = std::string_view(Text.data(), size_t(Result.ptr - Text.data())).find_first_of("eE");
		const bool bTiny = Exponent != std::string_view::npos && Exponent + 1 < Text.size() && Text[Exponent + 1] == '-';
		return bTiny ? (bNegative ? -0.0 : 0.0) : (bNegative ? -HUGE_VAL : HUGE_VAL);
	}
	return Result.ec == std::errc() ? Value : 0.0;
}

inline float AtofLeadingFloat(std::string_view Text)
{
	const double Value = AtofLeading(Text);
	if (std::isfinite(Value) && std::fabs(Value) > double(std::numeric_limits<float>::max()))
	{
		return Value < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
	}
	return float(Value);
}

inline bool ToBool(std::string_view Text)
{
	using StringUtils::EqualsIgnoreCase;
	if (EqualsIgnoreCase(Text, "True") || EqualsIgnoreCase(Text, "Yes") || EqualsIgnoreCase(Text, "On"))
	{
		return true;
	}
	if (EqualsIgnoreCase(Text, "False") || EqualsIgnoreCase(Text, "No") || EqualsIgnoreCase(Text, "Off"))
	{
		return false;
	}
	return AtoiLeading(Text) != 0;
}

/** Shortest text that reads back as the same value. */
template <class T>
inline std::string ShortestText(T Value)
{
	char Buffer[64];
	const std::to_chars_result Result = std::to_chars(Buffer, Buffer + sizeof(Buffer), Value);
	return Result.ec == std::errc() ? std::string(Buffer, Result.ptr) : std::string("0");
}
} // namespace NorvaParse
