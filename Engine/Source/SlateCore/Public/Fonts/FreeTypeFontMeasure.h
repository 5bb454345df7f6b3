#pragma once
// The FreeType measurer: each line is split into runs by the face that draws
// each code point (the font family's typeface, or the sub-font of a script it
// lacks) and by writing direction (the Unicode bidirectional rules, ICU), and
// HarfBuzz shapes each run with its face. Sizes are points at 96 DPI. The
// renderer draws the same shaped glyphs, so measured and drawn text agree.

#include "Fonts/FontMeasure.h"

struct FShapedGlyph
{
	uint32 GlyphIndex = 0;
	/** Pen position of the glyph origin (on the baseline), pixels from the run start. */
	float X = 0.f;
	float Y = 0.f;
	/** The FreeType face (FT_Face) the glyph belongs to, sized to PixelSize. */
	void* Face = nullptr;
	float PixelSize = 0.f;
};

class FFreeTypeFontMeasure : public FSlateFontMeasure
{
public:
	FFreeTypeFontMeasure();
	~FFreeTypeFontMeasure() override;
	/** The default UI font's regular face loads. */
	bool IsValid() const;

	float MeasureLineWidth(const FString& Line, const FSlateFontInfo& InFontInfo, float FontScale = 1.f) const override;
	uint16 GetMaxCharacterHeight(const FSlateFontInfo& InFontInfo, float FontScale = 1.f) const override;
	int16 GetBaseline(const FSlateFontInfo& InFontInfo, float FontScale = 1.f) const override;
	FCharacterEntry GetCharacterEntry(uint32 Character, const FSlateFontInfo& InFontInfo, float FontScale = 1.f) const override;

	/** Glyphs of one line in drawing order, left to right, and its advance width. */
	TArray<FShapedGlyph> ShapeLine(const FString& Line, const FSlateFontInfo& InFontInfo, float FontScale, float& OutWidth) const;
	/** The ascender of the typeface's face in pixels (the baseline's distance from the line top). */
	float GetAscender(const FSlateFontInfo& InFontInfo, float FontScale) const;

private:
	struct FImpl;
	TUniquePtr<FImpl> Impl;
};
