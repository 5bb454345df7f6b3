/*
 * Implements searching, slicing, splitting, editing and formatting for a string class built on
 * std::string, together with conversions between text and numbers. The slicing and inserting
 * methods clip positions through ClampIndex instead of failing, and searches report INDEX_NONE
 * when nothing matches. The FCString functions accept null pointers, and the numeric and bool
 * forms of LexFromString go through them and store a value whatever the text. LexTryParseString
 * instead reports failure and then leaves its output unchanged.
 */
#include "Containers/UnrealString.h"

#include "Misc/StringUtils.h"

#include <unicode/uchar.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
bool CharsEqual(char A, char B, ESearchCase::Type SearchCase)
{
	return SearchCase == ESearchCase::IgnoreCase ? StringUtils::FoldAscii(A) == StringUtils::FoldAscii(B) : A == B;
}

// Compares in place without building a substring. The length test comes first, so the loop cannot
// read past the end of Text.
bool MatchesAt(std::string_view Text, size_t At, std::string_view Needle, ESearchCase::Type SearchCase)
{
	if (At + Needle.size() > Text.size())
	{
		return false;
	}
	for (size_t I = 0; I < Needle.size(); ++I)
	{
		if (!CharsEqual(Text[At + I], Needle[I], SearchCase))
		{
			return false;
		}
	}
	return true;
}

// Takes 64 bits so that callers can add a start and a count without int32 overflow and clip the
// sum afterwards.
int32 ClampIndex(int64 Value, int32 Max)
{
	return Value < 0 ? 0 : (Value > Max ? Max : int32(Value));
}

/** Where a number's first significant digit stands: > 0 at or left of the units, <= 0 after the point. */
int64 DecimalMagnitude(std::string_view Number)
{
	// Leading zeros do not count: "123.4" gives 3, "0.5" gives 0 and "0.001" gives -2, one less
	// for each zero after the point. An exponent is then added, so "1e400" gives 401. Number must
	// not be empty, as its first character is read unchecked.
	int64 Magnitude = 0;
	size_t At = (Number[0] == '-') ? 1 : 0;
	bool bSignificant = false;
	for (; At < Number.size() && StringUtils::IsAsciiDigit(Number[At]); ++At)
	{
		bSignificant = bSignificant || Number[At] != '0';
		Magnitude += bSignificant ? 1 : 0;
	}
	if (At < Number.size() && Number[At] == '.')
	{
		for (++At; !bSignificant && At < Number.size() && StringUtils::IsAsciiDigit(Number[At]); ++At)
		{
			bSignificant = Number[At] != '0';
			Magnitude -= bSignificant ? 0 : 1;
		}
		// Digits left after the first significant one do not change the magnitude; they are
		// skipped only to reach an exponent.
		while (At < Number.size() && StringUtils::IsAsciiDigit(Number[At]))
		{
			++At;
		}
	}
	if (At < Number.size() && (Number[At] == 'e' || Number[At] == 'E'))
	{
		Magnitude += StringUtils::Atoi64(Number.substr(At + 1));
	}
	return Magnitude;
}

