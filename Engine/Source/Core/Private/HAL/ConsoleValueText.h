/*
 * Converts console values between text, bool, int32 and float. The Parse functions read typed text
 * and write their output only on success. TConsoleValueTraits wraps them per stored type: From*
 * functions write into that type and may refuse an input, while To* functions read out of it and
 * give a value in every case. Integer and boolean text goes through the floating-point parser, so
 * one number grammar serves all the numeric types.
 */
#pragma once
// Text forms of console values and the conversions between the four types.

#include "CoreTypes.h"
#include "Containers/Aliases.h"
#include "Misc/StringUtils.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <type_traits>

namespace NorvaConsole
{
inline bool IsBlank(char C) { return StringUtils::IsAsciiWhitespace(C); }

/** Decimal text, as a number literal may be written ("+2", "1.5", "1.5f", "1e3"); finite only. */
template <class TFloat>
bool ParseFloatingText(std::string_view Text, TFloat& Out)
{
	Text = StringUtils::TrimView(Text);
	if (!Text.empty() && Text.front() == '+')
	{
		Text.remove_prefix(1); // from_chars takes no plus sign
		// Without this test "+-2" would lose its plus and then parse as -2.
		if (!Text.empty() && (Text.front() == '-' || Text.front() == '+'))
		{
			return false;
		}
	}
	// One suffix letter is dropped, so "1.5f" is parsed as "1.5". With "1.5ff" both letters stay
	// and the full-length test below refuses the text; a lone "f" is kept and refused the same
	// way.
	if (Text.size() > 1 && (Text.back() == 'f' || Text.back() == 'F') && Text[Text.size() - 2] != 'f'
		&& Text[Text.size() - 2] != 'F')
	{
		Text.remove_suffix(1);
	}
	if (Text.empty())
	{
		return false;
	}
	TFloat Value = 0;
	const char* End = Text.data() + Text.size();
	const auto [Ptr, Ec] = std::from_chars(Text.data(), End, Value);
	// Ptr must reach End, or "12abc" would read as 12. from_chars also accepts "nan" and
	// "infinity", hence the finiteness test.
	if (Ec != std::errc() || Ptr != End || !std::isfinite(Value))
	{
		return false;
	}
	Out = Value;
	return true;
}

/** Truncates toward zero and clamps to the int32 range (the cast alone is undefined out of range). */
inline int32 TruncateToInt32(double Value)
{
	// NaN fails both range comparisons below and would reach the undefined cast.
	if (std::isnan(Value))
	{
		return 0;
	}
	const double Truncated = std::trunc(Value);
	// A double holds both int32 limits exactly, so these comparisons lose nothing: -2.9 gives -2
	// and 3e9 gives 2147483647.
	if (Truncated <= double(std::numeric_limits<int32>::min()))
	{
		return std::numeric_limits<int32>::min();
	}
	if (Truncated >= double(std::numeric_limits<int32>::max()))
	{
		return std::numeric_limits<int32>::max();
	}
	return int32(Truncated);
}

// Parses as double, which holds every int32 exactly, so "1e3" gives 1000 and "2.9" gives 2. A
// finite number outside the range is clamped and still counts as success; text that is no number
// leaves Out untouched.
inline bool ParseIntText(std::string_view Text, int32& Out)
{
	double Value = 0;
	if (!ParseFloatingText(Text, Value))
	{
		return false;
	}
	Out = TruncateToInt32(Value);
	return true;
}

/** "true"/"false", "yes"/"no", "on"/"off" (any case), or a number (non-zero is true). */
inline bool ParseBoolText(std::string_view Text, bool& Out)
{
	Text = StringUtils::TrimView(Text);
	for (const char* Word : {"true", "yes", "on"})
	{
		if (StringUtils::EqualsIgnoreCase(Text, Word))
		{
			Out = true;
			return true;
		}
	}
	for (const char* Word : {"false", "no", "off"})
	{
		if (StringUtils::EqualsIgnoreCase(Text, Word))
		{
			Out = false;
			return true;
		}
	}
	double Value = 0;
	if (!ParseFloatingText(Text, Value))
	{
		return false;
	}
	// "0.5" and "-1" are true; "0" and "-0" are false.
	Out = Value != 0.0;
	return true;
}

/** The shortest text that reads back as the same float. */
inline FString FloatToText(float Value)
{
	char Buffer[64];
	const auto [Ptr, Ec] = std::to_chars(Buffer, Buffer + sizeof(Buffer), Value);
	// to_chars writes no terminator, so Ptr marks the end of the text. 64 characters are ample for
	// a float's shortest form: 0.1f gives "0.1".
	return Ec == std::errc() ? FString(Buffer, Ptr) : FString("0");
}

inline FString BoolToText(bool Value) { return Value ? "true" : "false"; }

/** Per-type conversions; From* return false when the type cannot hold the input. */
template <class T> struct TConsoleValueTraits;

template <>
struct TConsoleValueTraits<int32>
{
	static constexpr const char* TypeName = "int";
	static bool FromText(std::string_view Text, int32& Out) { return ParseIntText(Text, Out); }
	static bool FromBool(bool V, int32& Out) { Out = V ? 1 : 0; return true; }
	static bool FromInt(int32 V, int32& Out) { Out = V; return true; }
	static bool FromFloat(float V, int32& Out)
	{
		// Infinity is refused here, although TruncateToInt32 could clamp it; a large finite value
		// such as 1e10f is clamped to 2147483647.
		if (!std::isfinite(V))
		{
			return false;
		}
		Out = TruncateToInt32(V);
		return true;
	}
	static bool ToBool(int32 V) { return V != 0; }
	static int32 ToInt(int32 V) { return V; }
	// Beyond 2^24 a float cannot hold every integer, so 16777217 reads as 16777216.
	static float ToFloat(int32 V) { return float(V); }
	static FString ToText(int32 V) { return std::to_string(V); }
};

template <>
struct TConsoleValueTraits<float>
{
	static constexpr const char* TypeName = "float";
	static bool FromText(std::string_view Text, float& Out) { return ParseFloatingText(Text, Out); }
	static bool FromBool(bool V, float& Out) { Out = V ? 1.0f : 0.0f; return true; }
	static bool FromInt(int32 V, float& Out) { Out = float(V); return true; }
	static bool FromFloat(float V, float& Out)
	{
		if (!std::isfinite(V))
		{
			return false;
		}
		Out = V;
		return true;
	}
	static bool ToBool(float V) { return V != 0.0f; }
	// The From* functions above store finite values only, so what can happen here is truncation
	// and clamping.
	static int32 ToInt(float V) { return TruncateToInt32(V); }
	static float ToFloat(float V) { return V; }
	static FString ToText(float V) { return FloatToText(V); }
};

template <>
struct TConsoleValueTraits<bool>
{
	static constexpr const char* TypeName = "bool";
	static bool FromText(std::string_view Text, bool& Out) { return ParseBoolText(Text, Out); }
	static bool FromBool(bool V, bool& Out) { Out = V; return true; }
	static bool FromInt(int32 V, bool& Out) { Out = V != 0; return true; }
	static bool FromFloat(float V, bool& Out)
	{
		// Unlike in the int, float and string traits, infinity is accepted: it is non-zero and
		// therefore true. NaN alone has no answer.
		if (std::isnan(V))
		{
			return false;
		}
		Out = V != 0.0f;
		return true;
	}
	static bool ToBool(bool V) { return V; }
	static int32 ToInt(bool V) { return V ? 1 : 0; }
	static float ToFloat(bool V) { return V ? 1.0f : 0.0f; }
	static FString ToText(bool V) { return BoolToText(V); }
};

template <>
struct TConsoleValueTraits<FString>
{
	static constexpr const char* TypeName = "string";
	// Stored as given, blanks included. The text is parsed anew by each numeric or boolean read.
	static bool FromText(std::string_view Text, FString& Out) { Out = FString(Text); return true; }
	static bool FromBool(bool V, FString& Out) { Out = BoolToText(V); return true; }
	static bool FromInt(int32 V, FString& Out) { Out = std::to_string(V); return true; }
	static bool FromFloat(float V, FString& Out)
	{
		// FloatToText would write "inf" or "nan", which ParseFloatingText refuses on the way back.
		if (!std::isfinite(V))
		{
			return false;
		}
		Out = FloatToText(V);
		return true;
	}
	// Text that is no value of the asked type reads as zero, as the engine's string variables do.
	static bool ToBool(const FString& V)
	{
		bool Out = false;
		return ParseBoolText(V, Out) && Out;
	}
	static int32 ToInt(const FString& V)
	{
		int32 Out = 0;
		return ParseIntText(V, Out) ? Out : 0;
	}
	static float ToFloat(const FString& V)
	{
		float Out = 0.0f;
		return ParseFloatingText(V, Out) ? Out : 0.0f;
	}
	static FString ToText(const FString& V) { return V; }
};
} // namespace NorvaConsole
