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
inline std::string_view SkipLeadingBlanks(std::string_view Text)
{
	size_t I = 0;
	while (I < Text.size() && StringUtils::IsAsciiWhitespace(Text[I]))
	{
		++I;
	}
	return Text.substr(I);
}

/** Leading decimal integer, saturated to int64. */
inline int64 AtoiLeading(std::string_view Text) { return StringUtils::Atoi64(Text); }
/** Leading decimal integer, saturated to int32. */
inline int32 AtoiLeading32(std::string_view Text) { return StringUtils::Atoi(Text); }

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
