#pragma once
// What the text field, the editable text and the on-screen keyboard share:
// counting, reading and cutting text by code points.

#include "CoreMinimal.h"

namespace NorvaSettingsCoreUI
{
/**
 * The text as the field may hold it: well-formed code points only (an
 * ill-formed piece, such as half of a surrogate pair, is dropped), no control
 * characters, and at most MaxCodePoints of them when that is above 0.
 */
FString CleanFieldText(const FString& Text, int32 MaxCodePoints);
/**
 * Reads the code point at Pos and moves Pos past it (past one ill-formed
 * byte or sequence when the text is not well-formed there). False for an
 * ill-formed piece, which a text that keeps whole characters only drops.
 */
bool ReadCodePoint(const FString& Text, size_t& Pos, char32_t& OutCodePoint);
/** Code points of the text. */
size_t CountTextCharacters(const FString& Text);
/** Byte offset where the text's last code point starts (0 for an empty text). */
size_t LastCharacterOffset(const FString& Text);

} // namespace NorvaSettingsCoreUI
