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

/**
 * Decimal exponent of the leading non-zero digit of an unsigned decimal
 * number ("123" -> 2, "0.05" -> -2, "1e-400" -> -400); saturates, and the
 * lowest value for zero. What tells too small from too large when a reader
 * reports a number out of range.
 */
inline int64 DecimalMagnitude(std::string_view Number)
{
	const size_t ExpAt = Number.find_first_of("eE");
	const std::string_view Mantissa = Number.substr(0, ExpAt);
	const int64 Exponent = ExpAt == std::string_view::npos ? 0 : StringUtils::Atoi64(Number.substr(ExpAt + 1));
	const size_t Dot = Mantissa.find('.');
	const size_t IntLength = Dot == std::string_view::npos ? Mantissa.size() : Dot;
	const size_t First = Mantissa.find_first_of("123456789");
	if (First == std::string_view::npos)
	{
		return std::numeric_limits<int64>::min(); // zero
	}
	const int64 Lead = First < IntLength ? int64(IntLength - First - 1) : -int64(First - IntLength);
	// Lead is bounded by the text's length, so only the exponent can be extreme.
	if (Exponent > 0 && Lead > std::numeric_limits<int64>::max() - Exponent)
	{
		return std::numeric_limits<int64>::max();
	}
	if (Exponent < 0 && Lead < std::numeric_limits<int64>::min() - Exponent)
	{
		return std::numeric_limits<int64>::min();
	}
	return Lead + Exponent;
}

/**
 * Leading floating-point number (decimal or exponent form, inf/nan as
 * from_chars reads them). A number too small to hold reads as 0, one too
 * large as infinity, each with the text's sign.
 */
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
		// from_chars leaves the value alone out of range; the text's magnitude and sign decide.
		const bool bNegative = !Text.empty() && Text[0] == '-';
		const std::string_view Number(Text.data() + (bNegative ? 1 : 0), size_t(Result.ptr - Text.data()) - (bNegative ? 1 : 0));
		const bool bTiny = DecimalMagnitude(Number) < 0;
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
