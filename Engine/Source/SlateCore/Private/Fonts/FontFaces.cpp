/*
 * Turns a font request into a font file and an open face. BuildDefaultFont gathers the installed
 * Roboto and Noto files into one composite font, which GetDefaultFont keeps for the process and
 * GetFamily falls back to. FindFontForCodepoint walks a family's typefaces and asks FFaceLibrary
 * whether a face has the glyph. The library opens a face on first use and keeps it with its weight
 * and slant, which PickFont compares to find a matching style. Returned font pointers point into
 * the family, so they are valid only as long as it is.
 */
#include "Fonts/FontFaces.h"

#include "Fonts/FontProviderInterface.h"
#include "HAL/PlatformMisc.h"
#include "Styling/CoreStyle.h"
#include "UObject/Object.h"

#include FT_TRUETYPE_TABLES_H

#include <filesystem>
#include <map>
#include <mutex>

namespace
{
// Searched in order, so the first folder that has a file wins.
const char* const RobotoDirs[] = {
	"/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF",
	"/usr/share/fonts/truetype/roboto/hinted",
	"/usr/share/fonts/truetype/roboto",
};
const char* const NotoDirs[] = {
	"/usr/share/fonts/truetype/noto",
	"/usr/share/fonts/opentype/noto",
};

/** The first of the folders (NORVA_FONT_DIR first) that holds the file; empty when none does. */
template <size_t N>
FString FindFontFile(const char* const (&Dirs)[N], const FString& File)
{
	const FString Env = FPlatformMisc::GetEnvironmentVariable(TEXT("NORVA_FONT_DIR"));
	// The override works file by file: one that is missing there is still looked for in the
	// built-in folders.
	if (!Env.empty() && std::filesystem::exists(std::filesystem::path(std::string_view(Env)) / std::string_view(File)))
	{
		return (std::filesystem::path(std::string_view(Env)) / std::string_view(File)).string();
	}
	for (const char* Dir : Dirs)
	{
		if (std::filesystem::exists(std::filesystem::path(Dir) / std::string_view(File)))
		{
			return (std::filesystem::path(Dir) / std::string_view(File)).string();
		}
	}
	return FString();
}

FInt32Range Range(int32 Min, int32 Max) { return FInt32Range::Inclusive(Min, Max); }

TSharedRef<const FCompositeFont> BuildDefaultFont()
{
	TSharedRef<FCompositeFont> Font = std::make_shared<FCompositeFont>();
	// Regular first: an unknown typeface name draws in the first entry.
	static const char* const RobotoFaces[] = {"Regular", "Bold", "Italic", "BoldItalic", "Light", "LightItalic", "Medium",
		"MediumItalic", "Black", "BlackItalic", "Thin", "ThinItalic"};
	for (const char* Face : RobotoFaces)
	{
		FString Path = FindFontFile(RobotoDirs, FString("Roboto-") + Face + ".ttf");
		// Can be true only for Regular, the first face. Later faces are left out when their file
		// is missing, so the default typeface always ends up with at least one entry, which
		// GetFamily counts on.
		if (Path.empty() && Font->DefaultTypeface.Fonts.empty())
		{
			// Keep the entry, so the missing file is what fails to load (the renderer then reports it).
			Path = FString(RobotoDirs[0]) + "/Roboto-Regular.ttf";
		}
		if (!Path.empty())
		{
			Font->DefaultTypeface.AppendFont(FName(Face), Path);
		}
	}
	if (const FString Mono = FindFontFile(NotoDirs, "NotoSansMono-Regular.ttf"); !Mono.empty())
	{
		Font->DefaultTypeface.AppendFont(FName("Mono"), Mono);
	}

	struct FScript
	{
		const char* Name;
		const char* Regular;
		const char* Bold;
		// The family to look for in a collection file, which holds several faces; null for a file
		// with a single face.
		const char* CollectionFamily;
		TArray<FInt32Range> Ranges;
	};
	const FScript Scripts[] = {
		{"CJK", "NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", "Noto Sans CJK JP",
			{Range(0x1100, 0x11FF), Range(0x2E80, 0x2FDF), Range(0x2FF0, 0x31FF), Range(0x3200, 0x4DBF), Range(0x4E00, 0x9FFF),
				Range(0xA960, 0xA97F), Range(0xAC00, 0xD7FF), Range(0xF900, 0xFAFF), Range(0xFE30, 0xFE4F), Range(0xFF00, 0xFFEF),
				Range(0x20000, 0x3134F)}},
		{"Thai", "NotoSansThai-Regular.ttf", "NotoSansThai-Bold.ttf", nullptr, {Range(0x0E00, 0x0E7F)}},
		{"Arabic", "NotoSansArabic-Regular.ttf", "NotoSansArabic-Bold.ttf", nullptr,
			{Range(0x0600, 0x06FF), Range(0x0750, 0x077F), Range(0x0870, 0x08FF), Range(0xFB50, 0xFDFF), Range(0xFE70, 0xFEFF)}},
		{"Devanagari", "NotoSansDevanagari-Regular.ttf", "NotoSansDevanagari-Bold.ttf", nullptr,
			{Range(0x0900, 0x097F), Range(0xA8E0, 0xA8FF)}},
	};
	for (const FScript& Script : Scripts)
	{
		FCompositeSubFont Sub;
		Sub.EditorName = FName(Script.Name);
		Sub.CharacterRanges = Script.Ranges;
		for (const char* File : {Script.Regular, Script.Bold})
		{
			const FString Path = FindFontFile(NotoDirs, File);
			// A missing weight drops only that entry; PickFont then makes do with the other one.
			if (Path.empty())
			{
				continue;
			}
			FFontData Data(Path);
			if (Script.CollectionFamily)
			{
				// A short-lived FreeType instance, used only to find the index. If it cannot
				// start, the index stays as FFontData set it.
				FT_Library Library = nullptr;
				if (FT_Init_FreeType(&Library) == 0)
				{
					Data.SetSubFaceIndex(NorvaFonts::FindSubFaceIndex(Library, Path, Script.CollectionFamily));
					FT_Done_FreeType(Library);
				}
			}
			// Compares pointers, not text, which works because File is a copy of one of this
			// script's two pointers.
			Sub.Typeface.Fonts.emplace_back(FName(File == Script.Regular ? "Regular" : "Bold"), Data);
		}
		// A script with no installed file is left out, so its characters go on to the later steps
		// of FindFontForCodepoint.
		if (!Sub.Typeface.Fonts.empty())
		{
			Font->SubTypefaces.push_back(std::move(Sub));
		}
	}
	return Font;
}

bool RangesContain(const FCompositeSubFont& Sub, uint32 Codepoint)
{
	for (const FInt32Range& R : Sub.CharacterRanges)
	{
		if (R.Contains(int32(Codepoint)))
		{
			return true;
		}
	}
	return false;
}

/**
 * The face of a sub-font or the fallback that goes with the asked typeface: the entry of that
 * name, else the one closest in slant and weight to the primary font, else the first.
 */
const FFontData* PickFont(const FTypeface& Typeface, const FName& Name, const FFontData* Primary)
{
	if (Typeface.Fonts.empty())
	{
		return nullptr;
	}
	for (const FTypefaceEntry& E : Typeface.Fonts)
	{
		if (E.Name == Name)
		{
			return &E.Font;
		}
	}
	if (!Primary)
	{
		return &Typeface.Fonts[0].Font;
	}
	NorvaFonts::FFaceLibrary& Library = NorvaFonts::FFaceLibrary::Get();
	const int32 Weight = Library.GetWeight(*Primary);
	const bool bItalic = Library.IsItalic(*Primary);
	const FFontData* Best = nullptr;
	int32 BestScore = 0;
	for (const FTypefaceEntry& E : Typeface.Fonts)
	{
		// A wrong slant costs 10000, more than weight classes on the usual 1 to 1000 scale can
		// differ, so slant decides before weight. For an upright primary of weight 700, a 400 face
		// scores 300 and a 700 face 0, so the bold one is taken. On a tie the earlier entry stays.
		const int32 Score = FMath::Abs(Library.GetWeight(E.Font) - Weight) + (Library.IsItalic(E.Font) == bItalic ? 0 : 10000);
		if (!Best || Score < BestScore)
		{
			Best = &E.Font;
			BestScore = Score;
		}
	}
	return Best;
}

bool HasFonts(const FCompositeFont* Family) { return Family && !Family->DefaultTypeface.Fonts.empty(); }
} // namespace

