// The string helpers on any bytes: UTF-8 decoding walks the text in steps
// that add up to it, re-encoding valid text gives it back byte for byte,
// cuts never split a sequence, case folding and splitting can be undone, and
// the strict number readers read back what the number writers write.

#include "NorvaFuzz.h"

#include "Misc/StringUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
using NorvaFuzz::Printable;

void CheckCodePoints(std::string_view Text)
{
	std::string Encoded;
	size_t Count = 0;
	bool bAllWellFormed = true;
	for (size_t Pos = 0; Pos < Text.size(); ++Count)
	{
		size_t Length = 0;
		const char32_t CodePoint = StringUtils::DecodeCodePointAt(Text, Pos, Length);
		// A length of at least 1 is what carries the loop to its end.
		FUZZ_CHECK(Length >= 1 && Length <= 4 && Length == StringUtils::CodePointLengthAt(Text, Pos), Printable(Text));
		FUZZ_CHECK(StringUtils::ByteOffsetOfCodePoint(Text, Count) == Pos, Printable(Text));
		std::string One;
		const bool bEncoded = StringUtils::AppendCodePoint(One, CodePoint);
		FUZZ_CHECK(bEncoded, Printable(Text));
		const bool bWellFormed = One == Text.substr(Pos, Length);
		// A step is well formed if encoding its code point gives the same bytes. Text that really
		// contains U+FFFD passes this way too; only a replaced sequence differs from its source.
		FUZZ_CHECK(bWellFormed || CodePoint == U'\xFFFD', "an ill-formed sequence decodes to U+FFFD: " + Printable(Text));
		bAllWellFormed = bAllWellFormed && bWellFormed;
		Encoded += One;
		Pos += Length;
	}
	FUZZ_CHECK(Count == StringUtils::CodePointCount(Text), Printable(Text));
	FUZZ_CHECK(StringUtils::IsValidUtf8(Text) == bAllWellFormed, Printable(Text));
	FUZZ_CHECK(StringUtils::IsValidUtf8(Encoded), "the re-encoding is valid: " + Printable(Encoded));
	FUZZ_CHECK(!bAllWellFormed || Encoded == Text, "valid text re-encodes to itself: " + Printable(Text));

	// The step grows with Keep (0, 1, 2, 4, 7, 11, 17), so long texts need few cuts. With a Count
	// of 3 the last cut asks for 4 code points and must return all 3.
	for (size_t Keep = 0; Keep <= Count + 1; Keep += 1 + Keep / 2)
	{
		const std::string Cut = StringUtils::TruncateToCodePoints(Text, Keep);
		FUZZ_CHECK(Text.substr(0, Cut.size()) == Cut, Printable(Text));
		FUZZ_CHECK(Cut.size() == StringUtils::ByteOffsetOfCodePoint(Text, Keep), Printable(Text));
		FUZZ_CHECK(StringUtils::CodePointCount(Cut) == std::min(Keep, Count), Printable(Text));
	}
}

void CheckCaseAndSplitting(std::string_view Text)
{
	const std::string Upper = StringUtils::ToUpper(Text);
	const std::string Lower = StringUtils::ToLower(Text);
	FUZZ_CHECK(StringUtils::EqualsIgnoreCase(Upper, Lower) && StringUtils::EqualsIgnoreCase(Text, Upper), Printable(Text));
	// Texts that are equal when case is ignored must share a hash, or a hashed container would
	// miss one by the other.
	FUZZ_CHECK(StringUtils::HashIgnoreCase(Upper) == StringUtils::HashIgnoreCase(Lower), Printable(Text));
	// Empty text counts as well: an empty needle must be found at 0.
	FUZZ_CHECK(StringUtils::CompareIgnoreCase(Upper, Text) == 0 && StringUtils::FindIgnoreCase(Upper, Lower) == 0, Printable(Text));
	// Holds only if no two lower-case letters share an upper-case one, since the way back could
	// not tell them apart.
	FUZZ_CHECK(StringUtils::ToLower(Upper) == Lower, Printable(Text));

	const std::string_view Trimmed = StringUtils::TrimView(Text);
	FUZZ_CHECK(StringUtils::TrimView(Trimmed) == Trimmed && Text.find(Trimmed) != std::string_view::npos, Printable(Text));

	// Splitting without culling, joined again with the delimiter, is the text.
	for (const std::string_view Delimiter : {",", "\xc3\xa9", "ab"})
	{
		std::vector<std::string> Parts;
		StringUtils::ParseIntoArray(Text, Parts, Delimiter, false);
		std::string Joined;
		for (size_t Index = 0; Index < Parts.size(); ++Index)
		{
			// Each part but the first gets the delimiter in front, so empty parts matter: "a,,b"
			// splits into "a", "" and "b", and losing the middle one would give "a,b".
			Joined += (Index ? std::string(Delimiter) : std::string()) + Parts[Index];
		}
		FUZZ_CHECK(Joined == Text, Printable(Text) + " split at " + Printable(Delimiter));
	}
}

void CheckNumbers(std::string_view Text)
{
	double Number = 0.0;
	if (StringUtils::ParseNumber(Text, Number))
	{
		// Text for an infinity or a NaN must be refused, not parsed.
		FUZZ_CHECK(std::isfinite(Number), Printable(Text));
		double Again = 0.0;
		const std::string Written = StringUtils::SanitizeFloat(Number);
		FUZZ_CHECK(StringUtils::ParseNumber(Written, Again) && Again == Number, Printable(Text) + " written " + Written);
		// A double beyond the float range, such as 1e39, has no defined conversion to float.
		if (std::fabs(Number) <= double(std::numeric_limits<float>::max()))
		{
			const float Narrow = float(Number);
			const std::string Single = StringUtils::SanitizeFloat(Narrow);
			// Compared as floats because the text is parsed as a double: if 0.1f is written as
			// 0.1, the double 0.1 differs from 0.1f until it is narrowed.
			FUZZ_CHECK(StringUtils::ParseNumber(Single, Again) && float(Again) == Narrow, Printable(Text) + " written " + Single);
		}
	}
	int64 Integer = 0;
	if (StringUtils::ParseInteger(Text, Integer))
	{
		int64 Again = 0;
		// Covers the whole int64 range; the smallest value has no positive counterpart, so a
		// reader cannot build it by negating.
		FUZZ_CHECK(StringUtils::ParseInteger(std::to_string(Integer), Again) && Again == Integer, Printable(Text));
		FUZZ_CHECK(StringUtils::Atoi64(std::to_string(Integer)) == Integer, Printable(Text));
	}
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	// Built with its size, so null bytes inside the input are checked like any others.
	const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
	CheckCodePoints(Text);
	CheckCaseAndSplitting(Text);
	CheckNumbers(Text);
	return 0;
}
