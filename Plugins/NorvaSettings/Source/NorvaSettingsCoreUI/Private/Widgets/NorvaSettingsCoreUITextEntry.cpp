/*
 * Helpers for entered text that count in code points rather than bytes, and filter out control
 * characters and malformed sequences.
 */
#include "Widgets/NorvaSettingsCoreUITextEntry.h"

#include "Misc/StringUtils.h"

namespace NorvaSettingsCoreUI
{
bool ReadCodePoint(const FString& Text, size_t& Pos, char32_t& OutCodePoint)
{
	size_t Length = 0;
	OutCodePoint = StringUtils::DecodeCodePointAt(Text, Pos, Length);
	const bool bWellFormed = Length > 0 && StringUtils::IsValidUtf8(Text.Mid(int32(Pos), int32(Length)));
	// Moving on by at least one byte keeps callers from looping forever on undecodable input.
	Pos += FMath::Max<size_t>(Length, 1);
	return bWellFormed;
}

FString CleanFieldText(const FString& Text, int32 MaxCodePoints)
{
	FString Out;
	size_t Kept = 0;
	size_t Pos = 0;
	// A limit of 0 or less means no limit. Dropped characters do not count: a, tab, b with a limit
	// of 2 gives "ab".
	while (Pos < size_t(Text.Len()) && (MaxCodePoints <= 0 || Kept < size_t(MaxCodePoints)))
	{
		char32_t CodePoint = 0;
		if (ReadCodePoint(Text, Pos, CodePoint) && !FChar::IsControl(CodePoint))
		{
			StringUtils::AppendCodePoint(Out, CodePoint);
			++Kept;
		}
	}
	return Out;
}

size_t CountTextCharacters(const FString& Text) { return StringUtils::CodePointCount(Text); }

size_t LastCharacterOffset(const FString& Text)
{
	const size_t Count = StringUtils::CodePointCount(Text);
	// Empty text returns 0, which also keeps Count - 1 from wrapping around.
	return Count == 0 ? 0 : StringUtils::ByteOffsetOfCodePoint(Text, Count - 1);
}
} // namespace NorvaSettingsCoreUI