/** The longest leading number C's strtod would read (locale-free), or 0. */
double ParseLeadingNumber(const TCHAR* Text)
{
	if (!Text)
	{
		return 0.0;
	}
	std::string_view View = StringUtils::TrimStartView(Text);
	size_t End = 0;
	if (End < View.size() && (View[End] == '+' || View[End] == '-'))
	{
		++End;
	}
	bool bDigits = false;
	while (End < View.size() && StringUtils::IsAsciiDigit(View[End]))
	{
		++End;
		bDigits = true;
	}
	if (End < View.size() && View[End] == '.')
	{
		++End;
		while (End < View.size() && StringUtils::IsAsciiDigit(View[End]))
		{
			++End;
			bDigits = true;
		}
	}
	// A sign or a point alone is not a number; at least one digit must stand before or after the
	// point.
	if (!bDigits)
	{
		return 0.0;
	}
	if (End < View.size() && (View[End] == 'e' || View[End] == 'E'))
	{
		// The exponent is scanned with a separate index and accepted only if it has a digit. "2e"
		// and "2e+" therefore read as 2, with the rest ignored.
		size_t Exp = End + 1;
		if (Exp < View.size() && (View[Exp] == '+' || View[Exp] == '-'))
		{
			++Exp;
		}
		if (Exp < View.size() && StringUtils::IsAsciiDigit(View[Exp]))
		{
			while (Exp < View.size() && StringUtils::IsAsciiDigit(View[Exp]))
			{
				++Exp;
			}
			End = Exp;
		}
	}
	std::string_view Number = View.substr(0, End);
	// std::from_chars accepts a leading minus but not a plus, so the plus is cut off: "+12.5abc"
	// has been narrowed to "+12.5" and is parsed as "12.5".
	if (!Number.empty() && Number[0] == '+')
	{
		Number.remove_prefix(1);
	}
	double Result = 0.0;
	const auto [Ptr, Error] = std::from_chars(Number.data(), Number.data() + Number.size(), Result);
	// std::from_chars leaves Result untouched when the value is out of range and reports the same
	// error for too large and too small, so the magnitude of the text has to tell them apart.
	if (Error == std::errc::result_out_of_range)
	{
		// Too small reads as zero, too large as infinity (with the sign), as strtod does.
		const bool bNegative = Number[0] == '-';
		return DecimalMagnitude(Number) > 0 ? (bNegative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity())
											: (bNegative ? -0.0 : 0.0);
	}
	return Error == std::errc() ? Result : 0.0;
}

bool IsTrueWord(std::string_view Text)
{
	return StringUtils::EqualsIgnoreCase(Text, "true") || StringUtils::EqualsIgnoreCase(Text, "yes") || StringUtils::EqualsIgnoreCase(Text, "on");
}
} // namespace

bool FString::Equals(std::string_view Other, ESearchCase::Type SearchCase) const
{
	return SearchCase == ESearchCase::IgnoreCase ? StringUtils::EqualsIgnoreCase(*this, Other) : std::string_view(*this) == Other;
}

int32 FString::Compare(std::string_view Other, ESearchCase::Type SearchCase) const
{
	if (SearchCase == ESearchCase::IgnoreCase)
	{
		return StringUtils::CompareIgnoreCase(*this, Other);
	}
	// The library promises only the sign of the result, so it is reduced to -1, 0 or 1.
	const int Result = std::string_view(*this).compare(Other);
	return Result < 0 ? -1 : (Result > 0 ? 1 : 0);
}

// An empty prefix does not match, unlike in std::string_view::starts_with; EndsWith treats an
// empty suffix the same way. RemoveFromStart and RemoveFromEnd therefore return false for empty
// text.
bool FString::StartsWith(std::string_view Prefix, ESearchCase::Type SearchCase) const
{
	return !Prefix.empty() && MatchesAt(*this, 0, Prefix, SearchCase);
}

bool FString::EndsWith(std::string_view Suffix, ESearchCase::Type SearchCase) const
{
	// The size test must come before the subtraction, which is unsigned and would wrap for a
	// suffix longer than the string.
	return !Suffix.empty() && Suffix.size() <= size() && MatchesAt(*this, size() - Suffix.size(), Suffix, SearchCase);
}

