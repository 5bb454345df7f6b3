/*
 * Shapes and measures single lines of UTF-8 text with FreeType, HarfBuzz and ICU. A line is
 * decoded to code points, each code point gets a sized face, ICU puts the runs in visual order,
 * and each run is cut where the face changes. HarfBuzz then shapes the pieces one after another
 * while a shared pen moves right. Loaded faces and measured widths are kept in the Impl object,
 * which const calls also fill. The height, baseline and single character queries read the same
 * cached faces.
 */
#include "Fonts/FreeTypeFontMeasure.h"

#include "Fonts/FontFaces.h"
#include "Styling/CoreStyle.h"

#include <hb-ft.h>
#include <hb.h>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>

#include <map>
#include <tuple>
#include <unordered_map>

namespace
{
// Byte and Length give the place in the UTF-8 line, so shaping can go back from code points to
// bytes. The ranges follow each other without gaps: "aé" gives {0x61, 0, 1} and {0xE9, 1, 2}.
struct FCodepoint
{
	uint32 Value = 0;
	int32 Byte = 0;
	int32 Length = 0;
};

/** Code points of a line with their byte ranges (a byte that starts no valid sequence counts as one code point). */
TArray<FCodepoint> Decode(const FString& S)
{
	TArray<FCodepoint> Out;
	Out.reserve(S.size());
	size_t I = 0;
	while (I < S.size())
	{
		const unsigned char C = static_cast<unsigned char>(S[I]);
		int32 Len = 1;
		uint32 Cp = C;
		if (C >= 0xF0 && C < 0xF8) { Len = 4; Cp = C & 0x07; }
		else if (C >= 0xE0 && C < 0xF0) { Len = 3; Cp = C & 0x0F; }
		else if (C >= 0xC0 && C < 0xE0) { Len = 2; Cp = C & 0x1F; }
		// A sequence cut off by the end of the line is rejected here, before the loop reads past
		// the string.
		bool bValid = Len == 1 || I + size_t(Len) <= S.size();
		for (int32 K = 1; bValid && K < Len; ++K)
		{
			const unsigned char Next = static_cast<unsigned char>(S[I + size_t(K)]);
			bValid = (Next & 0xC0) == 0x80;
			// Each continuation byte adds six bits: C3 A9 starts as 3, then (3 << 6) | 0x29 =
			// 0xE9.
			Cp = (Cp << 6) | (Next & 0x3F);
		}
		if (!bValid)
		{
			// Step over only the lead byte, so decoding resumes at the very next byte and no valid
			// character after it is swallowed.
			Len = 1;
			Cp = 0xFFFD;
		}
		Out.push_back({Cp, int32(I), Len});
		I += size_t(Len);
	}
	return Out;
}

// True for code points that should stay in the face of the one before. U+200D is a format
// character in Unicode, not a mark, so the type test alone would miss it.
bool IsMark(uint32 Cp)
{
	const int8_t Type = u_charType(UChar32(Cp));
	return Type == U_NON_SPACING_MARK || Type == U_ENCLOSING_MARK || Type == U_COMBINING_SPACING_MARK || Cp == 0x200D || Cp == 0xFE0F;
}

// Only strong right-to-left characters count; Arabic digits have a direction class of their own
// and do not.
bool IsRightToLeft(uint32 Cp)
{
	const UCharDirection D = u_charDirection(UChar32(Cp));
	return D == U_RIGHT_TO_LEFT || D == U_RIGHT_TO_LEFT_ARABIC;
}

// A half-open range: End is one past the last code point.
struct FVisualRun
{
	int32 Begin = 0; // code point indices
	int32 End = 0;
	bool bRightToLeft = false;
};

/** The line's runs of one direction in visual order (left to right). */
TArray<FVisualRun> VisualRuns(const TArray<FCodepoint>& Cps)
{
	bool bAnyRtl = false;
	for (const FCodepoint& C : Cps)
	{
		bAnyRtl |= IsRightToLeft(C.Value);
	}
	// Without strong right-to-left characters the line is one run, so ICU is not needed.
	if (!bAnyRtl)
	{
		return {FVisualRun{0, int32(Cps.size()), false}};
	}
	TArray<UChar> Units;
	// ICU works on UTF-16, so each unit remembers its code point. A code point above U+FFFF takes
	// two units: "a" followed by an emoji gives 0, 1, 1.
	TArray<int32> CpOfUnit;
	for (size_t I = 0; I < Cps.size(); ++I)
	{
		UChar Buffer[2];
		int32 N = 0;
		UBool bError = false;
		U16_APPEND(Buffer, N, 2, UChar32(Cps[I].Value), bError);
		if (bError)
		{
			// A value that UTF-16 cannot hold still yields one unit, so every code point stays in
			// the map.
			Buffer[0] = 0xFFFD;
			N = 1;
		}
		for (int32 K = 0; K < N; ++K)
		{
			Units.push_back(Buffer[K]);
			CpOfUnit.push_back(int32(I));
		}
	}
	TArray<FVisualRun> Runs;
	UErrorCode Status = U_ZERO_ERROR;
	UBiDi* Bidi = ubidi_openSized(int32_t(Units.size()), 0, &Status);
	// The paragraph direction comes from the first strong character, and is left to right if there
	// is none. ICU calls do nothing once Status holds an error, so it is enough to test it
	// afterwards.
	ubidi_setPara(Bidi, Units.data(), int32_t(Units.size()), UBIDI_DEFAULT_LTR, nullptr, &Status);
	const int32 Count = U_SUCCESS(Status) ? ubidi_countRuns(Bidi, &Status) : 0;
	for (int32 R = 0; U_SUCCESS(Status) && R < Count; ++R)
	{
		int32_t Start = 0, Length = 0;
		const UBiDiDirection Dir = ubidi_getVisualRun(Bidi, R, &Start, &Length);
		if (Length <= 0)
		{
			continue;
		}
		// ICU gives logical UTF-16 positions. The last unit is mapped and then one added, so a run
		// ending in a surrogate pair still ends after the whole code point.
		Runs.push_back({CpOfUnit[size_t(Start)], CpOfUnit[size_t(Start + Length - 1)] + 1, Dir == UBIDI_RTL});
	}
	ubidi_close(Bidi);
	if (Runs.empty())
	{
		// If ICU failed, the line is laid out left to right rather than lost.
		Runs.push_back({0, int32(Cps.size()), false});
	}
	return Runs;
}
} // namespace

