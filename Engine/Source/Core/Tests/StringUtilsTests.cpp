/*
 * Checks the text helpers: comparison and hashing without regard to ASCII case, trimming,
 * splitting, UTF-8 and UTF-16 positions, and the reading and printing of numbers. Most tests run a
 * table of inputs with their expected results. Outputs are often preset to a marker value, which
 * shows whether a call replaced them or left them alone. The random test near the end combines the
 * helpers and checks what must hold between them, such as a printed number reading back to the
 * same bits.
 */
#include "Misc/StringUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace StringUtils;

TEST(StringUtilsTest, CaseInsensitiveCompareFindAndAffixes)
{
	EXPECT_EQ(CompareIgnoreCase("Apple", "apple"), 0);
	EXPECT_LT(CompareIgnoreCase("apple", "Banana"), 0);
	EXPECT_GT(CompareIgnoreCase("b", "A"), 0);
	EXPECT_LT(CompareIgnoreCase("abc", "ABCD"), 0); // prefix first
	EXPECT_GT(CompareIgnoreCase("\xC3\xA9", "z"), 0); // bytes compare unsigned: UTF-8 after ASCII
	EXPECT_EQ(CompareIgnoreCase("\xC3\x89", "\xC3\xA9"), CompareIgnoreCase("\xC3\x89", "\xC3\xA9")); // no folding beyond ASCII
	EXPECT_NE(CompareIgnoreCase("\xC3\x89", "\xC3\xA9"), 0);

	EXPECT_EQ(FindIgnoreCase("Hello World", "WORLD"), 6u);
	EXPECT_EQ(FindIgnoreCase("aXaX", "xa", 2), std::string_view::npos);
	// The position counts from the start of the whole text, not from the offset where the search
	// began.
	EXPECT_EQ(FindIgnoreCase("aXaX", "x", 2), 3u);
	// Empty text is found at the offset itself, up to and including the end of the text, but not
	// beyond it.
	EXPECT_EQ(FindIgnoreCase("abc", "", 3), 3u);
	EXPECT_EQ(FindIgnoreCase("abc", "", 4), std::string_view::npos);
	EXPECT_EQ(FindIgnoreCase("ab", "abc"), std::string_view::npos);

	EXPECT_TRUE(StartsWithIgnoreCase("ScalabilityGroups", "scal"));
	EXPECT_FALSE(StartsWithIgnoreCase("Sc", "scal"));
	EXPECT_TRUE(EndsWithIgnoreCase("GameUserSettings.INI", ".ini"));
	EXPECT_FALSE(EndsWithIgnoreCase("ini", ".ini"));
	EXPECT_EQ(HashIgnoreCase("MaxFPS"), HashIgnoreCase("maxfps"));
	// The word-wide fold agrees with the byte fold for every byte, in every lane.
	for (int32 Byte = 0; Byte < 256; ++Byte)
	{
		for (int32 Lane = 0; Lane < 8; ++Lane)
		{
			// Puts the tested byte into one lane and, unless that is the lowest, a capital Z into
			// the lowest. The Z must fold to 0x7A whatever the other byte is, so a carry or borrow
			// between lanes would show.
			const uint64 Word = uint64(uint8(Byte)) << (Lane * 8) | (Lane == 0 ? 0 : 0x5A);
			const uint64 Expected = uint64(uint8(FoldAscii(char(Byte)))) << (Lane * 8) | (Lane == 0 ? 0 : 0x7A);
			ASSERT_EQ(FoldAsciiWord(Word), Expected) << "byte " << Byte << " lane " << Lane;
		}
	}
	const std::string Mixed = "Norva.Settings.Audio.MASTER_Volume\xC3\x89";
	// Running through each prefix length also covers tails shorter than a machine word and a cut
	// inside the last two-byte character.
	for (size_t Length = 0; Length <= Mixed.size(); ++Length)
	{
		EXPECT_EQ(HashIgnoreCase(Mixed.substr(0, Length)), HashIgnoreCase(ToLower(Mixed.substr(0, Length)))) << Length;
	}
	// The explicit length keeps the trailing zero byte. A hash that padded short text with zeros
	// and left out the length would make these two equal.
	EXPECT_NE(HashIgnoreCase("a"), HashIgnoreCase(std::string_view("a\0", 2)));
	EXPECT_NE(HashIgnoreCase("Setting12"), HashIgnoreCase("Setting21"));

	std::map<std::string, int, FCaseInsensitiveLess> Sorted{{"beta", 2}, {"Alpha", 1}};
	EXPECT_EQ(Sorted.begin()->first, "Alpha");
	// The lookup goes through the map's comparator, so it ignores case too, and keys that differ
	// only in case are one entry.
	EXPECT_EQ(Sorted.count("ALPHA"), 1u);
}

