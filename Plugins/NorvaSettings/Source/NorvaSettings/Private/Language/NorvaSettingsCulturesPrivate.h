#pragma once
// Pieces of the cultures service that tests reach directly: the name
// capitalisation and the sort key (ICU's names alone cannot show every
// case, such as a Turkish name that begins with "i").

#include "CoreMinimal.h"

namespace NorvaSettingsCulturesPrivate
{
/**
 * The first character upper-cased: "i" becomes U+0130 when the two-letter
 * language code is "tr" or "az" (any case) and "I" otherwise; any other
 * first character goes through the engine's text upper-casing.
 */
FString CapitalizeNativeName(const FString& NativeName, const FString& TwoLetterLanguageCode);

/** A display name lower-cased by the engine's text lower-casing, combining marks dropped and accented Latin letters made plain. */
FString MakeSortKey(const FString& DisplayName);
} // namespace NorvaSettingsCulturesPrivate