struct FFreeTypeFontMeasure::FImpl
{
	// A face set to one size for good, with its HarfBuzz font. Both handles belong to the map
	// entry and are released by ~FImpl.
	struct FSizedFace
	{
		FT_Face Face = nullptr;
		hb_font_t* HbFont = nullptr;
		float PixelSize = 0.f;
	};

	FT_Library Library = nullptr;
	// Entries stay until destruction and map nodes do not move, so pointers from Sized remain
	// valid while more faces load.
	std::map<std::tuple<FString, int32, int32>, FSizedFace, NorvaFonts::FFontFileKeyLess> Faces;
	std::unordered_map<FString, float> WidthCache;

	FImpl()
	{
		if (FT_Init_FreeType(&Library) != 0)
		{
			Library = nullptr;
		}
	}
	~FImpl()
	{
		// The order matters: the HarfBuzz font drops its reference first, then the face goes, and
		// the library that owns the faces comes last.
		for (auto& [Key, F] : Faces)
		{
			if (F.HbFont)
			{
				hb_font_destroy(F.HbFont);
			}
			if (F.Face)
			{
				FT_Done_Face(F.Face);
			}
		}
		if (Library)
		{
			FT_Done_FreeType(Library);
		}
	}

	/** The face of the font at a size in points, loaded once per file, face and size (1/64 point). */
	const FSizedFace* Sized(const FFontData* Data, float Points)
	{
		// Written as a negated comparison so that a NaN size is refused too.
		if (!Library || !Data || !Data->HasFont() || !(Points > 0.f))
		{
			return nullptr;
		}
		// Sizes are rounded to FreeType's 1/64 point, so 10 and 10.004 points both become 640 and
		// share a face.
		const int32 Size64 = FMath::Clamp(FMath::RoundToInt(Points * 64.f), 1, 64 * 4096);
		auto It = Faces.find(std::make_tuple(std::string_view(Data->GetFontFilename()), Data->GetSubFaceIndex(), Size64));
		if (It != Faces.end())
		{
			// An entry without a face records a failed load, so the file is not opened again at
			// this size.
			return It->second.Face ? &It->second : nullptr;
		}
		FSizedFace& F = Faces[std::make_tuple(Data->GetFontFilename(), Data->GetSubFaceIndex(), Size64)];
		if (FT_New_Face(Library, Data->GetFontFilename().c_str(), Data->GetSubFaceIndex(), &F.Face) != 0)
		{
			F.Face = nullptr;
			return nullptr;
		}
		// A width of 0 means the same as the height. The size must be set before the HarfBuzz font
		// is created, which takes its scale from the face.
		FT_Set_Char_Size(F.Face, 0, Size64, 96, 96);
		// At 96 DPI, 10 points are 640 / 64 * 96 / 72 = 13.33 pixels.
		F.PixelSize = float(Size64) / 64.f * 96.f / 72.f;
		F.HbFont = hb_ft_font_create_referenced(F.Face);
		// The same flags as in GetCharacterEntry, so shaped advances and single glyph metrics are
		// both unhinted.
		hb_ft_font_set_load_flags(F.HbFont, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING);
		return &F;
	}

