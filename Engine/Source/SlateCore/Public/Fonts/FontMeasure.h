#pragma once
// The font measuring service: the size of a run of text in a font, the
// line height and baseline, and per-character entries (the font cache).
// Two implementations: fixed metrics (exact numbers for tests; the default
// when no renderer is installed) and FreeType with HarfBuzz shaping over the
// font's family (the engine's default UI font is Roboto with Noto fallbacks),
// which the screenshot renderer installs.

#include "CoreMinimal.h"
#include "Fonts/CompositeFont.h"
#include "Fonts/SlateFontInfo.h"

/** One character as the font cache knows it, in pixels at the asked scale. */
struct FCharacterEntry
{
	uint32 Character = 0;
	uint32 GlyphIndex = 0;
	/** Pen advance. */
	float XAdvance = 0.f;
	/** Ink box width and height. */
	float USize = 0.f;
	float VSize = 0.f;
	/** Ink box offset from the pen (x) and from the baseline up to the ink top (y). */
	float HorizontalOffset = 0.f;
	float VerticalOffset = 0.f;
	/** The font's line height and descender (negative). */
	float MaxHeight = 0.f;
	float GlobalDescender = 0.f;
	bool bValid = false;
};

class FSlateFontMeasure
{
public:
	virtual ~FSlateFontMeasure() = default;

	/** Width of the widest line and height of all lines ('\n' breaks lines), in pixels times FontScale. */
	FVector2D Measure(const FString& Text, const FSlateFontInfo& InFontInfo, float FontScale = 1.f) const;
	FVector2D Measure(const FText& Text, const FSlateFontInfo& InFontInfo, float FontScale = 1.f) const
	{
		return Measure(Text.ToString(), InFontInfo, FontScale);
	}
	/** Width of one line (no line breaks looked at). */
	virtual float MeasureLineWidth(const FString& Line, const FSlateFontInfo& InFontInfo, float FontScale = 1.f) const = 0;
	/** Line height. */
	virtual uint16 GetMaxCharacterHeight(const FSlateFontInfo& InFontInfo, float FontScale = 1.f) const = 0;
	/** The descender below the baseline, negative. */
	virtual int16 GetBaseline(const FSlateFontInfo& InFontInfo, float FontScale = 1.f) const = 0;
	/** The entry of one character; bValid false when the font cannot draw it. */
	virtual FCharacterEntry GetCharacterEntry(uint32 Character, const FSlateFontInfo& InFontInfo, float FontScale = 1.f) const = 0;
	/** Byte offset in Line of the character boundary nearest to HorizontalOffset. */
	int32 FindCharacterIndexAtOffset(const FString& Line, const FSlateFontInfo& InFontInfo, float HorizontalOffset,
		float FontScale = 1.f) const;
	/** How many texts were measured (shaped) rather than answered from the cache. */
	int64 GetMeasureCount() const { return MeasureCount; }

	/** Fixed metrics: every code point advances Size/2, lines are 1.5 x Size high with baseline -0.3 x Size. */
	static TSharedRef<FSlateFontMeasure> CreateFixed();
	/** FreeType and HarfBuzz over the default UI font; null when the font files are missing. */
	static TSharedPtr<FSlateFontMeasure> CreateFreeType();
	/** The service of the running Slate application's renderer, else the shared fixed one. */
	static FSlateFontMeasure& GetActive();

protected:
	mutable int64 MeasureCount = 0;
};

/**
 * The font cache as widgets see it: characters by font, and which font file draws a code
 * point. Coverage comes from the font files' character maps whichever measurer is active,
 * so it answers the same with fixed metrics.
 */
class FSlateFontCache
{
public:
	explicit FSlateFontCache(TSharedRef<FSlateFontMeasure> InMeasure) : Measure(std::move(InMeasure)) {}
	/** The character's entry (the engine's GetCharacterList(Font, Scale).GetCharacter(Char)). */
	FCharacterEntry GetCharacter(const FSlateFontInfo& InFontInfo, float FontScale, uint32 Character) const
	{
		return Measure->GetCharacterEntry(Character, InFontInfo, FontScale);
	}
	/**
	 * The font of the family that draws the code point: a sub-font whose ranges hold it and
	 * whose face has it, else the typeface's own face, else the fallback typeface or another
	 * face of the family that has it; the typeface's face when none has it. OutScalingFactor is
	 * that font's size factor. An empty font data when the family has no fonts.
	 */
	const FFontData& GetFontDataForCodepoint(const FSlateFontInfo& InFontInfo, uint32 InCodepoint, float& OutScalingFactor) const;
	/**
	 * Whether the font's face has a glyph for the code point. When it has none and a face of
	 * the default UI font has one, OutFallbackFontData (when given) receives that face.
	 */
	bool CanLoadCodepoint(const FFontData& InFontData, uint32 InCodepoint, FFontData* OutFallbackFontData = nullptr) const;

private:
	TSharedRef<FSlateFontMeasure> Measure;
};

/** A wrapped line: its text (a byte range of the source) and width. */
struct FWrappedTextLine
{
	FString Text;
	int32 BeginOffset = 0;
	float Width = 0.f;
};

/**
 * Breaks text into lines no wider than WrapWidth (0 or less: only at '\n'),
 * at the line-break opportunities of the Unicode rules (ICU); a word wider than
 * the line is cut between characters. Trailing spaces do not count in a
 * line's width.
 */
TArray<FWrappedTextLine> WrapTextLines(const FString& Text, const FSlateFontInfo& Font, float WrapWidth,
	const FSlateFontMeasure& Measure, float FontScale = 1.f);
