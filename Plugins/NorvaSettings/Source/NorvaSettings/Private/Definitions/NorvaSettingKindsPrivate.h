#pragma once
// Small text helpers shared by the setting definition and its kinds.

#include "CoreMinimal.h"

namespace NorvaSettings
{
/**
 * Text without white space at both ends: ASCII blanks and the Unicode
 * spaces players type (no-break, ideographic, the general-punctuation
 * spaces), as the engine's trim treats them. Invalid UTF-8 is left as is.
 */
FString TrimWhiteSpace(const FString& Text);
} // namespace NorvaSettings
