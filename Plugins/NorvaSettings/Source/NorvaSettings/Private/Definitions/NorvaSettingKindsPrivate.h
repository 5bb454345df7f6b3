#pragma once
// Small text helpers shared by the setting definition and its kinds.

#include "CoreMinimal.h"

#include <string_view>

namespace NorvaSettings
{
/**
 * Text without white space at both ends: ASCII blanks and the Unicode
 * spaces players type (no-break, ideographic, the general-punctuation
 * spaces), as the engine's trim treats them. Invalid UTF-8 is left as is.
 */
std::string_view TrimWhiteSpace(std::string_view Text);
} // namespace NorvaSettings
