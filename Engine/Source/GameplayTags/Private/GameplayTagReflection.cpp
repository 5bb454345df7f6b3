/*
 * Writes a tag as text and reads it back. Import moves a local pointer through the text, each
 * helper advancing it past what it accepted, then resolves the name in the registry. The tag and
 * the caller's buffer change only after the whole syntax has been accepted.
 */
#include "GameplayTagContainer.h"

#include "GameplayTagsManager.h"
#include "Misc/StringUtils.h"

namespace
{
const char* SkipSpaces(const char* P)
{
	while (*P && StringUtils::IsAsciiWhitespace(*P))
	{
		++P;
	}
	return P;
}

bool ConsumeWordIgnoreCase(const char*& P, std::string_view Word)
{
	for (size_t I = 0; I < Word.size(); ++I)
	{
		// Testing for the terminator at each step keeps the read inside a text shorter than Word.
		// P moves only on a full match.
		if (P[I] == '\0' || StringUtils::FoldAscii(P[I]) != StringUtils::FoldAscii(Word[I]))
		{
			return false;
		}
	}
	P += Word.size();
	return true;
}

// A quoted name, or a bare one that ends at a delimiter of the text form.
bool ReadTagText(const char*& P, FString& Out)
{
	if (*P == '"')
	{
		const char* End = P + 1;
		while (*End && *End != '"')
		{
			++End;
		}
		if (*End != '"')
		{
			return false;
		}
		Out.assign(P + 1, End);
		P = End + 1;
		return true;
	}
	const char* End = P;
	while (*End && *End != ',' && *End != ')' && *End != '(' && !StringUtils::IsAsciiWhitespace(*End))
	{
		++End;
	}
	Out.assign(P, End);
	P = End;
	return true;
}
} // namespace

bool FGameplayTag::ExportTextItem(FString& ValueStr, const FGameplayTag&, UObject*, int32, UObject*) const
{
	ValueStr += "(TagName=\"" + TagName.ToString() + "\")";
	return true;
}

bool FGameplayTag::ImportTextItem(const TCHAR*& Buffer, int32, UObject*, FOutputDevice*)
{
	if (!Buffer)
	{
		return false;
	}
	const char* P = SkipSpaces(Buffer);
	const bool bParenthesised = *P == '(';
	if (bParenthesised)
	{
		P = SkipSpaces(P + 1);
		if (!ConsumeWordIgnoreCase(P, "TagName"))
		{
			return false;
		}
		P = SkipSpaces(P);
		if (*P != '=')
		{
			return false;
		}
		P = SkipSpaces(P + 1);
	}
	FString Text;
	if (!ReadTagText(P, Text))
	{
		return false;
	}
	if (bParenthesised)
	{
		P = SkipSpaces(P);
		if (*P != ')')
		{
			return false;
		}
		++P;
	}

	*this = FGameplayTag();
	// An empty name or "None" means the empty tag, so neither is looked up or warned about.
	if (!Text.empty() && !StringUtils::EqualsIgnoreCase(Text, "None"))
	{
		*this = RequestGameplayTag(FName(Text), false);
		if (!IsValid())
		{
			UE_LOG(LogGameplayTags, Warning, "\"%s\" is not a registered gameplay tag; the value is left empty.", Text.c_str());
		}
	}
	// An unregistered name still counts as parsed; false is returned only for a null buffer or bad
	// syntax.
	Buffer = P;
	return true;
}
