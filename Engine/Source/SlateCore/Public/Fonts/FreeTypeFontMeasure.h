#pragma once
// The FreeType measurer: HarfBuzz shapes each run with the face of the
// requested typeface of the default UI font family (Roboto, from Debian's
// fonts-roboto; NORVA_FONT_DIR points elsewhere). Sizes are points at 96 DPI.
// The renderer draws the same shaped glyphs, so measured and drawn text agree.

#include "Fonts/FontMeasure.h"

struct FShapedGlyph
{
	uint32 GlyphIndex = 0;
	/** Pen position of the glyph origin (on the baseline), pixels from the run start. */
	float X = 0.f;
	float Y = 0.f;
};

class FFreeTypeFontMeasure : public FSlateFontMeasure
{
public:
	FFreeTypeFontMeasure();
	~FFreeTypeFontMeasure() override;
	/** The font files were found and loaded. */
	bool IsValid() const;

	float MeasureLineWidth(const FString& Line, const FSlateFontInfo& InFontInfo, float FontScale = 1.f) const override;
	uint16 GetMaxCharacterHeight(const FSlateFontInfo& InFontInfo, float FontScale = 1.f) const override;
	int16 GetBaseline(const FSlateFontInfo& InFontInfo, float FontScale = 1.f) const override;
	FCharacterEntry GetCharacterEntry(uint32 Character, const FSlateFontInfo& InFontInfo, float FontScale = 1.f) const override;

	/** Glyphs of one line and its advance width. */
	TArray<FShapedGlyph> ShapeLine(const FString& Line, const FSlateFontInfo& InFontInfo, float FontScale, float& OutWidth) const;
	/** The FreeType face (FT_Face) sized for the font; null when none loads. */
	void* GetFace(const FSlateFontInfo& InFontInfo, float FontScale) const;
	/** The ascender in pixels (the baseline's distance from the line top). */
	float GetAscender(const FSlateFontInfo& InFontInfo, float FontScale) const;

private:
	struct FImpl;
	TUniquePtr<FImpl> Impl;
};