// Returns the byte index of the first match at or after StartPosition, or, searching from the end,
// of the last match that ends at or before StartPosition. Empty search text is not found.
int32 FString::Find(std::string_view SubStr, ESearchCase::Type SearchCase, ESearchDir::Type SearchDir, int32 StartPosition) const
{
	const std::string_view Text(*this);
	if (SubStr.empty() || SubStr.size() > Text.size())
	{
		return INDEX_NONE;
	}
	if (SearchDir == ESearchDir::FromStart)
	{
		const size_t Start = StartPosition == INDEX_NONE || StartPosition < 0 ? 0 : size_t(StartPosition);
		for (size_t At = Start; At + SubStr.size() <= Text.size(); ++At)
		{
			if (MatchesAt(Text, At, SubStr, SearchCase))
			{
				return int32(At);
			}
		}
		return INDEX_NONE;
	}
	// Searching "a/b/c" for "/" from the end starts at 5 - 1 = 4 and finds index 3. With
	// StartPosition 3 it starts at 2 and finds index 1. The index is signed so that the loop can
	// end by passing below zero.
	const int64 End = StartPosition == INDEX_NONE || StartPosition > Len() ? Len() : StartPosition;
	for (int64 At = End - int64(SubStr.size()); At >= 0; --At)
	{
		if (MatchesAt(Text, size_t(At), SubStr, SearchCase))
		{
			return int32(At);
		}
	}
	return INDEX_NONE;
}

// OutIndex is written on failure too, as INDEX_NONE; FindLastChar does the same.
bool FString::FindChar(TCHAR Char, int32& OutIndex) const
{
	const size_t At = find(Char);
	OutIndex = At == npos ? INDEX_NONE : int32(At);
	return OutIndex != INDEX_NONE;
}

bool FString::FindLastChar(TCHAR Char, int32& OutIndex) const
{
	const size_t At = rfind(Char);
	OutIndex = At == npos ? INDEX_NONE : int32(At);
	return OutIndex != INDEX_NONE;
}

// Cuts at one match and leaves the separator out of both parts. "a=b=c" split at "=" gives "a" and
// "b=c" from the start, or "a=b" and "c" from the end. Without a match the outputs are not
// touched, and either output may be null.
bool FString::Split(std::string_view InS, FString* LeftS, FString* RightS, ESearchCase::Type SearchCase, ESearchDir::Type SearchDir) const
{
	const int32 At = Find(InS, SearchCase, SearchDir);
	if (At == INDEX_NONE)
	{
		return false;
	}
	// Read both parts before writing: an output may be this string.
	FString LeftPart = Left(At);
	FString RightPart = Mid(At + int32(InS.size()));
	if (LeftS)
	{
		*LeftS = std::move(LeftPart);
	}
	if (RightS)
	{
		*RightS = std::move(RightPart);
	}
	return true;
}

FString FString::Left(int32 Count) const
{
	return FString(substr(0, size_t(ClampIndex(Count, Len()))));
}

FString FString::Right(int32 Count) const
{
	// A negative Count keeps nothing and one beyond the length keeps the whole string; Left clips
	// in the same way.
	const int32 Kept = ClampIndex(Count, Len());
	return FString(substr(size_t(Len() - Kept)));
}

FString FString::Mid(int32 Start, int32 Count) const
{
	// A negative Start counts as 0 and does not shorten Count: Mid(-2, 3) of "abcdef" is "abc".
	// The sum is 64-bit, so Mid(4) with a huge Count clips to the length and gives "ef".
	const int64 End = int64(Start < 0 ? 0 : Start) + int64(Count);
	const int32 First = ClampIndex(Start, Len());
	const int32 Last = ClampIndex(End, Len());
	return Last > First ? FString(substr(size_t(First), size_t(Last - First))) : FString();
}

bool FString::RemoveFromStart(std::string_view Prefix, ESearchCase::Type SearchCase)
{
	if (!StartsWith(Prefix, SearchCase))
	{
		return false;
	}
	erase(0, Prefix.size());
	return true;
}

bool FString::RemoveFromEnd(std::string_view Suffix, ESearchCase::Type SearchCase)
{
	if (!EndsWith(Suffix, SearchCase))
	{
		return false;
	}
	erase(size() - Suffix.size());
	return true;
}

