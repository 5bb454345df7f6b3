/*
 * Finds switches, named values and tokens in command-line style text, ignoring ASCII case in
 * names. The typed Value overloads first fetch the text through the FString overload, then convert
 * it with NorvaParse; when the name is not found, the caller's output keeps its old value. Token
 * instead moves the caller's pointer forward, so repeated calls walk the string.
 */
#include "Misc/Parse.h"

#include "Misc/StringUtils.h"
#include "ParseNumbers.h"

#include <cstring>

namespace
{
bool IsBlank(char C) { return StringUtils::IsAsciiWhitespace(C); }

/** Letters, digits, '_' and the bytes of non-ASCII characters continue a word. */
bool IsWordChar(char C)
{
	const unsigned char U = static_cast<unsigned char>(C);
	return U >= 0x80 || (U >= '0' && U <= '9') || (U >= 'a' && U <= 'z') || (U >= 'A' && U <= 'Z') || U == '_';
}

bool StartsWithIgnoreCase(const char* Text, const char* Prefix, size_t PrefixLength)
{
	for (size_t I = 0; I < PrefixLength; ++I)
	{
		// The terminator test keeps the loop from reading past a Text shorter than the prefix.
		if (Text[I] == '\0' || StringUtils::FoldAscii(Text[I]) != StringUtils::FoldAscii(Prefix[I]))
		{
			return false;
		}
	}
	return true;
}
} // namespace

bool FParse::Param(const TCHAR* Stream, const TCHAR* Param)
{
	if (!Stream || !Param || !*Param)
	{
		return false;
	}
	const char* P = Stream;
	while (*P)
	{
		while (*P && IsBlank(*P))
		{
			++P;
		}
		const char* Start = P;
		bool bInQuotes = false;
		// Blanks inside quotes do not end a token, so in -Name="a -b" the -b is not taken for a
		// switch.
		while (*P && (bInQuotes || !IsBlank(*P)))
		{
			if (*P == '"')
			{
				bInQuotes = !bInQuotes;
			}
			++P;
		}
		const std::string_view Token(Start, size_t(P - Start));
		// The whole rest of the token must match: "log" finds -log or /LOG, but not -logfile.
		if (Token.size() > 1 && (Token.front() == '-' || Token.front() == '/')
			&& StringUtils::EqualsIgnoreCase(Token.substr(1), Param))
		{
			return true;
		}
	}
	return false;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, FString& Value, bool bShouldStopOnSeparator)
{
	if (!Stream || !Match || !*Match)
	{
		return false;
	}
	const size_t MatchLength = std::strlen(Match);
	bool bInQuotes = false;
	for (const char* P = Stream; *P; ++P)
	{
		if (*P == '"')
		{
			bInQuotes = !bInQuotes;
			continue;
		}
		// A match must start outside quotes and at a word boundary: "map=" is found in "-map=3"
		// but not in "-heatmap=3".
		if (bInQuotes || (P != Stream && IsWordChar(P[-1])) || !StartsWithIgnoreCase(P, Match, MatchLength))
		{
			continue;
		}
		// The value starts right after Match, so callers include the '=' in it.
		const char* Begin = P + MatchLength;
		if (*Begin == '"')
		{
			++Begin;
			const char* End = std::strchr(Begin, '"');
			// Without a closing quote the value is the rest of the string.
			Value.assign(Begin, End ? End : Begin + std::strlen(Begin));
			return true;
		}
		const char* End = Begin;
		// For "X=1,Y=2" and "X=", the value is "1" when stopping on separators and "1,Y=2"
		// otherwise. An empty value still counts as found.
		while (*End && !IsBlank(*End) && !(bShouldStopOnSeparator && (*End == ',' || *End == ')')))
		{
			++End;
		}
		Value.assign(Begin, End);
		return true;
	}
	return false;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, int32& Value)
{
	FString Text;
	if (!FParse::Value(Stream, Match, Text))
	{
		return false;
	}
	Value = NorvaParse::AtoiLeading32(Text);
	return true;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, uint32& Value)
{
	FString Text;
	if (!FParse::Value(Stream, Match, Text))
	{
		return false;
	}
	const int64 Parsed = NorvaParse::AtoiLeading(Text);
	// Clamps to the range of uint32: "-5" gives 0 and "5000000000" gives 4294967295.
	Value = Parsed < 0 ? 0u : (Parsed > int64(UINT32_MAX) ? UINT32_MAX : uint32(Parsed));
	return true;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, int64& Value)
{
	FString Text;
	if (!FParse::Value(Stream, Match, Text))
	{
		return false;
	}
	Value = NorvaParse::AtoiLeading(Text);
	return true;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, float& Value)
{
	FString Text;
	if (!FParse::Value(Stream, Match, Text))
	{
		return false;
	}
	Value = NorvaParse::AtofLeadingFloat(Text);
	return true;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, double& Value)
{
	FString Text;
	if (!FParse::Value(Stream, Match, Text))
	{
		return false;
	}
	Value = NorvaParse::AtofLeading(Text);
	return true;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, bool& Value)
{
	return Bool(Stream, Match, Value);
}

bool FParse::Bool(const TCHAR* Stream, const TCHAR* Match, bool& OnOff)
{
	FString Text;
	if (!FParse::Value(Stream, Match, Text))
	{
		return false;
	}
	OnOff = NorvaParse::ToBool(Text);
	return true;
}

bool FParse::Token(const TCHAR*& Str, FString& Result, bool bUseEscape)
{
	Result.clear();
	if (!Str)
	{
		return false;
	}
	while (*Str && IsBlank(*Str))
	{
		++Str;
	}
	if (*Str == '"')
	{
		++Str;
		while (*Str && *Str != '"')
		{
			char C = *Str++;
			// The backslash is dropped and the next character kept literally, so \" does not end
			// the token and \n gives a plain n.
			if (C == '\\' && bUseEscape)
			{
				if (!*Str)
				{
					break;
				}
				C = *Str++;
			}
			Result += C;
		}
		if (*Str == '"')
		{
			// Steps over the closing quote; whatever touches it starts the next token, so "a"b
			// reads as a, then b.
			++Str;
		}
		// An empty quoted token is still a token: a caller looping over tokens goes on.
		return true;
	}
	// A token that does not start with a quote keeps the quotes inside it: -x="a b" comes back
	// whole, quotes included.
	bool bInQuotes = false;
	while (*Str && (bInQuotes || !IsBlank(*Str)))
	{
		if (*Str == '"')
		{
			bInQuotes = !bInQuotes;
		}
		Result += *Str++;
	}
	// False here means that only blanks or nothing remained, which ends a caller's loop.
	return !Result.empty();
}

FString FParse::Token(const TCHAR*& Str, bool bUseEscape)
{
	FString Result;
	// The result is dropped, so an empty string can mean either the end of the text or an empty
	// quoted token.
	Token(Str, Result, bUseEscape);
	return Result;
}

bool FParse::ToBool(std::string_view Text)
{
	return NorvaParse::ToBool(Text);
}