TEST(StringUtilsTest, CaseAndTrim)
{
	// Only ASCII letters change; the bytes of the accented letter pass through as they are.
	EXPECT_EQ(ToLower("MiXeD \xC3\x89 9"), "mixed \xC3\x89 9");
	EXPECT_EQ(ToUpper("mixed \xC3\xA9"), "MIXED \xC3\xA9");
	EXPECT_EQ(TrimStart(" \t\r\n x y \v\f"), "x y \v\f");
	EXPECT_EQ(TrimEnd(" \t x y \v\f\n"), " \t x y");
	EXPECT_EQ(TrimStartAndEnd("\n  x y  \r\n"), "x y");
	EXPECT_EQ(TrimStartAndEnd(" \t "), "");
	EXPECT_EQ(TrimStartAndEnd("\xC2\xA0x\xC2\xA0"), "\xC2\xA0x\xC2\xA0"); // only ASCII whitespace
}

TEST(StringUtilsTest, ParseIntoArrayWithAndWithoutEmptyParts)
{
	struct FCase
	{
		const char* Text;
		const char* Delimiter;
		// When false, n delimiters give n + 1 parts, so even empty text gives one empty part. When
		// true, empty parts are dropped and empty text gives none. An empty delimiter does not
		// split.
		bool bCullEmpty;
		std::vector<std::string> Expected;
	} Cases[] = {
		{"a,b,,c", ",", true, {"a", "b", "c"}},
		{"a,b,,c", ",", false, {"a", "b", "", "c"}},
		{",a,", ",", false, {"", "a", ""}},
		{",a,", ",", true, {"a"}},
		{"", ",", true, {}},
		{"", ",", false, {""}},
		{"a::b:::c", "::", false, {"a", "b", ":c"}},
		{" a , b ", ",", true, {" a ", " b "}}, // parts are not trimmed
		{"abc", "", true, {"abc"}},
		{"", "", true, {}},
	};
	for (const FCase& C : Cases)
	{
		// Starts with an old entry to show that the call replaces the array's contents and does
		// not append to them.
		std::vector<std::string> Out{"stale"};
		const int32 Count = ParseIntoArray(C.Text, Out, C.Delimiter, C.bCullEmpty);
		EXPECT_EQ(Out, C.Expected) << "'" << C.Text << "' cull=" << C.bCullEmpty;
		EXPECT_EQ(Count, int32(C.Expected.size()));
	}
}

