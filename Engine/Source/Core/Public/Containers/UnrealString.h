#pragma once
// FString with the engine's API. Storage is UTF-8 here (UTF-16 in the
// engine): Len, indices and counts are in bytes. Where the plug-ins count
// characters they count code points with the StringUtils helpers, which never
// split a sequence.
//
// Differences from the engine kept on purpose: ==, < and the hash that TMap
// and TSet keys use are case-sensitive (the engine's ignore case); code that
// wants either says so with Equals/Compare and ESearchCase, or with the
// ignore-case key functions of Containers/Map.h.

#include "CoreTypes.h"
#include "Containers/Array.h"

#include <cstdarg>
#include <functional>
#include <string>
#include <string_view>

namespace ESearchCase
{
enum Type
{
	CaseSensitive,
	IgnoreCase,
};
}

namespace ESearchDir
{
enum Type
{
	FromStart,
	FromEnd,
};
}

class FString : public std::string
{
public:
	using std::string::string;
	FString() = default;
	FString(const FString&) = default;
	FString(FString&&) noexcept = default;
	FString& operator=(const FString&) = default;
	FString& operator=(FString&&) noexcept = default;
	FString(const std::string& Other) : std::string(Other) {}
	FString(std::string&& Other) noexcept : std::string(std::move(Other)) {}
	FString& operator=(const TCHAR* Other)
	{
		std::string::operator=(Other ? Other : "");
		return *this;
	}
	FString& operator=(TCHAR Char)
	{
		std::string::operator=(Char);
		return *this;
	}
	FString& operator=(const std::string& Other)
	{
		std::string::operator=(Other);
		return *this;
	}
	FString& operator=(std::string&& Other) noexcept
	{
		std::string::operator=(std::move(Other));
		return *this;
	}

	// ---- Size and access ----