namespace NorvaFonts
{
const FCompositeFont& GetFamily(const FSlateFontInfo& Font)
{
	const FCompositeFont* Family = Font.GetCompositeFont();
	// A family without fonts would draw nothing: the default UI font stands in.
	return HasFonts(Family) ? *Family : *FCoreStyle::GetDefaultFont();
}

// Built from what decides the drawing: entry names, files, face indices, scales and ranges. Two
// separate family objects with equal content therefore get the same key.
FString GetFamilyKey(const FSlateFontInfo& Font)
{
	const FCompositeFont& Family = GetFamily(Font);
	// Compares addresses, which works because GetDefaultFont returns the same object each time.
	// The "*" cannot clash with a hashed key, which is all hex digits.
	if (&Family == &*FCoreStyle::GetDefaultFont())
	{
		return "*";
	}
	FString Text;
	auto AddTypeface = [&Text](const FTypeface& T, float Scale) {
		Text += '{';
		Text += std::to_string(Scale);
		for (const FTypefaceEntry& E : T.Fonts)
		{
			Text += E.Name.ToString() + '=' + E.Font.GetFontFilename() + '#' + std::to_string(E.Font.GetSubFaceIndex()) + ';';
		}
		Text += '}';
	};
	AddTypeface(Family.DefaultTypeface, 1.f);
	AddTypeface(Family.FallbackTypeface.Typeface, Family.FallbackTypeface.ScalingFactor);
	for (const FCompositeSubFont& Sub : Family.SubTypefaces)
	{
		AddTypeface(Sub.Typeface, Sub.ScalingFactor);
		for (const FInt32Range& R : Sub.CharacterRanges)
		{
			Text += std::to_string(R.GetLowerBoundValue()) + '-' + std::to_string(R.GetUpperBoundValue()) + ',';
		}
	}
	char Hash[24];
	// std::hash promises equal values only within one run of the program, so the key is not fit
	// for storing on disk.
	std::snprintf(Hash, sizeof(Hash), "%016zx", std::hash<FString>()(Text));
	return Hash;
}

const FFontData* FindPrimaryFont(const FCompositeFont& Family, const FName& Typeface)
{
	for (const FTypefaceEntry& E : Family.DefaultTypeface.Fonts)
	{
		if (E.Name == Typeface)
		{
			return &E.Font;
		}
	}
	return Family.DefaultTypeface.Fonts.empty() ? nullptr : &Family.DefaultTypeface.Fonts[0].Font;
}

// A sub-font whose range holds the code point goes before the primary font, even if both have the
// glyph: U+0E01 is tried in the Thai font first, while 'A' lies in none of the default family's
// ranges and goes to the primary at scale 1. A sub-font that lacks the glyph does not end the
// search.
const FFontData* FindFontForCodepoint(const FCompositeFont& Family, const FName& Typeface, uint32 Codepoint, float& OutScale)
{
	FFaceLibrary& Library = FFaceLibrary::Get();
	const FFontData* Primary = FindPrimaryFont(Family, Typeface);
	OutScale = 1.f;
	for (const FCompositeSubFont& Sub : Family.SubTypefaces)
	{
		if (RangesContain(Sub, Codepoint))
		{
			const FFontData* Font = PickFont(Sub.Typeface, Typeface, Primary);
			if (Font && Library.HasGlyph(*Font, Codepoint))
			{
				OutScale = Sub.ScalingFactor;
				return Font;
			}
		}
	}
	if (Primary && Library.HasGlyph(*Primary, Codepoint))
	{
		return Primary;
	}
	if (const FFontData* Font = PickFont(Family.FallbackTypeface.Typeface, Typeface, Primary); Font && Library.HasGlyph(*Font, Codepoint))
	{
		OutScale = Family.FallbackTypeface.ScalingFactor;
		return Font;
	}
	// Symbols outside every range (arrows, dingbats) often live in a script's font.
	for (const FCompositeSubFont& Sub : Family.SubTypefaces)
	{
		const FFontData* Font = PickFont(Sub.Typeface, Typeface, Primary);
		if (Font && Library.HasGlyph(*Font, Codepoint))
		{
			OutScale = Sub.ScalingFactor;
			return Font;
		}
	}
	// No face has the glyph. The primary is returned all the same, with OutScale still 1, so
	// callers that need real coverage must ask HasGlyph.
	return Primary;
}

int32 FindSubFaceIndex(FT_Library Library, const FString& Path, const FString& Family)
{
	FT_Face Probe = nullptr;
	// A negative index asks FreeType only to recognise the file and report how many faces it
	// holds.
	if (FT_New_Face(Library, Path.c_str(), -1, &Probe) != 0)
	{
		return 0;
	}
	const FT_Long Count = Probe->num_faces;
	FT_Done_Face(Probe);
	for (FT_Long I = 0; I < Count; ++I)
	{
		FT_Face Face = nullptr;
		if (FT_New_Face(Library, Path.c_str(), I, &Face) == 0)
		{
			// Compared before the face is released, because family_name belongs to it.
			const bool bMatch = Face->family_name && Family == Face->family_name;
			FT_Done_Face(Face);
			if (bMatch)
			{
				return int32(I);
			}
		}
	}
	return 0;
}

// Holds the open faces and the lock around them. Entries are never erased before the destructor,
// and std::map does not move its nodes on insertion, so the references Load returns stay valid
// after the lock is released.
struct FFaceLibrary::FImpl
{
	struct FFace
	{
		FT_Face Face = nullptr;
		// Weight and slant keep these defaults when the face cannot be opened.
		int32 Weight = 400;
		bool bItalic = false;
	};
	FT_Library Library = nullptr;
	std::map<std::tuple<FString, int32>, FFace, FFontFileKeyLess> Faces;
	std::mutex Mutex;

