#pragma once
// Colour arithmetic of the theme: colours given as sRGB hexadecimal text,
// the WCAG 2 contrast ratio (with colours composited over a ground first),
// blending and lightening.

#include "CoreMinimal.h"

class UNorvaSettingsCoreUITheme;

namespace NorvaSettingsCoreUI
{
/**
 * "RRGGBB" (8-bit sRGB) decoded through the sRGB curve into a linear colour
 * with the given alpha. Text that is not a colour gives black.
 */
FLinearColor MakeColorFromHex(const FString& Hex, float Alpha = 1.f);

/** (the larger relative luminance + 0.05) / (the smaller + 0.05) of the linear colours; alpha ignored. 1 to 21. */
double ContrastRatio(const FLinearColor& A, const FLinearColor& B);

/**
 * The contrast ratio of the foreground over the background over an opaque
 * base, each composited with its alpha clamped to 0..1.
 */
double ContrastRatioOver(const FLinearColor& Foreground, const FLinearColor& Background, const FLinearColor& OpaqueBase);

/**
 * How readable a colour is on the theme's key caps: the lower of the
 * contrast ratios over a white and a black scene, each under the theme's
 * backdrop and surface. A null theme counts as the class defaults.
 */
double GetKeyCapContrast(const UNorvaSettingsCoreUITheme* Theme, const FLinearColor& Color);

/** Over composited on base with over's alpha clamped to 0..1; the result is opaque. */
FLinearColor BlendColorOver(const FLinearColor& Over, const FLinearColor& Base);

/** Each sRGB channel moved toward 255 by the amount (clamped to 0..1) of the distance, rounded; alpha kept. */
FLinearColor LightenColor(const FLinearColor& Color, float Amount);
} // namespace NorvaSettingsCoreUI