void FString::RemoveAt(int32 Index, int32 Count)
{
	const int32 First = ClampIndex(Index, Len());
	const int32 Last = ClampIndex(int64(First) + Count, Len());
	erase(size_t(First), size_t(Last - First));
}

// An index past the end appends and a negative one inserts at the front; the overload for text
// clips alike.
void FString::InsertAt(int32 Index, TCHAR Char)
{
	insert(size_t(ClampIndex(Index, Len())), 1, Char);
}

void FString::InsertAt(int32 Index, std::string_view Text)
{
	insert(size_t(ClampIndex(Index, Len())), Text);
}

FString FString::ToUpper() const
{
	return FString(StringUtils::ToUpper(*this));
}

FString FString::ToLower() const
{
	return FString(StringUtils::ToLower(*this));
}

FString FString::TrimStart() const
{
	return FString(StringUtils::TrimStartView(*this));
}

FString FString::TrimEnd() const
{
	return FString(StringUtils::TrimEndView(*this));
}

FString FString::TrimStartAndEnd() const
{
	return FString(StringUtils::TrimView(*this));
}

FString FString::TrimQuotes(bool* bQuotesRemoved) const
{
	// The size test keeps a lone quote from counting as both the opening and the closing one. Only
	// one pair is removed.
	const bool bQuoted = size() >= 2 && front() == '"' && back() == '"';
	if (bQuotesRemoved)
	{
		*bQuotesRemoved = bQuoted;
	}
	return bQuoted ? Mid(1, Len() - 2) : *this;
}

FString& FString::AppendInt(int32 Value)
{
	append(FromInt(Value));
	return *this;
}

FString& FString::operator/=(std::string_view Part)
{
	if (Part.empty())
	{
		return *this;
	}
	// Joins path parts with a single separator: "a" and "b", "a/" and "b", and "a/" and "/b" all
	// give "a/b". Backslashes count as separators, but the one added is a forward slash. An empty
	// left side adds none, so a relative part stays relative.
	const bool bHasSlash = !empty() && (back() == '/' || back() == '\\');
	const bool bPartSlash = Part.front() == '/' || Part.front() == '\\';
	if (!empty() && !bHasSlash && !bPartSlash)
	{
		push_back('/');
	}
	else if (bHasSlash && bPartSlash)
	{
		Part.remove_prefix(1);
	}
	append(Part);
	return *this;
}

FString FString::Replace(std::string_view From, std::string_view To, ESearchCase::Type SearchCase) const
{
	FString Result(*this);
	Result.ReplaceInline(From, To, SearchCase);
	return Result;
}

// Scans once from left to right and returns the number of replacements. Inserted text is not
// searched again, so replacing "a" with "aa" ends; replacing "aa" with "b" in "aaa" gives "ba" and
// returns 1.
int32 FString::ReplaceInline(std::string_view From, std::string_view To, ESearchCase::Type SearchCase)
{
	if (From.empty() || empty())
	{
		return 0;
	}
	// From and To may point into this string: copy them first.
	const std::string FromCopy(From);
	const std::string ToCopy(To);
	std::string Result;
	int32 Replaced = 0;
	size_t At = 0;
	while (At < size())
	{
		if (MatchesAt(*this, At, FromCopy, SearchCase))
		{
			Result += ToCopy;
			At += FromCopy.size();
			++Replaced;
		}
		else
		{
			Result += (*this)[At++];
		}
	}
	// The string is written only if something matched.
	if (Replaced > 0)
	{
		std::string::operator=(std::move(Result));
	}
	return Replaced;
}

FString FString::Reverse() const
{
	return FString(rbegin(), rend());
}

int32 FString::ParseIntoArray(TArray<FString>& Out, const TCHAR* Delimiter, bool bCullEmpty) const
{
	return StringUtils::ParseIntoArray(*this, Out, Delimiter ? Delimiter : "", bCullEmpty);
}

