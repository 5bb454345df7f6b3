/*
 * Text helpers over byte strings that keep no state between calls. The UTF-8 functions step
 * through text with CodePointLengthAt, directly or through DecodeCodePointAt, so they agree on
 * where each unit ends, even in ill-formed input. Number reading comes in two kinds: Atoi and
 * Atoi64 take what they can and clamp, while ParseInteger and ParseNumber accept the whole text or
 * fail and leave the output untouched. Number writing uses to_chars, which does not depend on the
 * locale.
 */
#include "Misc/StringUtils.h"

#include "ParseNumbers.h"

#include <cstdarg>
#include <cstdio>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace StringUtils
{
int32 CompareIgnoreCase(std::string_view A, std::string_view B)
{
	const size_t Common = A.size() < B.size() ? A.size() : B.size();
	for (size_t I = 0; I < Common; ++I)
	{
		// Compared as unsigned bytes, so that non-ASCII bytes sort after ASCII whether or not char
		// is signed.
		const uint8 CA = uint8(FoldAscii(A[I]));
		const uint8 CB = uint8(FoldAscii(B[I]));
		if (CA != CB)
		{
			return CA < CB ? -1 : 1;
		}
	}
	if (A.size() == B.size())
	{
		return 0;
	}
	// With an equal common part the shorter text sorts first: "ab" before "abc".
	return A.size() < B.size() ? -1 : 1;
}

size_t FindIgnoreCase(std::string_view Haystack, std::string_view Needle, size_t StartPos)
{
	// StartPos is tested first so that the subtraction cannot wrap. Past this check Last is at
	// least StartPos, and an empty needle is found at StartPos itself.
	if (StartPos > Haystack.size() || Needle.size() > Haystack.size() - StartPos)
	{
		return std::string_view::npos;
	}
	const size_t Last = Haystack.size() - Needle.size();
	for (size_t I = StartPos; I <= Last; ++I)
	{
		if (EqualsIgnoreCase(Haystack.substr(I, Needle.size()), Needle))
		{
			return I;
		}
	}
	return std::string_view::npos;
}

bool StartsWithIgnoreCase(std::string_view Text, std::string_view Prefix)
{
	return Prefix.size() <= Text.size() && EqualsIgnoreCase(Text.substr(0, Prefix.size()), Prefix);
}

bool EndsWithIgnoreCase(std::string_view Text, std::string_view Suffix)
{
	// The size test must come first: with a longer suffix the subtraction would wrap and substr
	// would throw.
	return Suffix.size() <= Text.size() && EqualsIgnoreCase(Text.substr(Text.size() - Suffix.size()), Suffix);
}

std::string ToLower(std::string_view Text)
{
	std::string Out(Text);
	for (char& C : Out)
	{
		C = FoldAscii(C);
	}
	return Out;
}

std::string ToUpper(std::string_view Text)
{
	std::string Out(Text);
	for (char& C : Out)
	{
		C = UpperAscii(C);
	}
	return Out;
}

// The result points into Text, so it must not outlive the characters behind it. The functions
// returning std::string make a copy.
std::string_view TrimStartView(std::string_view Text)
{
	size_t Start = 0;
	while (Start < Text.size() && IsAsciiWhitespace(Text[Start]))
	{
		++Start;
	}
	return Text.substr(Start);
}

std::string_view TrimEndView(std::string_view Text)
{
	size_t End = Text.size();
	while (End > 0 && IsAsciiWhitespace(Text[End - 1]))
	{
		--End;
	}
	return Text.substr(0, End);
}

std::string_view TrimView(std::string_view Text) { return TrimEndView(TrimStartView(Text)); }
std::string TrimStart(std::string_view Text) { return std::string(TrimStartView(Text)); }
std::string TrimEnd(std::string_view Text) { return std::string(TrimEndView(Text)); }
std::string TrimStartAndEnd(std::string_view Text) { return std::string(TrimView(Text)); }

int32 ParseIntoArray(std::string_view Text, std::vector<std::string>& Out, std::string_view Delimiter, bool bCullEmpty)
{
	// Text must not view a string held in Out, because clearing would destroy it before it is
	// read.
	Out.clear();
	// An empty delimiter would match at every position without moving forward, so the whole text
	// is taken as one part.
	if (Delimiter.empty())
	{
		if (!Text.empty() || !bCullEmpty)
		{
			Out.emplace_back(Text);
		}
		return int32(Out.size());
	}
	size_t Start = 0;
	while (true)
	{
		const size_t At = Text.find(Delimiter, Start);
		// "a,,b" split at "," gives "a", "" and "b", or just "a" and "b" with culling. Without
		// culling, a trailing delimiter yields a last empty part and an empty text yields one
		// empty part.
		const std::string_view Part = Text.substr(Start, At == std::string_view::npos ? std::string_view::npos : At - Start);
		if (!Part.empty() || !bCullEmpty)
		{
			Out.emplace_back(Part);
		}
		if (At == std::string_view::npos)
		{
			break;
		}
		Start = At + Delimiter.size();
	}
	return int32(Out.size());
}

std::vector<std::string> ParseIntoArray(std::string_view Text, std::string_view Delimiter, bool bCullEmpty)
{
	std::vector<std::string> Out;
	ParseIntoArray(Text, Out, Delimiter, bCullEmpty);
	return Out;
}

void AppendQuoted(std::string& Out, std::string_view Text)
{
	// Room for the text and its two quotes; escapes may still make the string grow.
	Out.reserve(Out.size() + Text.size() + 2);
	Out += '"';
	for (const char C : Text)
	{
		switch (C)
		{
		case '\\': Out += "\\\\"; break;
		case '"': Out += "\\\""; break;
		case '\n': Out += "\\n"; break;
		case '\r': Out += "\\r"; break;
		case '\t': Out += "\\t"; break;
		// Other bytes, including UTF-8 sequences and the remaining control characters, pass
		// through unchanged.
		default: Out += C; break;
		}
	}
	Out += '"';
}

size_t CodePointLengthAt(std::string_view Text, size_t Pos)
{
	// Zero is returned only at or past the end. Inside the text the result is 1 to 4, so a loop
	// that adds it always moves forward.
	if (Pos >= Text.size())
	{
		return 0;
	}
	const uint8 Lead = uint8(Text[Pos]);
	if (Lead < 0x80)
	{
		return 1;
	}
	size_t Need = 0;
	uint8 Low = 0x80, High = 0xBF; // allowed range of the second byte
	if (Lead >= 0xC2 && Lead <= 0xDF)
	{
		Need = 1;
	}
	else if (Lead >= 0xE0 && Lead <= 0xEF)
	{
		Need = 2;
		Low = Lead == 0xE0 ? 0xA0 : 0x80; // no overlongs
		High = Lead == 0xED ? 0x9F : 0xBF; // no surrogates
	}
	else if (Lead >= 0xF0 && Lead <= 0xF4)
	{
		Need = 3;
		// F0 90 80 80 is U+10000, the first code point that needs four bytes; a lower second byte
		// would be an overlong form.
		Low = Lead == 0xF0 ? 0x90 : 0x80;
		High = Lead == 0xF4 ? 0x8F : 0xBF; // nothing past U+10FFFF
	}
	else
	{
		return 1; // continuation byte, C0/C1 or F5..FF on its own
	}
	size_t Length = 1;
	for (size_t I = 1; I <= Need; ++I)
	{
		if (Pos + I >= Text.size())
		{
			return Length; // truncated: the bytes so far are one ill-formed unit
		}
		const uint8 C = uint8(Text[Pos + I]);
		const uint8 Min = I == 1 ? Low : 0x80;
		const uint8 Max = I == 1 ? High : 0xBF;
		if (C < Min || C > Max)
		{
			// The offending byte is not consumed, as it may start a character of its own. In E2 82
			// 41 the length is 2, and 41 is then read as 'A'.
			return Length;
		}
		++Length;
	}
	return Length;
}

bool IsValidUtf8(std::string_view Text)
{
	size_t Pos = 0;
	while (Pos < Text.size())
	{
		const size_t Length = CodePointLengthAt(Text, Pos);
		const uint8 Lead = uint8(Text[Pos]);
		// The length the lead byte promises, or 0 for a byte that cannot lead. CodePointLengthAt
		// returns at least 1 here, so 0 never matches, and a cut-off sequence such as E2 82 fails
		// with 2 against 3.
		const size_t Expected = Lead < 0x80 ? 1 : Lead < 0xC2 ? 0 : Lead < 0xE0 ? 2 : Lead < 0xF0 ? 3 : Lead < 0xF5 ? 4 : 0;
		if (Length != Expected)
		{
			return false;
		}
		Pos += Length;
	}
	return true;
}

char32_t DecodeCodePointAt(std::string_view Text, size_t Pos, size_t& OutLength)
{
	// Pos may be at most Text.size(), as substr throws beyond that. At the very end the result is
	// U+FFFD with length 0.
	OutLength = CodePointLengthAt(Text, Pos);
	const std::string_view Unit = Text.substr(Pos, OutLength);
	// An ill-formed unit decodes to U+FFFD but keeps its byte length in OutLength, so callers can
	// step over it.
	if (Unit.empty() || !IsValidUtf8(Unit))
	{
		return 0xFFFD;
	}
	const uint8 Lead = uint8(Unit[0]);
	if (OutLength == 1)
	{
		return Lead;
	}
	// Keeps the payload bits of the lead byte; each further byte adds six. E2 82 AC goes from 0x2
	// to 0x82 to 0x20AC.
	char32_t CodePoint = Lead & (OutLength == 2 ? 0x1F : (OutLength == 3 ? 0x0F : 0x07));
	for (size_t Index = 1; Index < OutLength; ++Index)
	{
		CodePoint = (CodePoint << 6) | (uint8(Unit[Index]) & 0x3F);
	}
	return CodePoint;
}

bool AppendCodePoint(std::string& Out, char32_t CodePoint)
{
	// Surrogates and values past the Unicode range have no UTF-8 form; Out is left unchanged for
	// them.
	if ((CodePoint >= 0xD800 && CodePoint <= 0xDFFF) || CodePoint > 0x10FFFF)
	{
		return false;
	}
	if (CodePoint < 0x80)
	{
		Out += char(CodePoint);
	}
	else if (CodePoint < 0x800)
	{
		// U+00E9 becomes C3 A9: the upper bits 3 go into the lead byte, the lower six, 0x29, into
		// the second.
		Out += char(0xC0 | (CodePoint >> 6));
		Out += char(0x80 | (CodePoint & 0x3F));
	}
	else if (CodePoint < 0x10000)
	{
		Out += char(0xE0 | (CodePoint >> 12));
		Out += char(0x80 | ((CodePoint >> 6) & 0x3F));
		Out += char(0x80 | (CodePoint & 0x3F));
	}
	else
	{
		Out += char(0xF0 | (CodePoint >> 18));
		Out += char(0x80 | ((CodePoint >> 12) & 0x3F));
		Out += char(0x80 | ((CodePoint >> 6) & 0x3F));
		Out += char(0x80 | (CodePoint & 0x3F));
	}
	return true;
}

size_t CodePointCount(std::string_view Text)
{
	size_t Count = 0;
	for (size_t Pos = 0; Pos < Text.size(); Pos += CodePointLengthAt(Text, Pos))
	{
		// An ill-formed unit counts as one, whatever its length in bytes.
		++Count;
	}
	return Count;
}

size_t ByteOffsetOfCodePoint(std::string_view Text, size_t Index)
{
	// An index past the last code point gives Text.size(), so TruncateToCodePoints returns short
	// texts whole.
	size_t Pos = 0;
	for (size_t I = 0; I < Index && Pos < Text.size(); ++I)
	{
		Pos += CodePointLengthAt(Text, Pos);
	}
	return Pos;
}

std::string TruncateToCodePoints(std::string_view Text, size_t MaxCodePoints)
{
	return std::string(Text.substr(0, ByteOffsetOfCodePoint(Text, MaxCodePoints)));
}

size_t Utf16Length(std::string_view Text) { return Utf16IndexOfByteOffset(Text, Text.size()); }

size_t Utf16IndexOfByteOffset(std::string_view Text, size_t ByteOffset)
{
	size_t Units = 0;
	for (size_t Pos = 0; Pos < Text.size();)
	{
		size_t Length = 0;
		const char32_t CodePoint = DecodeCodePointAt(Text, Pos, Length);
		// An offset inside a character counts only the characters wholly before it. For "a"
		// followed by U+1F600, offset 3 gives 1 and offset 5 gives 3.
		if (Pos + Length > ByteOffset)
		{
			break;
		}
		Units += Utf16UnitsOf(CodePoint);
		Pos += Length;
	}
	return Units;
}

size_t ByteOffsetOfUtf16Index(std::string_view Text, size_t Utf16Index)
{
	size_t Units = 0;
	size_t Pos = 0;
	while (Pos < Text.size())
	{
		size_t Length = 0;
		const size_t Next = Units + Utf16UnitsOf(DecodeCodePointAt(Text, Pos, Length));
		// An index between the two halves of a surrogate pair falls back to the start of that
		// character: in "a" followed by U+1F600, index 2 gives byte 1.
		if (Next > Utf16Index)
		{
			break;
		}
		Units = Next;
		Pos += Length;
	}
	return Pos;
}

// Checks the shape only: an optional sign, digits and at most one dot. Exponents are refused, so
// "1e5" fails here although ParseNumber reads it.
bool IsNumeric(std::string_view Text)
{
	if (Text.empty())
	{
		return false;
	}
	size_t Pos = 0;
	if (Text[0] == '+' || Text[0] == '-')
	{
		Pos = 1;
	}
	bool bHasDot = false;
	for (; Pos < Text.size(); ++Pos)
	{
		if (Text[Pos] == '.')
		{
			if (bHasDot)
			{
				return false;
			}
			bHasDot = true;
		}
		else if (!IsAsciiDigit(Text[Pos]))
		{
			return false;
		}
	}
	return true;
}

// Reading stops at the first character that is not a digit, so "12abc" gives 12 and "abc" gives 0.
int64 Atoi64(std::string_view Text)
{
	size_t Pos = 0;
	while (Pos < Text.size() && IsAsciiWhitespace(Text[Pos]))
	{
		++Pos;
	}
	bool bNegative = false;
	if (Pos < Text.size() && (Text[Pos] == '+' || Text[Pos] == '-'))
	{
		bNegative = Text[Pos] == '-';
		++Pos;
	}
	// Accumulate the magnitude as unsigned; the limit keeps it in range.
	const uint64 Limit = bNegative ? uint64(std::numeric_limits<int64>::max()) + 1 : uint64(std::numeric_limits<int64>::max());
	uint64 Magnitude = 0;
	for (; Pos < Text.size() && IsAsciiDigit(Text[Pos]); ++Pos)
	{
		const uint64 Digit = uint64(Text[Pos] - '0');
		// Tests for overflow before multiplying. At 922337203685477580 a next digit of 7 still
		// fits a positive value, while 8 saturates. Once at the limit, every further digit ends up
		// here again.
		if (Magnitude > (Limit - Digit) / 10)
		{
			Magnitude = Limit; // saturate, but keep consuming digits
			continue;
		}
		Magnitude = Magnitude * 10 + Digit;
	}
	if (bNegative)
	{
		// The magnitude of the lowest int64 does not fit in a positive int64, so it cannot be
		// converted and negated like the others.
		return Magnitude == Limit ? std::numeric_limits<int64>::min() : -int64(Magnitude);
	}
	return int64(Magnitude);
}

int32 Atoi(std::string_view Text)
{
	// Read in 64 bits first; a value that already saturated there is clamped again to the int32
	// range.
	const int64 Value = Atoi64(Text);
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

bool ParseInteger(std::string_view Text, int64& Out)
{
	size_t Pos = 0;
	bool bNegative = false;
	if (Pos < Text.size() && (Text[Pos] == '+' || Text[Pos] == '-'))
	{
		bNegative = Text[Pos] == '-';
		++Pos;
	}
	uint32 Base = 10;
	// The prefix picks the base: "0x1F" is 31 and "010" is 8. A lone "0" stays decimal because two
	// characters are required.
	if (Text.size() - Pos >= 2 && Text[Pos] == '0' && (Text[Pos + 1] == 'x' || Text[Pos + 1] == 'X'))
	{
		Base = 16;
		Pos += 2;
	}
	else if (Text.size() - Pos >= 2 && Text[Pos] == '0')
	{
		Base = 8;
		Pos += 1;
	}
	if (Pos >= Text.size())
	{
		return false; // no digits ("", "+", "0x")
	}
	const uint64 Limit = bNegative ? uint64(std::numeric_limits<int64>::max()) + 1 : uint64(std::numeric_limits<int64>::max());
	uint64 Magnitude = 0;
	for (; Pos < Text.size(); ++Pos)
	{
		const char C = Text[Pos];
		uint32 Digit = 0;
		if (C >= '0' && C <= '9')
		{
			Digit = uint32(C - '0');
		}
		else if (C >= 'a' && C <= 'f')
		{
			Digit = uint32(C - 'a' + 10);
		}
		else if (C >= 'A' && C <= 'F')
		{
			Digit = uint32(C - 'A' + 10);
		}
		else
		{
			return false;
		}
		// Refuses digits foreign to the base, such as the 8 in "08" or the letter in "12a", and
		// also overflow, which Atoi64 would clamp.
		if (Digit >= Base || Magnitude > (Limit - Digit) / Base)
		{
			return false;
		}
		Magnitude = Magnitude * Base + Digit;
	}
	Out = bNegative ? (Magnitude == Limit ? std::numeric_limits<int64>::min() : -int64(Magnitude)) : int64(Magnitude);
	return true;
}

bool ParseNumber(std::string_view Text, double& Out)
{
	// Check the grammar first: from_chars alone would take "inf", "nan" and hex-like forms.
	size_t Pos = 0;
	bool bNegative = false;
	if (Pos < Text.size() && (Text[Pos] == '+' || Text[Pos] == '-'))
	{
		bNegative = Text[Pos] == '-';
		++Pos;
	}
	// The sign is left out of the range given to from_chars, which does not accept a leading '+'.
	const size_t NumberStart = Pos;
	size_t IntDigits = 0, FracDigits = 0;
	while (Pos < Text.size() && IsAsciiDigit(Text[Pos]))
	{
		++Pos;
		++IntDigits;
	}
	if (Pos < Text.size() && Text[Pos] == '.')
	{
		++Pos;
		while (Pos < Text.size() && IsAsciiDigit(Text[Pos]))
		{
			++Pos;
			++FracDigits;
		}
	}
	// "5." and ".5" are numbers, but a lone "." is not.
	if (IntDigits + FracDigits == 0)
	{
		return false;
	}
	if (Pos < Text.size() && (Text[Pos] == 'e' || Text[Pos] == 'E'))
	{
		++Pos;
		if (Pos < Text.size() && (Text[Pos] == '+' || Text[Pos] == '-'))
		{
			++Pos;
		}
		size_t ExpDigits = 0;
		while (Pos < Text.size() && IsAsciiDigit(Text[Pos]))
		{
			++Pos;
			++ExpDigits;
		}
		// An exponent mark needs digits after it, so "1e" and "1e+" are refused.
		if (ExpDigits == 0)
		{
			return false;
		}
	}
	if (Pos != Text.size())
	{
		return false;
	}
	double Value = 0.0;
	const char* First = Text.data() + NumberStart;
	const char* Last = Text.data() + Text.size();
	const std::from_chars_result Result = std::from_chars(First, Last, Value, std::chars_format::general);
	if (Result.ptr != Last)
	{
		return false;
	}
	// from_chars reports the same error for 1e999 and 1e-999 and leaves Value unmodified, so the
	// sign of the decimal magnitude has to tell them apart.
	if (Result.ec == std::errc::result_out_of_range)
	{
		// Too small rounds to zero, as a reader of a settings file expects; too large is refused.
		if (NorvaParse::DecimalMagnitude(Text.substr(NumberStart)) >= 0)
		{
			return false;
		}
		Value = 0.0;
	}
	else if (Result.ec != std::errc())
	{
		return false;
	}
	if (!std::isfinite(Value))
	{
		return false;
	}
	// The sign is applied last, so "-0" gives a negative zero.
	Out = bNegative ? -Value : Value;
	return true;
}

namespace
{
template <class T>
std::string SanitizeImpl(T Value, int32 MinFractionalDigits)
{
	if (std::isnan(Value))
	{
		return "nan";
	}
	if (std::isinf(Value))
	{
		return Value < 0 ? "-inf" : "inf";
	}
	char Buffer[512]; // a double's fixed form is at most ~330 characters
	const std::to_chars_result Result = std::to_chars(Buffer, Buffer + sizeof(Buffer), Value, std::chars_format::fixed);
	if (Result.ec != std::errc())
	{
		return "0.0";
	}
	std::string Out(Buffer, Result.ptr);
	size_t Dot = Out.find('.');
	if (Dot == std::string::npos)
	{
		Dot = Out.size();
		Out.push_back('.');
	}
	const size_t Fraction = Out.size() - Dot - 1;
	// A minimum only pads with zeros and never cuts digits: with 3, 2.5 becomes "2.500". Negative
	// values count as 0 and large ones stop at 64.
	const size_t MinFraction = MinFractionalDigits > 0 ? size_t(MinFractionalDigits < 64 ? MinFractionalDigits : 64) : 0;
	if (Fraction < MinFraction)
	{
		Out.append(MinFraction - Fraction, '0');
	}
	if (Out.back() == '.')
	{
		Out.pop_back(); // MinFractionalDigits 0 and a whole number
	}
	return Out;
}
} // namespace

std::string SanitizeFloat(double Value, int32 MinFractionalDigits) { return SanitizeImpl(Value, MinFractionalDigits); }
std::string SanitizeFloat(float Value, int32 MinFractionalDigits) { return SanitizeImpl(Value, MinFractionalDigits); }

// Unlike SanitizeFloat, this rounds to exactly the requested number of decimals.
std::string FormatFixed(double Value, int32 Decimals)
{
	if (std::isnan(Value))
	{
		return "nan";
	}
	if (std::isinf(Value))
	{
		return Value < 0 ? "-inf" : "inf";
	}
	// The cap keeps the text within the buffer: the largest double has 309 digits before the dot,
	// and sign, dot and 64 decimals bring it to 375.
	const int32 Precision = Decimals < 0 ? 0 : (Decimals > 64 ? 64 : Decimals);
	char Buffer[512];
	const std::to_chars_result Result =
		std::to_chars(Buffer, Buffer + sizeof(Buffer), Value, std::chars_format::fixed, Precision);
	if (Result.ec != std::errc())
	{
		return "0";
	}
	return std::string(Buffer, Result.ptr);
}
std::string Printf(const char* Format, ...)
{
	va_list Args;
	va_start(Args, Format);
	// Formatting takes two passes, one to measure and one to write. The first uses up its argument
	// list, so it works on a copy.
	va_list Measure;
	va_copy(Measure, Args);
	const int Length = std::vsnprintf(nullptr, 0, Format, Measure);
	va_end(Measure);
	std::string Out(Length > 0 ? size_t(Length) : 0, '\0');
	if (Length > 0)
	{
		// The size includes the terminating zero, which lands on the string's own terminator. A
		// formatting error or an empty result skips this and returns an empty string.
		std::vsnprintf(Out.data(), Out.size() + 1, Format, Args);
	}
	va_end(Args);
	return Out;
}
} // namespace StringUtils