	const FFace& Load(const FFontData& Data)
	{
		const std::lock_guard<std::mutex> Lock(Mutex);
		// Looks up by a view of the file name, so a hit copies no string.
		auto It = Faces.find(std::make_tuple(std::string_view(Data.GetFontFilename()), Data.GetSubFaceIndex()));
		if (It != Faces.end())
		{
			return It->second;
		}
		// The entry is made before the file is opened, so a failure is remembered too: a missing
		// file is tried once and then keeps giving a null face.
		FFace& F = Faces[std::make_tuple(Data.GetFontFilename(), Data.GetSubFaceIndex())];
		if (Library && Data.HasFont() && FT_New_Face(Library, Data.GetFontFilename().c_str(), Data.GetSubFaceIndex(), &F.Face) != 0)
		{
			F.Face = nullptr;
		}
		if (F.Face)
		{
			// The weight in the OS/2 table is preferred; without a usable one, the bold style flag
			// stands for 700, and otherwise the default of 400 stays.
			if (const TT_OS2* Os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(F.Face, FT_SFNT_OS2)); Os2 && Os2->usWeightClass > 0)
			{
				F.Weight = Os2->usWeightClass;
			}
			else if (F.Face->style_flags & FT_STYLE_FLAG_BOLD)
			{
				F.Weight = 700;
			}
			F.bItalic = (F.Face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
		}
		return F;
	}
};

FFaceLibrary::FFaceLibrary() : Impl(std::make_unique<FImpl>())
{
	if (FT_Init_FreeType(&Impl->Library) != 0)
	{
		// With a null library, Load opens nothing and HasGlyph answers false for every font.
		Impl->Library = nullptr;
	}
}

FFaceLibrary::~FFaceLibrary()
{
	// Faces go before the library, because FT_Done_FreeType frees those still open and would leave
	// these pointers dangling.
	for (auto& [Key, F] : Impl->Faces)
	{
		if (F.Face)
		{
			FT_Done_Face(F.Face);
		}
	}
	if (Impl->Library)
	{
		FT_Done_FreeType(Impl->Library);
	}
}

FFaceLibrary& FFaceLibrary::Get()
{
	static FFaceLibrary Library;
	return Library;
}

FT_Face FFaceLibrary::Find(const FFontData& Data) { return Impl->Load(Data).Face; }

bool FFaceLibrary::HasGlyph(const FFontData& Data, uint32 Codepoint)
{
	FT_Face Face = Find(Data);
	// Index 0 is FreeType's answer for a character missing from the face's map.
	return Face && FT_Get_Char_Index(Face, Codepoint) != 0;
}

int32 FFaceLibrary::GetWeight(const FFontData& Data) { return Impl->Load(Data).Weight; }
bool FFaceLibrary::IsItalic(const FFontData& Data) { return Impl->Load(Data).bItalic; }
} // namespace NorvaFonts

const FCompositeFont* FSlateFontInfo::GetCompositeFont() const
{
	// The cast gives null for a null object or one without the interface, and CompositeFont is
	// used then. A provider has the last word here, even if it returns null; GetFamily then turns
	// to the default font.
	if (const IFontProviderInterface* Provider = dynamic_cast<const IFontProviderInterface*>(FontObject))
	{
		return Provider->GetCompositeFont();
	}
	return CompositeFont.get();
}

TSharedRef<const FCompositeFont> FCoreStyle::GetDefaultFont()
{
	// Built on the first call and kept, so font files installed later are not noticed. This copy
	// also keeps alive the references that GetFamily takes through a temporary pointer.
	static const TSharedRef<const FCompositeFont> Font = BuildDefaultFont();
	return Font;
}

FSlateFontInfo FCoreStyle::GetDefaultFontStyle(const FName InTypefaceFontName, const float InSize, const FFontOutlineSettings& InOutlineSettings)
{
	return FSlateFontInfo(GetDefaultFont(), InSize, InTypefaceFontName, InOutlineSettings);
}