// Calls the overload that fills a std::vector, then moves each part into an FString. Out is
// replaced last, so Text may view a string that Out itself holds.
int32 StringUtils::ParseIntoArray(std::string_view Text, TArray<FString>& Out, std::string_view Delimiter, bool bCullEmpty)
{
	std::vector<std::string> Parts;
	StringUtils::ParseIntoArray(Text, Parts, Delimiter, bCullEmpty);
	TArray<FString> Result;
	Result.Reserve(int32(Parts.size()));
	for (std::string& Part : Parts)
	{
		Result.Add(FString(std::move(Part)));
	}
	Out = std::move(Result);
	return Out.Num();
}

int32 FString::ParseIntoArrayWS(TArray<FString>& Out, const TCHAR* ExtraDelimiter, bool bCullEmpty) const
{
	TArray<FString> Result;
	FString Current;
	const std::string_view Extra = ExtraDelimiter ? std::string_view(ExtraDelimiter) : std::string_view();
	// Ends the current entry at each separator. Without culling, neighbouring separators give
	// empty entries: "a, b" with "," as the extra delimiter becomes "a", "" and "b", while culling
	// leaves "a" and "b".
	const auto Flush = [&]() {
		if (!bCullEmpty || !Current.IsEmpty())
		{
			Result.Add(Current);
		}
		Current.Reset();
	};
	for (size_t At = 0; At < size();)
	{
		if (StringUtils::IsAsciiWhitespace((*this)[At]))
		{
			Flush();
			++At;
		}
		else if (!Extra.empty() && std::string_view(*this).substr(At, Extra.size()) == Extra)
		{
			Flush();
			At += Extra.size();
		}
		else
		{
			Current.push_back((*this)[At++]);
		}
	}
	// The last entry has no separator after it. Without culling, this also gives an empty string
	// one empty entry.
	Flush();
	Out = std::move(Result);
	return Out.Num();
}

int32 FString::ParseIntoArrayLines(TArray<FString>& Out, bool bCullEmpty) const
{
	TArray<FString> Result;
	FString Current;
	for (size_t At = 0; At < size(); ++At)
	{
		const char C = (*this)[At];
		if (C == '\r' || C == '\n')
		{
			// A carriage return followed by a newline is one line break, so the newline is
			// skipped; either character alone also ends a line.
			if (C == '\r' && At + 1 < size() && (*this)[At + 1] == '\n')
			{
				++At;
			}
			if (!bCullEmpty || !Current.IsEmpty())
			{
				Result.Add(Current);
			}
			Current.Reset();
		}
		else
		{
			Current.push_back(C);
		}
	}
	// Text after the last break is a line of its own. Without culling, "a\r\nb\n" gives "a", "b"
	// and an empty third line.
	if (!bCullEmpty || !Current.IsEmpty())
	{
		Result.Add(Current);
	}
	Out = std::move(Result);
	return Out.Num();
}

bool FString::IsNumeric() const
{
	return StringUtils::IsNumeric(*this);
}

bool FString::ToBool() const
{
	return FCString::ToBool(data());
}

FString FString::Printf(const TCHAR* Format, ...)
{
	va_list Args;
	va_start(Args, Format);
	FString Result = FormatV(Format, Args);
	va_end(Args);
	return Result;
}

FString FString::FormatV(const TCHAR* Format, va_list Args)
{
	if (!Format)
	{
		return FString();
	}
	char Buffer[512];
	va_list Copy;
	// A va_list can be walked only once, and long output needs a second pass. The first pass uses
	// the copy and leaves Args for the second.
	va_copy(Copy, Args);
	const int Needed = std::vsnprintf(Buffer, sizeof(Buffer), Format, Copy);
	va_end(Copy);
	// A negative result means that formatting failed, which gives an empty string.
	if (Needed < 0)
	{
		return FString();
	}
	// Needed leaves out the terminator, so 511 characters still fit in the buffer, while 512 take
	// the second pass.
	if (size_t(Needed) < sizeof(Buffer))
	{
		return FString(Buffer, size_t(Needed));
	}
	FString Result(size_t(Needed), '\0');
	// The size passed includes the terminator, which lands on the string's own closing null
	// character.
	std::vsnprintf(Result.data(), size_t(Needed) + 1, Format, Args);
	return Result;
}

