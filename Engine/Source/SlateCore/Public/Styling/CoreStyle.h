#pragma once
// The engine's core style: here, its default UI font. The family is Roboto
// (Debian's fonts-roboto; NORVA_FONT_DIR moves its folder) with the typefaces
// Regular, Bold, Italic, BoldItalic, Light, LightItalic, Medium, MediumItalic,
// Black, BlackItalic, Thin, ThinItalic and Mono (Noto Sans Mono), and Noto
// sub-fonts for the scripts Roboto lacks: CJK with Hangul, Thai, Arabic and
// Devanagari (fonts-noto-cjk, fonts-noto-core).

#include "CoreMinimal.h"
#include "Fonts/CompositeFont.h"
#include "Fonts/SlateFontInfo.h"

class FCoreStyle
{
public:
	/** The default UI font in a typeface and size. */
	static FSlateFontInfo GetDefaultFontStyle(const FName InTypefaceFontName, const float InSize,
		const FFontOutlineSettings& InOutlineSettings = FFontOutlineSettings());
	/** The default UI font family. */
	static TSharedRef<const FCompositeFont> GetDefaultFont();
};
