#include "Fonts/FreeTypeFontMeasure.h"

#include "HAL/PlatformMisc.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <filesystem>
#include <map>
#include <unordered_map>

namespace
{
const char* const DefaultFontDirs[] = {
	"/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF",
	"/usr/share/fonts/truetype/roboto/hinted",
	"/usr/share/fonts/truetype/roboto",
};

/** "Regular", "Bold", "Italic", "BoldItalic", "Light", "Medium", "Black", "Thin" map to Roboto's files. */
FString FileForTypeface(const FString& Typeface)
{
	static const char* const Known[] = {"Regular", "Bold", "Italic", "BoldItalic", "Light", "LightItalic", "Medium", "MediumItalic",
		"Black", "BlackItalic", "Thin", "ThinItalic"};
	for (const char* K : Known)
	{
		if (Typeface == K)
		{
			return FString("Roboto-") + K + ".ttf";
		}
	}
	return "Roboto-Regular.ttf";
}
} // namespace

struct FFreeTypeFontMeasure::FImpl
{
	struct FSizedFace
	{
		FT_Face Face = nullptr;
		hb_font_t* HbFont = nullptr;
	};

	FT_Library Library = nullptr;
	FString FontDir;
	std::map<std::pair<FString, int32>, FSizedFace> Faces;
	mutable std::unordered_map<FString, float> WidthCache;

