#pragma once
// How a font request becomes font files: the family of a font info, the face
// of its typeface, and which face draws a code point (sub-fonts by range,
// then the typeface, the fallback typeface, and any other face of the family
// that has the glyph). Coverage answers come from the faces' character maps.

#include "Fonts/CompositeFont.h"
#include "Fonts/SlateFontInfo.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string_view>
#include <tuple>

namespace NorvaFonts
{
/** The family the font draws with: its object's or composite font, else the default UI font. */
const FCompositeFont& GetFamily(const FSlateFontInfo& Font);

/** A text that differs between families that could draw differently. */
FString GetFamilyKey(const FSlateFontInfo& Font);

/** The default typeface's font of that name, else its first; null when it has none. */
const FFontData* FindPrimaryFont(const FCompositeFont& Family, const FName& Typeface);

/** The font that draws the code point and its size factor; the primary font when none has it (null only without fonts). */
const FFontData* FindFontForCodepoint(const FCompositeFont& Family, const FName& Typeface, uint32 Codepoint, float& OutScale);

/** Unsized faces of font files, each loaded once for the process (game thread). */
class FFaceLibrary
{
public:
	static FFaceLibrary& Get();
	~FFaceLibrary();
	/** The face of the font; null when the file is missing or holds no such face. */
	FT_Face Find(const FFontData& Data);
	bool HasGlyph(const FFontData& Data, uint32 Codepoint);
	/** The face's weight class (400 regular, 700 bold); 400 when unknown. */
	int32 GetWeight(const FFontData& Data);
	bool IsItalic(const FFontData& Data);

private:
	FFaceLibrary();
	struct FImpl;
	TUniquePtr<FImpl> Impl;
};

/** Orders (file, numbers...) keys and finds them by a file name view, without a copy of the name. */
struct FFontFileKeyLess
{
	using is_transparent = void;
	template <class A, class B>
	bool operator()(const A& L, const B& R) const
	{
		return Tie(L) < Tie(R);
	}

private:
	template <class... T>
	static auto Tie(const std::tuple<T...>& K)
	{
		return std::apply([](const auto& Path, const auto&... Rest) { return std::make_tuple(std::string_view(Path), Rest...); }, K);
	}
};

/** The face index in a collection file whose family name is Family; 0 when none matches. */
int32 FindSubFaceIndex(FT_Library Library, const FString& Path, const FString& Family);
} // namespace NorvaFonts