TEST(StringUtilsTest, CodePointsNeverSplitASequence)
{
	const std::string Text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z"; // a é € 😀 z
	EXPECT_EQ(CodePointCount(Text), 5u);
	EXPECT_TRUE(IsValidUtf8(Text));
	// Indexed by the number of code points kept. The full text stands at 5, its exact length, and
	// again at 6, where the limit is larger than the text.
	const char* Prefixes[] = {"", "a", "a\xC3\xA9", "a\xC3\xA9\xE2\x82\xAC", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", Text.c_str(), Text.c_str()};
	for (size_t N = 0; N < UE_ARRAY_COUNT(Prefixes); ++N)
	{
		EXPECT_EQ(TruncateToCodePoints(Text, N), Prefixes[N]) << N;
	}
	// The three characters before it take 1 + 2 + 3 = 6 bytes.
	EXPECT_EQ(ByteOffsetOfCodePoint(Text, 3), 6u);

	// Ill-formed input: each maximal ill-formed part is one unit, kept whole.
	struct FCase
	{
		// A std::string and not a pointer, so that the case with a zero byte keeps its full
		// length.
		std::string Text;
		size_t Count;
	} Cases[] = {
		{"\x80\x80", 2},		   // stray continuation bytes
		{"\xE2\x82", 1},		   // truncated at the end
		{"\xE2\x82z", 2},		   // truncated before an ASCII byte
		{"\xC0\xAF", 2},		   // overlong lead is ill-formed by itself
		{"\xED\xA0\x80", 3},	   // a surrogate: lead, then two stray bytes
		{"\xF4\x90\x80\x80", 4},   // beyond U+10FFFF
		{"\xF0\x9F\x98", 1},	   // truncated 4-byte sequence
		{std::string("a\0b", 3), 3},
	};
	for (const FCase& C : Cases)
	{
		EXPECT_EQ(CodePointCount(C.Text), C.Count) << C.Text;
		// The case with the zero byte is well formed and is the exception that the second
		// condition lets through; the others must be rejected.
		EXPECT_FALSE(IsValidUtf8(C.Text) && C.Text.find('\0') == std::string::npos) << C.Text;
	}
	// The cut-off sequence counts as one unit, so a limit of 1 keeps both its bytes. The literal
	// is split because the "a" would otherwise be read as part of the hex escape.
	EXPECT_EQ(TruncateToCodePoints("\xE2\x82" "abc", 1), "\xE2\x82");
	EXPECT_EQ(TruncateToCodePoints("ab\xF0\x9F\x98", 3), "ab\xF0\x9F\x98");
}

TEST(StringUtilsTest, Utf16PlacesCountPairsAsTwoAndNeverFallBetweenThem)
{
	// a é 日 😀 z: 1 + 1 + 1 + 2 + 1 units; bytes 1 + 2 + 3 + 4 + 1.
	const std::string Text = "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80z";
	EXPECT_EQ(Utf16Length(Text), 6u);
	struct FCase
	{
		size_t Utf16;
		size_t Byte;
	} Cases[] = {{0, 0}, {1, 1}, {2, 3}, {3, 6}, {4, 6} /* between the halves: the pair's start */, {5, 10}, {6, 11}, {99, 11}};
	for (const FCase& C : Cases)
	{
		// An index past the end gives the length of the text, as 99 does with 11.
		EXPECT_EQ(ByteOffsetOfUtf16Index(Text, C.Utf16), C.Byte) << C.Utf16;
	}
	const size_t ByteToUnits[][2] = {{0, 0}, {1, 1}, {2, 1} /* inside é */, {3, 2}, {6, 3}, {8, 3} /* inside 😀 */, {10, 5}, {11, 6}};
	for (const auto& C : ByteToUnits)
	{
		// An offset inside a character gives the index at which that character starts.
		EXPECT_EQ(Utf16IndexOfByteOffset(Text, C[0]), C[1]) << C[0];
	}
	EXPECT_EQ(Utf16Length("\xE2\x82"), 1u) << "an ill-formed part is one unit, as its U+FFFD would be";
}

TEST(StringUtilsTest, IsNumericKeepsTheEngineRules)
{
	struct FCase
	{
		const char* Text;
		bool bNumeric;
	} Cases[] = {
		{"0", true}, {"-12", true}, {"+12", true}, {"1.5", true}, {".5", true}, {"5.", true},
		{"+", true}, {"-", true}, {".", true}, // the engine accepts a sign or point alone
		{"", false}, {"1.2.3", false}, {"1e5", false}, {" 1", false}, {"1 ", false}, {"--1", false},
		{"0x10", false}, {"1,5", false},
	};
	for (const FCase& C : Cases)
	{
		EXPECT_EQ(IsNumeric(C.Text), C.bNumeric) << "'" << C.Text << "'";
	}
	// The zero byte is part of the text and makes it non-numeric. The literal is split because
	// "\02" would be read as a single octal escape.
	EXPECT_FALSE(IsNumeric(std::string_view("1\0" "2", 3)));
}

TEST(StringUtilsTest, AtoiReadsALeadingIntegerAndSaturates)
{
	// Leading blanks and one sign are skipped, then digits are read up to the first other
	// character; no digits give 0. Values out of range stop at the nearest limit. The lowest one
	// is written as a subtraction because 2147483648 itself does not fit the type.
	struct FCase
	{
		const char* Text;
		int32 Expected;
	} Cases[] = {
		{"42", 42}, {"  \t-17xyz", -17}, {"+8", 8}, {"12.9", 12}, {"abc", 0}, {"", 0}, {"-", 0},
		{"0x1F", 0}, {"2147483647", 2147483647}, {"2147483648", 2147483647}, {"-2147483648", -2147483647 - 1},
		{"-99999999999999999999999", -2147483647 - 1}, {"99999999999999999999999", 2147483647}, {"- 5", 0},
	};
	for (const FCase& C : Cases)
	{
		EXPECT_EQ(Atoi(C.Text), C.Expected) << "'" << C.Text << "'";
	}
	EXPECT_EQ(Atoi64("9223372036854775807"), std::numeric_limits<int64>::max());
	EXPECT_EQ(Atoi64("9223372036854775808"), std::numeric_limits<int64>::max());
	EXPECT_EQ(Atoi64("-9223372036854775808"), std::numeric_limits<int64>::min());
	EXPECT_EQ(Atoi64("-9223372036854775809"), std::numeric_limits<int64>::min());
}

TEST(StringUtilsTest, ParseIntegerIsStrict)
{
	// The prefix selects the base: 0x is hexadecimal and a leading zero octal, so "017" is 8 + 7 =
	// 15 and "08" fails. The whole text must be used up. Out of range is a failure here, not a
	// limit, and "0x8000000000000000" does not wrap round to a negative number.
	struct FCase
	{
		const char* Text;
		bool bOk;
		int64 Expected;
	} Cases[] = {
		{"0", true, 0}, {"42", true, 42}, {"-42", true, -42}, {"+7", true, 7},
		{"0x1F", true, 31}, {"0X1f", true, 31}, {"-0x10", true, -16}, {"017", true, 15}, {"-010", true, -8}, {"00", true, 0},
		{"9223372036854775807", true, std::numeric_limits<int64>::max()},
		{"-9223372036854775808", true, std::numeric_limits<int64>::min()},
		{"0x7FFFFFFFFFFFFFFF", true, std::numeric_limits<int64>::max()},
		{"9223372036854775808", false, 0}, {"-9223372036854775809", false, 0}, {"0x8000000000000000", false, 0},
		{"99999999999999999999", false, 0},
		{"12a", false, 0}, {"", false, 0}, {"+", false, 0}, {"-", false, 0}, {"0x", false, 0}, {"08", false, 0},
		{"019", false, 0}, {" 1", false, 0}, {"1 ", false, 0}, {"1.0", false, 0}, {"0xG", false, 0}, {"--1", false, 0},
		{"+-1", false, 0}, {"1e3", false, 0},
	};
	for (const FCase& C : Cases)
	{
		int64 Out = 123;
		EXPECT_EQ(ParseInteger(C.Text, Out), C.bOk) << "'" << C.Text << "'";
		EXPECT_EQ(Out, C.bOk ? C.Expected : 123) << "'" << C.Text << "'"; // untouched on failure
	}
}

TEST(StringUtilsTest, ParseNumberIsCultureInvariantAndWholeText)
{
	// A value too small for a double is accepted as 0, while one too large is refused. A zero with
	// a huge exponent is still 0 and passes. The names of infinity and not-a-number are refused,
	// so success means a finite value.
	struct FCase
	{
		const char* Text;
		bool bOk;
		double Expected;
	} Cases[] = {
		{"0", true, 0.0}, {"1.5", true, 1.5}, {"-2.25", true, -2.25}, {"+3", true, 3.0}, {".5", true, 0.5}, {"5.", true, 5.0},
		{"1e3", true, 1000.0}, {"2.5E-2", true, 0.025}, {"1e-400", true, 0.0}, {"0e999999999999", true, 0.0},
		{"1e400", false, 0}, {"123456789e99999999999999999999", false, 0},
		{"inf", false, 0}, {"-inf", false, 0}, {"nan", false, 0}, {"infinity", false, 0}, {"0x10", false, 0},
		{"1,5", false, 0}, {"", false, 0}, {".", false, 0}, {"-", false, 0}, {"1e", false, 0}, {"1e+", false, 0},
		{" 1", false, 0}, {"1 ", false, 0}, {"1.2.3", false, 0}, {"++1", false, 0},
	};
	for (const FCase& C : Cases)
	{
		double Out = 99.0;
		EXPECT_EQ(ParseNumber(C.Text, Out), C.bOk) << "'" << C.Text << "'";
		EXPECT_EQ(Out, C.bOk ? C.Expected : 99.0) << "'" << C.Text << "'";
	}
}

TEST(StringUtilsTest, SanitizeFloatAndFixedFormatting)
{
	EXPECT_EQ(SanitizeFloat(0.5), "0.5");
	EXPECT_EQ(SanitizeFloat(1.0), "1.0");
	EXPECT_EQ(SanitizeFloat(-3.0), "-3.0");
	EXPECT_EQ(SanitizeFloat(0.1), "0.1");
	EXPECT_EQ(SanitizeFloat(0.1f), "0.1"); // shortest for the float, not for its double widening
	EXPECT_EQ(SanitizeFloat(1e20), "100000000000000000000.0");
	EXPECT_EQ(SanitizeFloat(1.0, 0), "1");
	// The second argument is the least number of decimals: 3 pads "1.5" to "1.500", and 0 above
	// drops the ".0" that the default adds.
	EXPECT_EQ(SanitizeFloat(1.5, 3), "1.500");
	EXPECT_EQ(SanitizeFloat(std::numeric_limits<double>::infinity()), "inf");
	EXPECT_EQ(SanitizeFloat(std::nan("")), "nan");
	EXPECT_EQ(FormatFixed(2.0 / 3.0, 2), "0.67");
	EXPECT_EQ(FormatFixed(1.0, 0), "1");
	EXPECT_EQ(FormatFixed(-0.5, 3), "-0.500");
	// A negative number of decimals is treated as none.
	EXPECT_EQ(FormatFixed(1.25, -4), "1");
}

// Random bytes through every parser: nothing may crash or trip the sanitizers,
// and the results must keep their invariants.
TEST(StringUtilsTest, RandomInputsKeepParsersSafe)
{
	// The fixed seed gives the same inputs on each run, so a failure can be repeated.
	std::mt19937_64 Random(20240611);
	const char Alphabet[] = "0123456789+-.eExXabfF \t,\x80\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xED\xA0\xFF\0";
	for (int32 Iteration = 0; Iteration < 20000; ++Iteration)
	{
		std::string Text(size_t(Random() % 24), '\0');
		for (char& C : Text)
		{
			// About a quarter of the bytes are arbitrary; the rest come from characters that
			// numbers and UTF-8 are made of, so that more inputs get far into the parsers. The
			// subtraction leaves out the literal's terminator but keeps the zero byte written
			// before it.
			C = (Random() % 4 == 0) ? char(Random() % 256) : Alphabet[Random() % (sizeof(Alphabet) - 1)];
		}
		int64 Integer = 0;
		// Leaves out hexadecimal and octal text, which the two readers treat differently: "-017"
		// is -15 for one and -17 for the other. The comparison in the index gives 1 when there is
		// a sign, and so finds the first digit. The size check lets a lone "0" through.
		if (ParseInteger(Text, Integer) && Text.find_first_of("xX") == std::string::npos && (Text.size() < 2 || Text[Text[0] == '-' || Text[0] == '+'] != '0'))
		{
			EXPECT_EQ(Integer, Atoi64(Text)) << Text; // plain decimal: both readers agree
		}
		double Number = 0.0;
		if (ParseNumber(Text, Number))
		{
			EXPECT_TRUE(std::isfinite(Number)) << Text;
		}
		(void)IsNumeric(Text);
		(void)Atoi(Text);
		const size_t Count = CodePointCount(Text);
		const size_t Cut = size_t(Random() % 8);
		const std::string Truncated = TruncateToCodePoints(Text, Cut);
		// Truncation may only cut off the end, so the result has to be a prefix of the input,
		// ill-formed bytes included.
		EXPECT_EQ(Text.compare(0, Truncated.size(), Truncated), 0);
		EXPECT_EQ(CodePointCount(Truncated), std::min(Cut, Count));
		if (IsValidUtf8(Text))
		{
			EXPECT_TRUE(IsValidUtf8(Truncated)) << Text;
		}
		std::vector<std::string> Parts;
		ParseIntoArray(Text, Parts, ",", false);
		std::string Joined;
		for (size_t I = 0; I < Parts.size(); ++I)
		{
			Joined += (I ? "," : "") + Parts[I];
		}
		// Holds only because empty parts are kept; with culling, repeated commas would be lost.
		EXPECT_EQ(Joined, Text);
	}

	// Printed numbers read back exactly.
	for (int32 Iteration = 0; Iteration < 5000; ++Iteration)
	{
		// Random bits reach the whole range of exponents, including very small numbers, which
		// random decimal values would seldom do. Infinities and not-a-number are skipped below
		// because the parser refuses them.
		uint64 Bits = Random();
		double Value = 0.0;
		std::memcpy(&Value, &Bits, sizeof(Value));
		if (std::isfinite(Value))
		{
			double Back = 0.0;
			ASSERT_TRUE(ParseNumber(SanitizeFloat(Value), Back)) << SanitizeFloat(Value);
			// Compares bits because == would treat 0.0 and -0.0 as equal and miss a lost sign.
			EXPECT_EQ(std::memcmp(&Back, &Value, sizeof(Value)), 0) << SanitizeFloat(Value);
		}
		const int64 Integer = int64(Random());
		int64 IntegerBack = 0;
		// The printed form has no leading zeros, so it is not taken for octal.
		ASSERT_TRUE(ParseInteger(std::to_string(Integer), IntegerBack));
		EXPECT_EQ(IntegerBack, Integer);
	}
}

TEST(StringUtilsCodePoints, EncodeAndDecodeOneCodePoint)
{
	// The first four values need one, two, three and four bytes, and the last is the highest code
	// point there is.
	for (const char32_t CodePoint : {char32_t(0x41), char32_t(0xE9), char32_t(0x20AC), char32_t(0x1F600), char32_t(0x10FFFF)})
	{
		std::string Text;
		ASSERT_TRUE(StringUtils::AppendCodePoint(Text, CodePoint));
		size_t Length = 0;
		EXPECT_EQ(StringUtils::DecodeCodePointAt(Text, 0, Length), CodePoint);
		EXPECT_EQ(Length, Text.size());
	}
	std::string Text;
	EXPECT_FALSE(StringUtils::AppendCodePoint(Text, 0xD800));
	EXPECT_FALSE(StringUtils::AppendCodePoint(Text, 0x110000));
	// Neither the surrogate nor the value beyond the range has added any bytes.
	EXPECT_TRUE(Text.empty());
	size_t Length = 0;
	// The length covers the two bytes of the broken sequence, so a loop that advances by it still
	// moves on.
	EXPECT_EQ(StringUtils::DecodeCodePointAt("\xE2\x82", 0, Length), char32_t(0xFFFD)); // cut short
	EXPECT_EQ(Length, 2u);
}