	FImpl()
	{
		if (FT_Init_FreeType(&Library) != 0)
		{
			Library = nullptr;
			return;
		}
		const FString Env = FPlatformMisc::GetEnvironmentVariable(TEXT("NORVA_FONT_DIR"));
		if (!Env.empty() && std::filesystem::exists(std::filesystem::path(std::string_view(Env)) / "Roboto-Regular.ttf"))
		{
			FontDir = Env;
		}
		for (const char* Dir : DefaultFontDirs)
		{
			if (FontDir.empty() && std::filesystem::exists(std::filesystem::path(std::string_view(Dir)) / "Roboto-Regular.ttf"))
			{
				FontDir = Dir;
			}
		}
	}
	~FImpl()
	{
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

	/** Face at the size in 1/64 points, loaded once per typeface and size. */
	const FSizedFace* Find(const FSlateFontInfo& Font, float Scale)
	{
		if (!Library || FontDir.empty() || Font.Size <= 0.f || Scale <= 0.f)
		{
			return nullptr;
		}
		const FString File = FileForTypeface(Font.TypefaceFontName.ToString());
		const int32 Size64 = FMath::Max(1, FMath::RoundToInt(Font.Size * Scale * 64.f));
		const auto Key = std::make_pair(File, Size64);
		auto It = Faces.find(Key);
		if (It != Faces.end())
		{
			return It->second.Face ? &It->second : nullptr;
		}
		FSizedFace& F = Faces[Key];
		FString Path = (std::filesystem::path(std::string_view(FontDir)) / std::string_view(File)).string();
		if (!std::filesystem::exists(std::string_view(Path)))
		{
			Path = (std::filesystem::path(std::string_view(FontDir)) / "Roboto-Regular.ttf").string();
		}
		if (FT_New_Face(Library, Path.c_str(), 0, &F.Face) != 0)
		{
			F.Face = nullptr;
			return nullptr;
		}
		FT_Set_Char_Size(F.Face, 0, Size64, 96, 96);
		F.HbFont = hb_ft_font_create_referenced(F.Face);
		hb_ft_font_set_load_flags(F.HbFont, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING);
		return &F;
	}
};

FFreeTypeFontMeasure::FFreeTypeFontMeasure() : Impl(std::make_unique<FImpl>()) {}
FFreeTypeFontMeasure::~FFreeTypeFontMeasure() = default;

bool FFreeTypeFontMeasure::IsValid() const { return Impl->Library && !Impl->FontDir.empty(); }

TArray<FShapedGlyph> FFreeTypeFontMeasure::ShapeLine(const FString& Line, const FSlateFontInfo& Font, float FontScale, float& OutWidth) const
{
	TArray<FShapedGlyph> Glyphs;
	OutWidth = 0.f;
	const FImpl::FSizedFace* F = Impl->Find(Font, FontScale);
	if (!F || Line.empty())
	{
		return Glyphs;
	}
	++MeasureCount;
	hb_buffer_t* Buffer = hb_buffer_create();
	hb_buffer_add_utf8(Buffer, Line.data(), int(Line.size()), 0, int(Line.size()));
	hb_buffer_guess_segment_properties(Buffer);
	hb_shape(F->HbFont, Buffer, nullptr, 0);
	unsigned int Count = 0;
	const hb_glyph_info_t* Info = hb_buffer_get_glyph_infos(Buffer, &Count);
	const hb_glyph_position_t* Pos = hb_buffer_get_glyph_positions(Buffer, &Count);
	// Letter spacing is in 1/1000 em; an em is the size in pixels (points at 96 DPI).
	const float Spacing = Font.Size * FontScale * (96.f / 72.f) * float(Font.LetterSpacing) / 1000.f;
	float PenX = 0.f, PenY = 0.f;
	Glyphs.reserve(Count);
	for (unsigned int I = 0; I < Count; ++I)
	{
		FShapedGlyph G;
		G.GlyphIndex = Info[I].codepoint;
		G.X = PenX + float(Pos[I].x_offset) / 64.f;
		G.Y = PenY - float(Pos[I].y_offset) / 64.f;
		Glyphs.push_back(G);
		PenX += float(Pos[I].x_advance) / 64.f + Spacing;
		PenY -= float(Pos[I].y_advance) / 64.f;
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
	FString CacheKey = FString(Key) + Line;
	if (const auto It = Impl->WidthCache.find(CacheKey); It != Impl->WidthCache.end())
	{
		return It->second;
	}
	float Width = 0.f;
	ShapeLine(Line, Font, FontScale, Width);
	if (Impl->WidthCache.size() > 20000)
	{
		Impl->WidthCache.clear();
	}
	Impl->WidthCache.emplace(std::move(CacheKey), Width);
	return Width;
}

uint16 FFreeTypeFontMeasure::GetMaxCharacterHeight(const FSlateFontInfo& Font, float FontScale) const
{
	const FImpl::FSizedFace* F = Impl->Find(Font, FontScale);
	if (!F)
	{
		return 0;
	}
	const FT_Size_Metrics& M = F->Face->size->metrics;
	return uint16(FMath::RoundToInt(float(M.ascender - M.descender) / 64.f));
}

int16 FFreeTypeFontMeasure::GetBaseline(const FSlateFontInfo& Font, float FontScale) const
{
	const FImpl::FSizedFace* F = Impl->Find(Font, FontScale);
	return F ? int16(FMath::RoundToInt(float(F->Face->size->metrics.descender) / 64.f)) : int16(0);
}

float FFreeTypeFontMeasure::GetAscender(const FSlateFontInfo& Font, float FontScale) const
{
	const FImpl::FSizedFace* F = Impl->Find(Font, FontScale);
	return F ? float(F->Face->size->metrics.ascender) / 64.f : 0.f;
}

void* FFreeTypeFontMeasure::GetFace(const FSlateFontInfo& Font, float FontScale) const
{
	const FImpl::FSizedFace* F = Impl->Find(Font, FontScale);
	return F ? F->Face : nullptr;
}

FCharacterEntry FFreeTypeFontMeasure::GetCharacterEntry(uint32 Character, const FSlateFontInfo& Font, float FontScale) const
{
	FCharacterEntry E;
	E.Character = Character;
	const FImpl::FSizedFace* F = Impl->Find(Font, FontScale);
	if (!F)
	{
		return E;
	}
	E.MaxHeight = float(GetMaxCharacterHeight(Font, FontScale));
	E.GlobalDescender = float(GetBaseline(Font, FontScale));
	E.GlyphIndex = FT_Get_Char_Index(F->Face, Character);
	if (E.GlyphIndex == 0 || FT_Load_Glyph(F->Face, E.GlyphIndex, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING) != 0)
	{
		return E;
	}
	const FT_Glyph_Metrics& G = F->Face->glyph->metrics;
	E.XAdvance = float(G.horiAdvance) / 64.f;
	E.USize = float(G.width) / 64.f;
	E.VSize = float(G.height) / 64.f;
	E.HorizontalOffset = float(G.horiBearingX) / 64.f;
	E.VerticalOffset = float(G.horiBearingY) / 64.f;
	E.bValid = true;
	return E;
}

TSharedPtr<FSlateFontMeasure> FSlateFontMeasure::CreateFreeType()
{
	TSharedPtr<FFreeTypeFontMeasure> M = std::make_shared<FFreeTypeFontMeasure>();
	return M->IsValid() ? M : nullptr;
}
