#pragma once
// ICU glue shared by the internationalisation sources.

#include "CoreTypes.h"
#include "Internationalization/Culture.h"
#include "Internationalization/Text.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <string>
#include <string_view>

namespace NorvaIcu
{
/** Ill-formed input becomes U+FFFD, never a failure. */
icu::UnicodeString FromUtf8(std::string_view Text);
std::string ToUtf8(const icu::UnicodeString& Text);
icu::Locale LocaleOf(const FCulture& Culture);

/** Number text for one culture; never fails (falls back to invariant digits). */
std::string FormatInteger(int64 Value, const FNumberFormattingOptions& Options, const FCulture& Culture, bool bPercent);
std::string FormatUnsigned(uint64 Value, const FNumberFormattingOptions& Options, const FCulture& Culture, bool bPercent);
std::string FormatDouble(double Value, const FNumberFormattingOptions& Options, const FCulture& Culture, bool bPercent);

/** ICU's cardinal plural keyword ("one", "other", ...) for the culture. */
std::string PluralCategory(double Value, const FCulture& Culture);
std::string PluralCategory(int64 Value, const FCulture& Culture);

std::string ToUpper(std::string_view Text, const FCulture& Culture);
std::string ToLower(std::string_view Text, const FCulture& Culture);
/** The culture's collation order of two texts: negative, 0 or positive. */
int32 Collate(std::string_view A, std::string_view B, const FCulture& Culture, ETextComparisonLevel::Type Level = ETextComparisonLevel::Default);
} // namespace NorvaIcu
