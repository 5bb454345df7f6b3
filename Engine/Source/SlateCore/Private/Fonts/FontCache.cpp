/*
 * Answers the font cache's questions about code points by asking NorvaFonts: which font data draws
 * one and at what scale, and whether a given font has the glyph itself.
 */
#include "Fonts/FontFaces.h"
#include "Fonts/FontMeasure.h"
#include "Styling/CoreStyle.h"

const FFontData& FSlateFontCache::GetFontDataForCodepoint(const FSlateFontInfo& InFontInfo, uint32 InCodepoint, float& OutScalingFactor) const
{
	// Static, because the function returns a reference to it.
	static const FFontData NoFont;
	OutScalingFactor = 1.f;
	const FFontData* Data =
		NorvaFonts::FindFontForCodepoint(NorvaFonts::GetFamily(InFontInfo), InFontInfo.TypefaceFontName, InCodepoint, OutScalingFactor);
	return Data ? *Data : NoFont;
}

bool FSlateFontCache::CanLoadCodepoint(const FFontData& InFontData, uint32 InCodepoint, FFontData* OutFallbackFontData) const
{
	if (NorvaFonts::FFaceLibrary::Get().HasGlyph(InFontData, InCodepoint))
	{
		return true;
	}
	// The result stays false even when a fallback is found; the fallback only goes out through the
	// pointer.
	if (OutFallbackFontData)
	{
		float Scale = 1.f;
		const FFontData* Fallback = NorvaFonts::FindFontForCodepoint(*FCoreStyle::GetDefaultFont(), FName("Regular"), InCodepoint, Scale);
		// The search can return a primary font that lacks the glyph, so coverage is asked again.
		if (Fallback && NorvaFonts::FFaceLibrary::Get().HasGlyph(*Fallback, InCodepoint))
		{
			*OutFallbackFontData = *Fallback;
		}
	}
	return false;
}