FString FString::FromInt(int32 Value)
{
	// The longest value, "-2147483648", takes 11 characters, so the conversion cannot run out of
	// room. std::to_chars writes no terminator, hence the explicit length.
	char Buffer[16];
	const auto [End, Error] = std::to_chars(Buffer, Buffer + sizeof(Buffer), Value);
	(void)Error;
	return FString(Buffer, size_t(End - Buffer));
}

FString FString::SanitizeFloat(double Value, int32 MinFractionalDigits)
{
	return FString(StringUtils::SanitizeFloat(Value, MinFractionalDigits));
}

// ---- FCString ----

int32 FCString::Strcmp(const TCHAR* A, const TCHAR* B)
{
	const int Result = std::strcmp(A ? A : "", B ? B : "");
	return Result < 0 ? -1 : (Result > 0 ? 1 : 0);
}

int32 FCString::Stricmp(const TCHAR* A, const TCHAR* B)
{
	return StringUtils::CompareIgnoreCase(A ? A : "", B ? B : "");
}

int32 FCString::Strncmp(const TCHAR* A, const TCHAR* B, int32 Count)
{
	// Returns before the cast below, where a negative Count would turn into a huge unsigned
	// length.
	if (Count <= 0)
	{
		return 0;
	}
	const int Result = std::strncmp(A ? A : "", B ? B : "", size_t(Count));
	return Result < 0 ? -1 : (Result > 0 ? 1 : 0);
}

int32 FCString::Strnicmp(const TCHAR* A, const TCHAR* B, int32 Count)
{
	if (Count <= 0)
	{
		return 0;
	}
	const std::string_view ViewA(A ? A : "");
	const std::string_view ViewB(B ? B : "");
	// substr stops at the end of a shorter string, so Count may exceed either length.
	return StringUtils::CompareIgnoreCase(ViewA.substr(0, size_t(Count)), ViewB.substr(0, size_t(Count)));
}

int32 FCString::Atoi(const TCHAR* Text)
{
	return StringUtils::Atoi(Text ? Text : "");
}

int64 FCString::Atoi64(const TCHAR* Text)
{
	return StringUtils::Atoi64(Text ? Text : "");
}

float FCString::Atof(const TCHAR* Text)
{
	return float(ParseLeadingNumber(Text));
}

double FCString::Atod(const TCHAR* Text)
{
	return ParseLeadingNumber(Text);
}

bool FCString::IsNumeric(const TCHAR* Text)
{
	return StringUtils::IsNumeric(Text ? Text : "");
}

bool FCString::ToBool(const TCHAR* Text)
{
	if (!Text)
	{
		return false;
	}
	// True for "true", "yes" or "on" in any case, or for text that Atoi reads as a nonzero number.
	return IsTrueWord(Text) || Atoi(Text) != 0;
}

// ---- Lex ----

FString LexToString(int32 Value)
{
	return FString::FromInt(Value);
}

FString LexToString(uint32 Value)
{
	return FString(std::to_string(Value));
}

FString LexToString(int64 Value)
{
	return FString(std::to_string(Value));
}

FString LexToString(uint64 Value)
{
	return FString(std::to_string(Value));
}

FString LexToString(float Value)
{
	// "%f" prints six decimals, so 1.5 becomes "1.500000" and 0.0000001 becomes "0.000000".
	return FString::Printf("%f", double(Value));
}

FString LexToString(double Value)
{
	return FString::Printf("%f", Value);
}

