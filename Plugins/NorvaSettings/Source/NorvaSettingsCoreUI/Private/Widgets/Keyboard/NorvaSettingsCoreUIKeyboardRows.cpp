/*
 * Chooses the rows of characters an on-screen keyboard offers for a culture and a set of letters.
 * BuildKeyboardRows first rules out languages and letter sets that get no keyboard, then takes
 * rows from the project settings, a built-in layout or the sorted letters themselves. Digits
 * always form the first row, and offered letters that a layout lacks are gathered in an extra row
 * at the end. The helpers work by code point and compare letters without regard to case.
 */
#include "Algo/AnyOf.h"
#include "Misc/StringUtils.h"
#include "NorvaSettingsCoreUISettings.h"
#include "Widgets/Keyboard/NorvaSettingsCoreUIKeyboard.h"
#include "Widgets/NorvaSettingsCoreUITextEntry.h"

namespace
{
/** More letters than this are no keyboard but a list to pick from. */
constexpr int32 MaxOfferedLetters = 60;
// Equal to the ten units the keyboard sizes its rows for at the least, so full rows need no
// narrower keys.
constexpr int32 AlphabetRowLength = 10;

struct FBuiltInLayout
{
	const char* Name;
	const char* Rows[3];
};

// The names must match the ones BuildKeyboardRows picks, as rows are looked up by name.
const FBuiltInLayout BuiltInLayouts[] = {
	{"QWERTY", {"qwertyuiop", "asdfghjkl", "zxcvbnm"}},
	{"AZERTY", {"azertyuiop", "qsdfghjklm", "wxcvbn"}},
	{"QWERTZ", {"qwertzuiop", "asdfghjkl", "yxcvbnm"}},
	{"Russian", {"йцукенгшщзхъ", "фывапролджэ", "ячсмитьбю"}},
	{"Greek", {"ερτυθιοπ", "ασδφγηξκλ", "ζχψωβνμ"}},
};

// Cuts at the first dash, so "pt-BR" gives "pt" and "zh-Hans-CN" gives "zh"; a name without a dash
// is only put in lower case.
FString LanguageCodeOf(const FString& CultureName)
{
	int32 Dash = INDEX_NONE;
	const FString Code = CultureName.FindChar('-', Dash) ? CultureName.Left(Dash) : CultureName;
	return Code.ToLower();
}

/** The first code point of the text; 0 for an empty or ill-formed start. */
char32_t FirstCodePoint(const FString& Text)
{
	size_t Pos = 0;
	char32_t CodePoint = 0;
	return !Text.IsEmpty() && NorvaSettingsCoreUI::ReadCodePoint(Text, Pos, CodePoint) ? CodePoint : 0;
}

bool StartsWithLetter(const FString& Text) { return FChar::IsAlpha(FirstCodePoint(Text)); }

// Accented Latin letters count as Latin: "é" (0x00E9) gives false and "ж" (0x0436) gives true.
bool IsNonLatinLetter(char32_t C)
{
	const bool bAsciiLetter = (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z');
	const bool bLatinRange = (C >= 0x00C0 && C <= 0x024F) || (C >= 0x1E00 && C <= 0x1EFF);
	return FChar::IsAlpha(C) && !bAsciiLetter && !bLatinRange;
}

/** One key per code point, skipping blanks, controls and ill-formed pieces. */
TArray<FString> SplitRow(const FString& Row)
{
	TArray<FString> Keys;
	size_t Pos = 0;
	while (Pos < size_t(Row.Len()))
	{
		const size_t Start = Pos;
		char32_t CodePoint = 0;
		const bool bWellFormed = NorvaSettingsCoreUI::ReadCodePoint(Row, Pos, CodePoint);
		const bool bBlank = CodePoint < 0x80 ? FChar::IsWhitespace(TCHAR(CodePoint)) : (CodePoint == 0x00A0 || CodePoint == 0x3000);
		if (bWellFormed && !bBlank && !FChar::IsControl(CodePoint))
		{
			// Copies everything read for this code point, so a character stored as two units stays
			// one key.
			Keys.Add(Row.Mid(int32(Start), int32(Pos - Start)));
		}
	}
	return Keys;
}

/** Case-insensitive, in every script, as the keys compare. */
FString Folded(const FString& Text) { return FText::FromString(Text).ToLower().ToString(); }

void SortByCollation(TArray<FString>& Letters)
{
	Letters.StableSort([](const FString& A, const FString& B) { return FText::FromString(A).CompareTo(FText::FromString(B)) < 0; });
}

// Looks for the full culture name before the bare language, so an entry for "pt-BR" wins over one
// for "pt" whatever their order in the settings. Entries without rows are passed over. The result
// points into the settings object and is not a copy.
const TArray<FString>* FindProjectRows(const FString& CultureName, const FString& LanguageCode)
{
	const UNorvaSettingsCoreUISettings* Settings = UNorvaSettingsCoreUISettings::Get();
	if (!Settings)
	{
		return nullptr;
	}
	for (const FString& Name : {CultureName, LanguageCode})
	{
		for (const TPair<FString, FNorvaSettingsCoreUIKeyboardRows>& Entry : Settings->KeyboardLayouts)
		{
			if (Entry.Key.Equals(Name, ESearchCase::IgnoreCase) && Entry.Value.Rows.Num() > 0)
			{
				return &Entry.Value.Rows;
			}
		}
	}
	return nullptr;
}
} // namespace

namespace NorvaSettingsCoreUI
{
FNorvaSettingsCoreUIKeyboardRowSet BuildKeyboardRows(const FString& CultureName, const TArray<FString>& Letters)
{
	FNorvaSettingsCoreUIKeyboardRowSet Set;
	const FString Language = LanguageCodeOf(CultureName);
	// Exactly 60 letters still get a keyboard; 61 do not. The set is returned with no rows at all.
	if (Language == TEXT("zh") || Language == TEXT("ja") || Language == TEXT("ko") || Letters.Num() > MaxOfferedLetters)
	{
		Set.bNoOnScreenKeyboard = true;
		Set.LayoutName = FName("List");
		return Set;
	}

	TArray<FString> LetterRows;
	if (const TArray<FString>* ProjectRows = FindProjectRows(CultureName, Language))
	{
		Set.LayoutName = FName("Project");
		LetterRows = *ProjectRows;
	}
	else
	{
		FString Layout = TEXT("QWERTY");
		if (Language == TEXT("fr"))
		{
			Layout = TEXT("AZERTY");
		}
		else if (Language == TEXT("de") || Language == TEXT("cs") || Language == TEXT("sk") || Language == TEXT("hu"))
		{
			Layout = TEXT("QWERTZ");
		}
		else if (Language == TEXT("ru"))
		{
			Layout = TEXT("Russian");
		}
		else if (Language == TEXT("el"))
		{
			Layout = TEXT("Greek");
		}
		else if (Algo::AnyOf(Letters, [](const FString& Letter) { return IsNonLatinLetter(FirstCodePoint(Letter)); }))
		{
			// One non-Latin letter is enough. No built-in layout has this name, so LetterRows
			// stays empty and the offered letters become the rows.
			Layout = TEXT("Alphabet");
		}
		Set.LayoutName = FName(*Layout);
		for (const FBuiltInLayout& BuiltIn : BuiltInLayouts)
		{
			if (Layout == BuiltIn.Name)
			{
				for (const char* Row : BuiltIn.Rows)
				{
					LetterRows.Add(FString(Row));
				}
			}
		}
	}

	// The digits must stay first: FocusFirstKey skips the first row, and Rows[0] is read again
	// below.
	Set.Rows.Add(SplitRow(TEXT("1234567890")));
	TArray<FString> Offered;
	for (const FString& Letter : Letters)
	{
		// A letter is one key: its first character, whatever else the entry holds.
		if (StartsWithLetter(Letter))
		{
			FString Key;
			StringUtils::AppendCodePoint(Key, FirstCodePoint(Letter));
			Offered.Add(Key);
		}
	}

	if (Set.LayoutName == FName("Alphabet"))
	{
		SortByCollation(Offered);
		// 33 letters give rows of 10, 10, 10 and 3.
		for (int32 Start = 0; Start < Offered.Num(); Start += AlphabetRowLength)
		{
			TArray<FString> Row;
			for (int32 Index = Start; Index < FMath::Min(Start + AlphabetRowLength, Offered.Num()); ++Index)
			{
				Row.Add(Offered[Index]);
			}
			Set.Rows.Add(Row);
		}
		return Set;
	}

	// Holds the folded form of every key already placed. On QWERTY an offered "Q" folds to "q" and
	// is dropped, while "é" is not there and goes to the extra row.
	TSet<FString> Present;
	for (const FString& Row : LetterRows)
	{
		const TArray<FString> Keys = SplitRow(Row);
		for (const FString& Key : Keys)
		{
			Present.Add(Folded(Key));
		}
		// A row with no key would only break the walk between rows.
		if (Keys.Num() > 0)
		{
			Set.Rows.Add(Keys);
		}
	}
	for (const FString& Key : Set.Rows[0])
	{
		Present.Add(Folded(Key));
	}
	TArray<FString> Extra;
	for (const FString& Letter : Offered)
	{
		const FString Key = Folded(Letter);
		if (!Present.Contains(Key))
		{
			// Adding at once also removes doubles among the offered letters: of "Ñ" and "ñ" only
			// the first is kept.
			Present.Add(Key);
			Extra.Add(Letter);
		}
	}
	if (Extra.Num() > 0)
	{
		SortByCollation(Extra);
		// Set only when there is an extra row. On QWERTY the digits and letters fill rows 0 to 3,
		// so the index is 4.
		Set.ExtraRowIndex = Set.Rows.Add(Extra);
	}
	return Set;
}
} // namespace NorvaSettingsCoreUI