	/** Bytes of UTF-8 (the engine counts UTF-16 units). */
	int32 Len() const { return int32(size()); }
	bool IsEmpty() const { return size() == 0; }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Len(); }
	/** The text for format and log calls: FString::Printf("%s", *Name). */
	const TCHAR* operator*() const { return data(); }
	void Empty(int32 Slack = 0)
	{
		clear();
		shrink_to_fit();
		if (Slack > 0)
		{
			reserve(size_t(Slack));
		}
	}
	void Reset(int32 Slack = 0)
	{
		clear();
		if (Slack > 0)
		{
			reserve(size_t(Slack));
		}
	}
	void Reserve(int32 Count)
	{
		if (Count > 0)
		{
			reserve(size_t(Count));
		}
	}

	/** Hides std::string's substr so that the standard parts the layer itself reads stay FStrings. */
	FString substr(size_t Pos = 0, size_t Count = npos) const { return FString(std::string::substr(Pos, Count)); }

	// ---- Comparison ----

	bool Equals(std::string_view Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const;
	/** <0, 0 or >0. */
	int32 Compare(std::string_view Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const;
	bool StartsWith(std::string_view Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool EndsWith(std::string_view Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;

	// ---- Search ----

	/**
	 * Index of the first (FromStart) or last (FromEnd) match, or INDEX_NONE.
	 * FromStart searches from StartPosition on; FromEnd finds matches that
	 * end at or before StartPosition. An empty needle matches nowhere.
	 */
	int32 Find(std::string_view SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const;
	bool Contains(std::string_view SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart) const
	{
		return Find(SubStr, SearchCase, SearchDir) != INDEX_NONE;
	}
	bool FindChar(TCHAR Char, int32& OutIndex) const;
	bool FindLastChar(TCHAR Char, int32& OutIndex) const;
	template <class Predicate>
	int32 FindLastCharByPredicate(Predicate Pred, int32 Count) const
	{
		for (int32 Index = (Count < Len() ? Count : Len()) - 1; Index >= 0; --Index)
		{
			if (Pred((*this)[size_t(Index)]))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
	template <class Predicate>
	int32 FindLastCharByPredicate(Predicate Pred) const
	{
		return FindLastCharByPredicate(Pred, Len());
	}
	/** Splits at the first (or last) match of InS; false and the outputs untouched when there is none. */
	bool Split(std::string_view InS, FString* LeftS, FString* RightS, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart) const;

	// ---- Parts (counts are clamped, never out of range) ----

	FString Left(int32 Count) const;
	FString Right(int32 Count) const;
	FString Mid(int32 Start, int32 Count = 0x7fffffff) const;
	FString LeftChop(int32 Count) const { return Left(Len() - (Count < 0 ? 0 : Count)); }
	FString RightChop(int32 Count) const { return Mid(Count); }
	void LeftInline(int32 Count) { *this = Left(Count); }
	void RightInline(int32 Count) { *this = Right(Count); }
	void MidInline(int32 Start, int32 Count = 0x7fffffff) { *this = Mid(Start, Count); }
	void LeftChopInline(int32 Count) { *this = LeftChop(Count); }
	void RightChopInline(int32 Count) { *this = RightChop(Count); }
	bool RemoveFromStart(std::string_view Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	bool RemoveFromEnd(std::string_view Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	void RemoveAt(int32 Index, int32 Count = 1);
	void InsertAt(int32 Index, TCHAR Char);
	void InsertAt(int32 Index, std::string_view Text);

	// ---- Case and white space (ASCII, as the engine's character helpers) ----

	FString ToUpper() const;
	FString ToLower() const;
	void ToUpperInline() { *this = ToUpper(); }
	void ToLowerInline() { *this = ToLower(); }
	FString TrimStart() const;
	FString TrimEnd() const;
	FString TrimStartAndEnd() const;
	void TrimStartInline() { *this = TrimStart(); }
	void TrimEndInline() { *this = TrimEnd(); }
	void TrimStartAndEndInline() { *this = TrimStartAndEnd(); }
	FString TrimQuotes(bool* bQuotesRemoved = nullptr) const;

	// ---- Changes ----

	FString& Append(std::string_view Text)
	{
		append(Text);
		return *this;
	}
	FString& Append(const TCHAR* Text, int32 Count)
	{
		if (Text && Count > 0)
		{
			append(Text, size_t(Count));
		}
		return *this;
	}
	FString& AppendChar(TCHAR Char)
	{
		push_back(Char);
		return *this;
	}
	FString& AppendInt(int32 Value);
	FString& operator+=(const FString& Text)
	{
		append(Text);
		return *this;
	}
	FString& operator+=(std::string_view Text)
	{
		append(Text);
		return *this;
	}
	FString& operator+=(const TCHAR* Text)
	{
		if (Text)
		{
			append(Text);
		}
		return *this;
	}
	FString& operator+=(const std::string& Text)
	{
		append(Text);
		return *this;
	}
	FString& operator+=(TCHAR Char)
	{
		push_back(Char);
		return *this;
	}
	/** Joins a path part with one '/' between them, as the engine's FString /=. */
	FString& operator/=(std::string_view Part);
	friend FString operator/(const FString& A, std::string_view B)
	{
		FString Result(A);
		Result /= B;
		return Result;
	}
	/** Every match of From replaced by To (an empty From changes nothing). */
	FString Replace(std::string_view From, std::string_view To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	/** Returns the number of replacements. */
	int32 ReplaceInline(std::string_view From, std::string_view To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	FString Reverse() const;
	void ReverseString() { *this = Reverse(); }

	// ---- Splitting and reading ----

	/** Splits at every Delimiter into Out (reset first); with bCullEmpty empty parts are dropped. Returns Out.Num(). */
	int32 ParseIntoArray(TArray<FString>& Out, const TCHAR* Delimiter, bool bCullEmpty = true) const;
	/** Splits at runs of white space (and the optional extra delimiter), dropping empty parts. */
	int32 ParseIntoArrayWS(TArray<FString>& Out, const TCHAR* ExtraDelimiter = nullptr, bool bCullEmpty = true) const;
	/** Splits at line ends (\n, \r\n, \r). */
	int32 ParseIntoArrayLines(TArray<FString>& Out, bool bCullEmpty = true) const;
	/** An optional sign, digits and at most one decimal point. */
	bool IsNumeric() const;
	/** "True", "Yes", "On" (any case) or a non-zero number. */
	bool ToBool() const;

	// ---- Making strings ----

	/** printf-style formatting; strings go as %s with *Str. Empty on a bad format. */
	static FString Printf(const TCHAR* Format, ...) __attribute__((format(printf, 1, 2)));
	static FString FormatV(const TCHAR* Format, va_list Args);
	static FString FromInt(int32 Value);
	/** The shortest text that reads back as the same number, always with a decimal point ("1.0", "0.1"). */
	static FString SanitizeFloat(double Value, int32 MinFractionalDigits = 1);
	static FString Chr(TCHAR Char) { return FString(1, Char); }
	static FString ChrN(int32 Count, TCHAR Char) { return Count > 0 ? FString(size_t(Count), Char) : FString(); }
	template <class RangeType>
	static FString Join(const RangeType& Range, std::string_view Separator)
	{
		FString Result;
		bool bFirst = true;
		for (const auto& Element : Range)
		{
			if (!bFirst)
			{
				Result.append(Separator);
			}
			bFirst = false;
			Result.append(std::string_view(Element));
		}
		return Result;
	}
	template <class RangeType, class Projection>
	static FString JoinBy(const RangeType& Range, std::string_view Separator, Projection Proj)
	{
		FString Result;
		bool bFirst = true;
		for (const auto& Element : Range)
		{
			if (!bFirst)
			{
				Result.append(Separator);
			}
			bFirst = false;
			Result.append(std::string_view(FString(Proj(Element))));
		}
		return Result;
	}

	static FString NorvaConcat(std::string_view A, std::string_view B)
	{
		FString Result;
		Result.reserve(A.size() + B.size());
		Result.append(A).append(B);
		return Result;
	}
	// Every pairing spelled out, so that none is ambiguous with the standard string's templates.
	friend FString operator+(const FString& A, const FString& B)
	{
		return NorvaConcat(std::string_view(A), std::string_view(B));
	}
	friend FString operator+(const FString& A, FString&& B)
	{
		return NorvaConcat(std::string_view(A), std::string_view(B));
	}
	friend FString operator+(const FString& A, const std::string& B)
	{
		return NorvaConcat(std::string_view(A), std::string_view(B));
	}
	friend FString operator+(const FString& A, std::string&& B)
	{
		return NorvaConcat(std::string_view(A), std::string_view(B));
	}
	friend FString operator+(const FString& A, const TCHAR* B)
	{
		return NorvaConcat(std::string_view(A), std::string_view(B ? B : ""));
	}
	friend FString operator+(const FString& A, TCHAR B)
	{
		return NorvaConcat(std::string_view(A), std::string_view(&B, 1));
	}
	friend FString operator+(FString&& A, const FString& B)
	{
		A.append(std::string_view(B));
		return std::move(A);
	}
	friend FString operator+(FString&& A, FString&& B)
	{
		A.append(std::string_view(B));
		return std::move(A);
	}
	friend FString operator+(FString&& A, const std::string& B)
	{
		A.append(std::string_view(B));
		return std::move(A);
	}
	friend FString operator+(FString&& A, std::string&& B)
	{
		A.append(std::string_view(B));
		return std::move(A);
	}
	friend FString operator+(FString&& A, const TCHAR* B)
	{
		A.append(std::string_view(B ? B : ""));
		return std::move(A);
	}
	friend FString operator+(FString&& A, TCHAR B)
	{
		A.append(std::string_view(&B, 1));
		return std::move(A);
	}
	friend FString operator+(const std::string& A, const FString& B)
	{
		return NorvaConcat(std::string_view(A), std::string_view(B));
	}
	friend FString operator+(const std::string& A, FString&& B)
	{
		return NorvaConcat(std::string_view(A), std::string_view(B));
	}
	friend FString operator+(std::string&& A, const FString& B)
	{
		return NorvaConcat(std::string_view(A), std::string_view(B));
	}
	friend FString operator+(std::string&& A, FString&& B)
	{
		return NorvaConcat(std::string_view(A), std::string_view(B));
	}
	friend FString operator+(const TCHAR* A, const FString& B)
	{
		return NorvaConcat(std::string_view(A ? A : ""), std::string_view(B));
	}
	friend FString operator+(const TCHAR* A, FString&& B)
	{
		return NorvaConcat(std::string_view(A ? A : ""), std::string_view(B));
	}
	friend FString operator+(TCHAR A, const FString& B)
	{
		return NorvaConcat(std::string_view(&A, 1), std::string_view(B));
	}
	friend FString operator+(TCHAR A, FString&& B)
	{
		return NorvaConcat(std::string_view(&A, 1), std::string_view(B));
	}
};

template <>
struct std::hash<FString>
{
	size_t operator()(const FString& Text) const noexcept { return std::hash<std::string_view>()(Text); }
};

/** The engine's C-string helpers over UTF-8 text. */
struct FCString
{
	static int32 Strlen(const TCHAR* Text) { return Text ? int32(std::char_traits<char>::length(Text)) : 0; }
	static int32 Strcmp(const TCHAR* A, const TCHAR* B);
	static int32 Stricmp(const TCHAR* A, const TCHAR* B);
	static int32 Strncmp(const TCHAR* A, const TCHAR* B, int32 Count);
	static int32 Strnicmp(const TCHAR* A, const TCHAR* B, int32 Count);
	/** Leading white space, a sign and digits; 0 when there are none; saturates past the int32 range. */
	static int32 Atoi(const TCHAR* Text);
	static int64 Atoi64(const TCHAR* Text);
	/** Locale-free; 0 when the text does not start with a number. */
	static float Atof(const TCHAR* Text);
	static double Atod(const TCHAR* Text);
	static bool IsNumeric(const TCHAR* Text);
	static bool ToBool(const TCHAR* Text);
};

/** The engine's character helpers (ASCII rules, as its TChar). */
struct FChar
{
	static constexpr bool IsDigit(TCHAR C) { return C >= '0' && C <= '9'; }
	static constexpr bool IsUpper(TCHAR C) { return C >= 'A' && C <= 'Z'; }
	static constexpr bool IsLower(TCHAR C) { return C >= 'a' && C <= 'z'; }
	static constexpr bool IsAlpha(TCHAR C) { return IsUpper(C) || IsLower(C); }
	static constexpr bool IsAlnum(TCHAR C) { return IsAlpha(C) || IsDigit(C); }
	static constexpr bool IsHexDigit(TCHAR C) { return IsDigit(C) || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F'); }
	static constexpr bool IsWhitespace(TCHAR C) { return C == ' ' || C == '\t' || C == '\n' || C == '\r' || C == '\v' || C == '\f'; }
	static constexpr bool IsLinebreak(TCHAR C) { return C == '\n' || C == '\r' || C == '\v' || C == '\f'; }
	static constexpr bool IsPunct(TCHAR C) { return (C >= 33 && C <= 47) || (C >= 58 && C <= 64) || (C >= 91 && C <= 96) || (C >= 123 && C <= 126); }
	static constexpr bool IsControl(TCHAR C) { return (unsigned char)C < 32 || C == 127; }
	static constexpr TCHAR ToUpper(TCHAR C) { return IsLower(C) ? TCHAR(C - 'a' + 'A') : C; }
	static constexpr TCHAR ToLower(TCHAR C) { return IsUpper(C) ? TCHAR(C - 'A' + 'a') : C; }
	static constexpr int32 ConvertCharDigitToInt(TCHAR C) { return int32(C) - '0'; }
	/** The wide-character classification of a whole code point (ICU's alphabetic property): letters of every script. */
	static bool IsAlpha(char32_t CodePoint);
	/** A decimal digit of any script (ICU). */
	static bool IsDigit(char32_t CodePoint);
	/** Control characters (C0, DEL, C1) and the line and paragraph separators of a whole code point. */
	static bool IsControl(char32_t CodePoint);
};

// ---- Lex: values to and from text ----

inline FString LexToString(const FString& Value) { return Value; }
inline FString LexToString(const TCHAR* Value) { return FString(Value ? Value : ""); }
inline FString LexToString(bool Value) { return Value ? FString("true") : FString("false"); }
FString LexToString(int32 Value);
FString LexToString(uint32 Value);
FString LexToString(int64 Value);
FString LexToString(uint64 Value);
/** Fixed with six decimals, as the engine's ("60.000000"). */
FString LexToString(float Value);
FString LexToString(double Value);
inline FString LexToSanitizedString(double Value) { return FString::SanitizeFloat(Value); }

void LexFromString(FString& OutValue, const TCHAR* Text);
void LexFromString(bool& OutValue, const TCHAR* Text);
void LexFromString(int32& OutValue, const TCHAR* Text);
void LexFromString(int64& OutValue, const TCHAR* Text);
void LexFromString(uint32& OutValue, const TCHAR* Text);
void LexFromString(float& OutValue, const TCHAR* Text);
void LexFromString(double& OutValue, const TCHAR* Text);
/** Strict forms: false (and the value untouched) unless the whole text is a number that fits. */
bool LexTryParseString(int32& OutValue, const TCHAR* Text);
bool LexTryParseString(int64& OutValue, const TCHAR* Text);
bool LexTryParseString(float& OutValue, const TCHAR* Text);
bool LexTryParseString(double& OutValue, const TCHAR* Text);
bool LexTryParseString(bool& OutValue, const TCHAR* Text);
