#pragma once
// What the subtitle display, the subtitle previews and the subtitle bindings
// share about a line: the speaker's lead text and the speaker prefix written
// into a line, the subtitle-language translation, and the readability maths
// of letters over a box over any scene (contrast ratio 4.5).

#include "CoreMinimal.h"
#include "Math/Color.h"
#include "Subtitles/NorvaSettingsSubtitleStyle.h"

class FNorvaSettingsPlayerView;

namespace NorvaSettings
{
/** The contrast that letters need over their box, whatever the scene behind shows. */
inline constexpr double SubtitleMinimumContrast = 4.5;

/** "{0}: " with the speaker (localised, namespace NorvaSettingsSubtitleStyles). */
FText FormatSpeakerLead(const FText& Speaker);

/**
 * Splits "Name: line". The first ": " must stand at character index 1..40,
 * the trimmed name must be non-empty and on one line; true when the body
 * (leading white space trimmed) is not empty.
 */
bool SplitSpeakerPrefix(const FString& Line, FString& OutSpeaker, FString& OutBody);

/** Option None with the style's text and box colours. */
FNorvaSettingsSubtitleColorPair MakeColorPair(const FNorvaSettingsSubtitleStyle& Style);

/** The WCAG 2 contrast ratio of two linear colours (channels clamped to 0..1). */
double GetContrastRatio(const FLinearColor& A, const FLinearColor& B);

/** One linear channel mixed from From towards Target by T in sRGB-encoded space. */
float MixInDisplaySpace(float T, float Target, float From);

/** White or black: the scene brightness that makes the style's box read worse. */
FLinearColor PickWorstBackdrop(const FNorvaSettingsSubtitleStyle& Style);

/** The smallest box opacity, in steps, at which the letters reach 4.5 over the worst backdrop; 1 when none does. */
double FindMinimumBoxOpacity(const FNorvaSettingsSubtitleStyle& Style, double Step);

/** The speaker colour when it reads (4.5) over the box at that opacity, else the style's text colour. */
FLinearColor AdjustSpeakerColor(const FLinearColor& SpeakerColor, const FNorvaSettingsSubtitleStyle& Style, float Opacity);

/**
 * The text in the player's subtitle language: the applied value of the
 * first setting with the subtitle-language binding, the player's model
 * first; unchanged for none, an empty value or "MatchText".
 */
FText ResolveSubtitleText(const FNorvaSettingsPlayerView& View, const FText& Text);
} // namespace NorvaSettings