	const FSizedFace* Primary(const FSlateFontInfo& Font, float Scale)
	{
		return Sized(NorvaFonts::FindPrimaryFont(NorvaFonts::GetFamily(Font), Font.TypefaceFontName), Font.Size * Scale);
	}
};

FFreeTypeFontMeasure::FFreeTypeFontMeasure() : Impl(std::make_unique<FImpl>()) {}
FFreeTypeFontMeasure::~FFreeTypeFontMeasure() = default;

// Loading the default font shows both that FreeType started and that a usable font file exists.
bool FFreeTypeFontMeasure::IsValid() const { return Impl->Primary(FCoreStyle::GetDefaultFontStyle(FName("Regular"), 10.f), 1.f) != nullptr; }

// Returns the glyphs from left to right with the pen starting at 0. An empty line or a font
// without a primary face gives no glyphs and width 0.
TArray<FShapedGlyph> FFreeTypeFontMeasure::ShapeLine(const FString& Line, const FSlateFontInfo& Font, float FontScale, float& OutWidth) const
{
	TArray<FShapedGlyph> Glyphs;
	OutWidth = 0.f;
	if (Line.empty() || !Impl->Primary(Font, FontScale))
	{
		return Glyphs;
	}
	// Counts real shaping passes; empty lines and hits in the width cache do not reach this.
	++MeasureCount;
	const FCompositeFont& Family = NorvaFonts::GetFamily(Font);
	const TArray<FCodepoint> Cps = Decode(Line);

	// The face of each code point; marks stay with the face of what they sit on when it has them.
	TArray<const FImpl::FSizedFace*> FaceOf(Cps.size(), nullptr);
	for (size_t I = 0; I < Cps.size(); ++I)
	{
		// HarfBuzz can place a mark on its letter only when both are in one piece. Stacked marks
		// follow along, since each looks at the face chosen just before.
		if (I > 0 && IsMark(Cps[I].Value) && FaceOf[I - 1] && FT_Get_Char_Index(FaceOf[I - 1]->Face, Cps[I].Value) != 0)
		{
			FaceOf[I] = FaceOf[I - 1];
			continue;
		}
		float Scale = 1.f;
		const FFontData* Data = NorvaFonts::FindFontForCodepoint(Family, Font.TypefaceFontName, Cps[I].Value, Scale);
		FaceOf[I] = Impl->Sized(Data, Font.Size * FontScale * Scale);
		if (!FaceOf[I])
		{
			// The primary face was checked on entry, so no element stays null and ShapeSegment can
			// use it directly.
			FaceOf[I] = Impl->Primary(Font, FontScale);
		}
	}

	// Letter spacing is in 1/1000 em; an em is the size in pixels (points at 96 DPI).
	const float Spacing = Font.Size * FontScale * (96.f / 72.f) * float(Font.LetterSpacing) / 1000.f;
	float PenX = 0.f;
	hb_buffer_t* Buffer = hb_buffer_create();
	// Shapes the code points [Begin, End), which must not be empty and must share one face, and
	// appends their glyphs at the pen.
	auto ShapeSegment = [&](int32 Begin, int32 End, bool bRightToLeft) {
		const FImpl::FSizedFace* Face = FaceOf[size_t(Begin)];
		const int32 ByteBegin = Cps[size_t(Begin)].Byte;
		const int32 ByteEnd = Cps[size_t(End - 1)].Byte + Cps[size_t(End - 1)].Length;
		hb_buffer_clear_contents(Buffer);
		// The whole line is the context, so letters join across face changes.
		hb_buffer_add_utf8(Buffer, Line.data(), int(Line.size()), unsigned(ByteBegin), ByteEnd - ByteBegin);
		// Clearing the buffer also dropped the direction. It is set before the guess below, which
		// fills in only what is unset, such as the script.
		hb_buffer_set_direction(Buffer, bRightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
		hb_buffer_guess_segment_properties(Buffer);
		hb_shape(Face->HbFont, Buffer, nullptr, 0);
		unsigned int Count = 0;
		const hb_glyph_info_t* Info = hb_buffer_get_glyph_infos(Buffer, &Count);
		const hb_glyph_position_t* Pos = hb_buffer_get_glyph_positions(Buffer, &Count);
		float PenY = 0.f;
		for (unsigned int G = 0; G < Count; ++G)
		{
			FShapedGlyph Glyph;
			// After shaping, this field holds a glyph index and no longer a Unicode value.
			Glyph.GlyphIndex = Info[G].codepoint;
			// HarfBuzz positions are in 1/64 pixel here, with y pointing up. Y is therefore
			// subtracted: a y_offset of 128 puts the glyph at PenY - 2.
			Glyph.X = PenX + float(Pos[G].x_offset) / 64.f;
			Glyph.Y = PenY - float(Pos[G].y_offset) / 64.f;
			Glyph.Face = Face->Face;
			Glyph.PixelSize = Face->PixelSize;
			Glyphs.push_back(Glyph);
			// Marks (no advance) keep their place on the letter: spacing goes between letters only.
			PenX += float(Pos[G].x_advance) / 64.f + (Pos[G].x_advance != 0 ? Spacing : 0.f);
			PenY -= float(Pos[G].y_advance) / 64.f;
		}
	};
	for (const FVisualRun& Run : VisualRuns(Cps))
	{
		// Split the run where the face changes; a right-to-left run lays its pieces out from its end.
		TArray<std::pair<int32, int32>> Pieces;
		for (int32 I = Run.Begin; I < Run.End;)
		{
			int32 J = I + 1;
			while (J < Run.End && FaceOf[size_t(J)] == FaceOf[size_t(I)])
			{
				++J;
			}
			Pieces.emplace_back(I, J);
			I = J;
		}
		if (Run.bRightToLeft)
		{
			// HarfBuzz already returns each piece from left to right, so only the pieces are
			// reversed: with [0,3) and [3,5), the second is placed first, at the left.
			for (size_t P = Pieces.size(); P-- > 0;)
			{
				ShapeSegment(Pieces[P].first, Pieces[P].second, true);
			}
		}
		else
		{
			for (const auto& [Begin, End] : Pieces)
			{
				ShapeSegment(Begin, End, false);
			}
		}
	}
	hb_buffer_destroy(Buffer);
	OutWidth = PenX;
	return Glyphs;
}

float FFreeTypeFontMeasure::MeasureLineWidth(const FString& Line, const FSlateFontInfo& Font, float FontScale) const
{
	// Menus measure the same labels every layout: keep the answers.
	char Key[96];
	std::snprintf(Key, sizeof(Key), "%s|%g|%d|%g|", Font.TypefaceFontName.ToString().c_str(), double(Font.Size), Font.LetterSpacing,
		double(FontScale));
	// Whatever changes the result of ShapeLine has to be part of the key, or one font would get
	// the width measured for another.
	FString CacheKey = NorvaFonts::GetFamilyKey(Font) + '|' + Key + Line;
	if (const auto It = Impl->WidthCache.find(CacheKey); It != Impl->WidthCache.end())
	{
		return It->second;
	}
	float Width = 0.f;
	ShapeLine(Line, Font, FontScale, Width);
	// The cache is emptied as a whole instead of tracking use. The test comes before the insert,
	// so it holds at most 20001 entries.
	if (Impl->WidthCache.size() > 20000)
	{
		Impl->WidthCache.clear();
	}
	Impl->WidthCache.emplace(std::move(CacheKey), Width);
	return Width;
}

uint16 FFreeTypeFontMeasure::GetMaxCharacterHeight(const FSlateFontInfo& Font, float FontScale) const
{
	const FImpl::FSizedFace* F = Impl->Primary(Font, FontScale);
	if (!F)
	{
		return 0;
	}
	const FT_Size_Metrics& M = F->Face->size->metrics;
	// The descender is negative below the baseline, so subtracting adds it: 960 and -256 give 1216
	// / 64 = 19 pixels.
	return uint16(FMath::RoundToInt(float(M.ascender - M.descender) / 64.f));
}

// Returns the rounded descender, so it is normally negative: -256 gives -4. Without a face it is
// 0.
int16 FFreeTypeFontMeasure::GetBaseline(const FSlateFontInfo& Font, float FontScale) const
{
	const FImpl::FSizedFace* F = Impl->Primary(Font, FontScale);
	return F ? int16(FMath::RoundToInt(float(F->Face->size->metrics.descender) / 64.f)) : int16(0);
}

float FFreeTypeFontMeasure::GetAscender(const FSlateFontInfo& Font, float FontScale) const
{
	const FImpl::FSizedFace* F = Impl->Primary(Font, FontScale);
	return F ? float(F->Face->size->metrics.ascender) / 64.f : 0.f;
}

// bValid is set only when the glyph was found and loaded; an early return leaves the glyph metrics
// at their defaults.
FCharacterEntry FFreeTypeFontMeasure::GetCharacterEntry(uint32 Character, const FSlateFontInfo& Font, float FontScale) const
{
	FCharacterEntry E;
	E.Character = Character;
	float Scale = 1.f;
	const FFontData* Data = NorvaFonts::FindFontForCodepoint(NorvaFonts::GetFamily(Font), Font.TypefaceFontName, Character, Scale);
	const FImpl::FSizedFace* F = Impl->Sized(Data, Font.Size * FontScale * Scale);
	if (!F)
	{
		return E;
	}
	// Line metrics come from the primary font even when the glyph is from a fallback face, so they
	// do not vary between characters.
	E.MaxHeight = float(GetMaxCharacterHeight(Font, FontScale));
	E.GlobalDescender = float(GetBaseline(Font, FontScale));
	E.GlyphIndex = FT_Get_Char_Index(F->Face, Character);
	if (E.GlyphIndex == 0 || FT_Load_Glyph(F->Face, E.GlyphIndex, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING) != 0)
	{
		return E;
	}
	// The glyph slot belongs to the face and the next load overwrites it, so the values are copied
	// out at once.
	const FT_Glyph_Metrics& G = F->Face->glyph->metrics;
	E.XAdvance = float(G.horiAdvance) / 64.f;
	E.USize = float(G.width) / 64.f;
	E.VSize = float(G.height) / 64.f;
	E.HorizontalOffset = float(G.horiBearingX) / 64.f;
	E.VerticalOffset = float(G.horiBearingY) / 64.f;
	E.bValid = true;
	return E;
}

// Returns null when the default font cannot be loaded, so callers must check the result.
TSharedPtr<FSlateFontMeasure> FSlateFontMeasure::CreateFreeType()
{
	TSharedPtr<FFreeTypeFontMeasure> M = std::make_shared<FFreeTypeFontMeasure>();
	return M->IsValid() ? M : nullptr;
}