void LexFromString(FString& OutValue, const TCHAR* Text)
{
	OutValue = Text ? Text : "";
}

void LexFromString(bool& OutValue, const TCHAR* Text)
{
	OutValue = FCString::ToBool(Text);
}

void LexFromString(int32& OutValue, const TCHAR* Text)
{
	OutValue = FCString::Atoi(Text);
}

void LexFromString(int64& OutValue, const TCHAR* Text)
{
	OutValue = FCString::Atoi64(Text);
}

void LexFromString(uint32& OutValue, const TCHAR* Text)
{
	const int64 Value = FCString::Atoi64(Text);
	// Read as 64 bits so that values outside the range can be clipped: -5 becomes 0 and 5000000000
	// becomes 4294967295.
	OutValue = Value < 0 ? 0u : (Value > int64(0xffffffffu) ? 0xffffffffu : uint32(Value));
}

void LexFromString(float& OutValue, const TCHAR* Text)
{
	OutValue = FCString::Atof(Text);
}

void LexFromString(double& OutValue, const TCHAR* Text)
{
	OutValue = FCString::Atod(Text);
}

bool LexTryParseString(int64& OutValue, const TCHAR* Text)
{
	int64 Value = 0;
	if (!Text || !StringUtils::ParseInteger(Text, Value))
	{
		return false;
	}
	OutValue = Value;
	return true;
}

bool LexTryParseString(int32& OutValue, const TCHAR* Text)
{
	// The 64-bit local selects the int64 overload and leaves room for the range test. A value such
	// as 3000000000 is refused, not clipped.
	int64 Value = 0;
	if (!LexTryParseString(Value, Text) || Value < std::numeric_limits<int32>::min() || Value > std::numeric_limits<int32>::max())
	{
		return false;
	}
	OutValue = int32(Value);
	return true;
}

bool LexTryParseString(double& OutValue, const TCHAR* Text)
{
	double Value = 0.0;
	if (!Text || !StringUtils::ParseNumber(Text, Value))
	{
		return false;
	}
	OutValue = Value;
	return true;
}

bool LexTryParseString(float& OutValue, const TCHAR* Text)
{
	double Value = 0.0;
	// The range is tested before narrowing, because converting a double beyond the float range is
	// undefined. An infinity fails the same test.
	if (!LexTryParseString(Value, Text) || Value > double(std::numeric_limits<float>::max()) || Value < -double(std::numeric_limits<float>::max()))
	{
		return false;
	}
	OutValue = float(Value);
	return true;
}

// Stricter than FCString::ToBool: only the listed words, "1" and "0" are accepted, so "2" fails
// here and leaves OutValue as it was.
bool LexTryParseString(bool& OutValue, const TCHAR* Text)
{
	if (!Text)
	{
		return false;
	}
	const std::string_view View(Text);
	if (IsTrueWord(View) || View == "1")
	{
		OutValue = true;
		return true;
	}
	if (StringUtils::EqualsIgnoreCase(View, "false") || StringUtils::EqualsIgnoreCase(View, "no") || StringUtils::EqualsIgnoreCase(View, "off") || View == "0")
	{
		OutValue = false;
		return true;
	}
	return false;
}

bool FChar::IsAlpha(char32_t CodePoint) { return u_isalpha(UChar32(CodePoint)) != 0; }
// ICU counts decimal digits of every script, not just 0 to 9, so a true result does not mean that
// subtracting '0' gives the digit's value.
bool FChar::IsDigit(char32_t CodePoint) { return u_isdigit(UChar32(CodePoint)) != 0; }

bool FChar::IsControl(char32_t CodePoint)
{
	// C0, DEL and C1 controls and the line and paragraph separators; format characters (joiners) are text.
	const int8_t Type = u_charType(UChar32(CodePoint));
	return Type == U_CONTROL_CHAR || Type == U_LINE_SEPARATOR || Type == U_PARAGRAPH_SEPARATOR;
}
