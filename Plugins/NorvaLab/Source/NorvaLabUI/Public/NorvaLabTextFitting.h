#pragma once
// Fitting texts into the width they have: a monospaced font for a theme text
// role, the width of a string in a font, a line breaker that knows prose,
// code and paths, and ways to shorten or wrap separator-joined texts and
// dotted paths. No state; game thread.

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"
#include "Theme/NorvaSettingsCoreUIThemeTypes.h"

struct FNorvaSettingsCoreUIThemeView;

/** The width of a string, in slate units; callers measure in one fixed font. */
using FNorvaLabMeasure = TFunction<float(const FString&)>;

/** Where a word too wide for its line may be cut. */
enum class ENorvaLabBreakMode : uint8
{
	/** After a '.', before a '='. */
	Prose,
	/** Before a '.', after a ',' or an opening '(', after "->" and "::" between identifier characters. */
	Code,
	/** After a '.', '/' or '\', before a '='; a piece still too wide goes character by character. */
	Path,
};

namespace NorvaLabUI
{
/** The theme's monospaced font (else the engine's "Mono" typeface) at the role's size times the density scale, at least 1. */
FSlateFontInfo MakeMonoFont(const FNorvaSettingsCoreUIThemeView& View, ENorvaSettingsCoreUITextRole Role);

/** The string's width in the font at scale 1; without a Slate renderer 0.6 of the font size per character. */
float MeasureStringWidth(const FString& String, const FSlateFontInfo& Font);

/** The text broken into lines no wider than MaxWidth where it can be; every paragraph gives at least one line. */
TArray<FString> WrapTextToLines(const FString& Text, float MaxWidth, ENorvaLabBreakMode Mode, const FNorvaLabMeasure& Measure);

/** The word cut at the break points of the mode; the pieces join back to the word. */
TArray<FString> SplitAtBreaks(const FString& Word, ENorvaLabBreakMode Mode);

/** The separator-joined parts grouped into lines from the end, so that the tail stays together; in text order. */
TArray<FString> GroupFromEnd(const FString& Text, const FString& Separator, float MaxWidth, const FNorvaLabMeasure& Measure);

/**
 * The dotted path broken after its dots into at most MaxLines lines (below 2
 * counts as 1), dropping parts from the head ("…" in their place) until it
 * does; "\n" between the lines.
 */
FString WrapDottedPath(const FString& Path, float MaxWidth, int32 MaxLines, const FNorvaLabMeasure& Measure);

/** The path as it is when it fits, else "…" and as many of its last parts as fit; bOutFits false when not even the last does. */
FString ElideDottedPathHead(const FString& Path, float MaxWidth, const FNorvaLabMeasure& Measure, bool* bOutFits = nullptr);

FString JoinLines(const TArray<FString>& Lines, const FString& Separator);

/** The string's words (split at white space) in lines no wider than Width; a word wider than that has a line of its own. */
TArray<FString> WrapWords(const FString& String, float Width, const FNorvaLabMeasure& Measure);

/** The string as it is when it wraps into MaxLines (or MaxLines is below 1), else its longest head of words that does, ending in "…". */
FString FitTextToLines(const FString& String, float Width, int32 MaxLines, const FNorvaLabMeasure& Measure);
} // namespace NorvaLabUI
