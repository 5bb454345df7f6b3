#include "Fonts/FontMeasure.h"
#include "Fonts/FreeTypeFontMeasure.h"
#include "Styling/CoreStyle.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace
{
FSlateFontInfo DefaultFont(const char* Typeface = "Regular", float Size = 24.f) { return FCoreStyle::GetDefaultFontStyle(FName(Typeface), Size); }

/** A family of the default font's typefaces alone: no sub-fonts for other scripts. */
FSlateFontInfo RobotoOnly(const char* Typeface = "Regular")
{
	TSharedRef<FCompositeFont> Family = std::make_shared<FCompositeFont>();
	Family->DefaultTypeface = FCoreStyle::GetDefaultFont()->DefaultTypeface;
	return FSlateFontInfo(TSharedPtr<const FCompositeFont>(Family), 24.f, FName(Typeface));
}

bool FileNameContains(const FFontData& Data, const char* Part) { return Data.GetFontFilename().find(Part) != FString::npos; }

struct FCoverageCase
{
	const char* Name;
	uint32 Codepoint;
	bool bDefaultFont;
	bool bRobotoOnly;
	const char* FileOfDefault; // part of the file name that draws it in the default font
};

class FontCoverage : public ::testing::TestWithParam<FCoverageCase>
{
};
} // namespace

// Coverage comes from the font files, also while text is measured with fixed metrics.
TEST_P(FontCoverage, AnswersFromTheFontsCharacterMaps)
{
	const FCoverageCase& C = GetParam();
	const FSlateFontCache Cache(FSlateFontMeasure::CreateFixed());
	float Scale = 0.f;
	// The font data belongs to the family: the font infos outlive it.
	const FSlateFontInfo Default = DefaultFont();
	const FSlateFontInfo Plain = RobotoOnly();
	const FFontData& Data = Cache.GetFontDataForCodepoint(Default, C.Codepoint, Scale);
	EXPECT_EQ(Cache.CanLoadCodepoint(Data, C.Codepoint), C.bDefaultFont);
	EXPECT_FLOAT_EQ(Scale, 1.f);
	EXPECT_TRUE(FileNameContains(Data, C.FileOfDefault)) << Data.GetFontFilename();
	const FFontData& PlainData = Cache.GetFontDataForCodepoint(Plain, C.Codepoint, Scale);
	EXPECT_EQ(Cache.CanLoadCodepoint(PlainData, C.Codepoint), C.bRobotoOnly);
	EXPECT_TRUE(FileNameContains(PlainData, "Roboto-Regular")) << "a family without sub-fonts draws everything with its typeface";
}

INSTANTIATE_TEST_SUITE_P(DefaultFont, FontCoverage,
	::testing::Values(FCoverageCase{"Latin", 'A', true, true, "Roboto-Regular"},
		FCoverageCase{"LatinAccented", 0x00E9, true, true, "Roboto-Regular"},
		FCoverageCase{"Cyrillic", 0x0416, true, true, "Roboto-Regular"},
		FCoverageCase{"Kanji", 0x65E5, true, false, "NotoSansCJK-Regular"},
		FCoverageCase{"Hiragana", 0x3042, true, false, "NotoSansCJK-Regular"},
		FCoverageCase{"IdeographicFullStop", 0x3002, true, false, "NotoSansCJK-Regular"},
		FCoverageCase{"Hangul", 0xD55C, true, false, "NotoSansCJK-Regular"},
		FCoverageCase{"Thai", 0x0E01, true, false, "NotoSansThai-Regular"},
		FCoverageCase{"ThaiVowelMark", 0x0E34, true, false, "NotoSansThai-Regular"},
		FCoverageCase{"Arabic", 0x0627, true, false, "NotoSansArabic-Regular"},
		FCoverageCase{"Devanagari", 0x0915, true, false, "NotoSansDevanagari-Regular"},
		FCoverageCase{"OlChiki", 0x1C5A, false, false, "Roboto-Regular"},
		FCoverageCase{"Tifinagh", 0x2D30, false, false, "Roboto-Regular"},
		FCoverageCase{"Unassigned", 0x10FFFD, false, false, "Roboto-Regular"}),
	[](const ::testing::TestParamInfo<FCoverageCase>& Info) { return FString(Info.param.Name); });

TEST(FontFamilies, TypefacesPickTheirFacesAndSubFontsFollowTheWeight)
{
	const FSlateFontCache Cache(FSlateFontMeasure::CreateFixed());
	float Scale = 0.f;
	EXPECT_TRUE(FileNameContains(Cache.GetFontDataForCodepoint(DefaultFont("Bold"), 'a', Scale), "Roboto-Bold."));
	EXPECT_TRUE(FileNameContains(Cache.GetFontDataForCodepoint(DefaultFont("Italic"), 'a', Scale), "Roboto-Italic."));
	EXPECT_TRUE(FileNameContains(Cache.GetFontDataForCodepoint(DefaultFont("Black"), 'a', Scale), "Roboto-Black."));
	EXPECT_TRUE(FileNameContains(Cache.GetFontDataForCodepoint(DefaultFont("Mono"), 'a', Scale), "NotoSansMono-Regular"));
	EXPECT_TRUE(FileNameContains(Cache.GetFontDataForCodepoint(DefaultFont("NoSuchFace"), 'a', Scale), "Roboto-Regular."))
		<< "an unknown typeface draws in the first";
	// Sub-fonts: the typeface of the same name, else the nearest weight (Black is bold, Medium regular).
	EXPECT_TRUE(FileNameContains(Cache.GetFontDataForCodepoint(DefaultFont("Bold"), 0x0E01, Scale), "NotoSansThai-Bold"));
	EXPECT_TRUE(FileNameContains(Cache.GetFontDataForCodepoint(DefaultFont("Black"), 0x65E5, Scale), "NotoSansCJK-Bold"));
	EXPECT_TRUE(FileNameContains(Cache.GetFontDataForCodepoint(DefaultFont("Medium"), 0x0915, Scale), "NotoSansDevanagari-Regular"));

	// The CJK collection's face is the Japanese one.
	const FFontData& Kanji = Cache.GetFontDataForCodepoint(DefaultFont(), 0x65E5, Scale);
	FT_Library Library = nullptr;
	ASSERT_EQ(FT_Init_FreeType(&Library), 0);
	FT_Face Face = nullptr;
	ASSERT_EQ(FT_New_Face(Library, Kanji.GetFontFilename().c_str(), Kanji.GetSubFaceIndex(), &Face), 0);
	EXPECT_STREQ(Face->family_name, "Noto Sans CJK JP");
	FT_Done_Face(Face);
	FT_Done_FreeType(Library);

	// A missing file draws nothing and says so through coverage.
	EXPECT_FALSE(Cache.CanLoadCodepoint(FFontData("/nonexistent/Font.ttf"), 'a'));
	FFontData Fallback;
	EXPECT_FALSE(Cache.CanLoadCodepoint(FFontData("/nonexistent/Font.ttf"), 0x3042, &Fallback));
	EXPECT_TRUE(FileNameContains(Fallback, "NotoSansCJK")) << "the default font's face that has it";
}

TEST(FontFamilies, FixedMetricsStayFixedForEveryScript)
{
	const TSharedRef<FSlateFontMeasure> Fixed = FSlateFontMeasure::CreateFixed();
	EXPECT_EQ(Fixed->Measure(FString("日本語"), DefaultFont("Regular", 20.f)), FVector2D(30.0, 30.0));
	EXPECT_EQ(Fixed->Measure(FString("ภาษาไทย"), DefaultFont("Bold", 20.f)).X, 70.0);
	EXPECT_EQ(Fixed->Measure(FString("abc"), RobotoOnly("Mono")).X, 36.0);
}

TEST(FreeTypeFontMeasure, ShapesOtherScriptsWithTheirFallbackFaces)
{
	const TSharedPtr<FSlateFontMeasure> M = FSlateFontMeasure::CreateFreeType();
	ASSERT_TRUE(M);
	const FFreeTypeFontMeasure& Fonts = static_cast<const FFreeTypeFontMeasure&>(*M);
	float Width = 0.f;
	const TArray<FShapedGlyph> Japanese = Fonts.ShapeLine("日本語で検索", DefaultFont(), 1.f, Width);
	ASSERT_EQ(Japanese.size(), 6u);
	// A CJK ideograph is one em wide: 24 points at 96 DPI.
	EXPECT_NEAR(Width, 6 * 32.0, 1.0);
	for (const FShapedGlyph& G : Japanese)
	{
		EXPECT_NE(G.GlyphIndex, 0u) << "no missing-glyph boxes";
	}
	EXPECT_NEAR(M->MeasureLineWidth("日本語", DefaultFont()), 96.0, 1.0);
	EXPECT_TRUE(M->GetCharacterEntry(0x65E5, DefaultFont()).bValid);
	EXPECT_FALSE(M->GetCharacterEntry(0x65E5, RobotoOnly()).bValid);

	// Thai: marks above and below stay on their consonants (fewer advances than code points).
	const TArray<FShapedGlyph> Thai = Fonts.ShapeLine("ภาษาไทย", DefaultFont(), 1.f, Width);
	EXPECT_GT(Width, 50.f);
	for (const FShapedGlyph& G : Thai)
	{
		EXPECT_NE(G.GlyphIndex, 0u);
	}
	EXPECT_GT(M->MeasureLineWidth("ภาษาไทย", DefaultFont("Bold")), M->MeasureLineWidth("ภาษาไทย", DefaultFont()));

	// Letter spacing goes between letters, not to the marks on them: one letter with two tone marks.
	FSlateFontInfo Spaced = DefaultFont();
	Spaced.LetterSpacing = 100;
	EXPECT_NEAR(M->MeasureLineWidth("ที่", Spaced) - M->MeasureLineWidth("ที่", DefaultFont()), 3.2, 0.05);

	// Latin around Japanese keeps Roboto's advances.
	EXPECT_NEAR(M->MeasureLineWidth("ab日", DefaultFont()), M->MeasureLineWidth("ab", DefaultFont()) + 32.0, 1.0);
}

TEST(FreeTypeFontMeasure, RightToLeftRunsAreLaidOutInVisualOrder)
{
	const TSharedPtr<FSlateFontMeasure> M = FSlateFontMeasure::CreateFreeType();
	ASSERT_TRUE(M);
	const FFreeTypeFontMeasure& Fonts = static_cast<const FFreeTypeFontMeasure&>(*M);
	auto GlyphOf = [&](char C) {
		float W = 0.f;
		return Fonts.ShapeLine(FString(1, C), DefaultFont(), 1.f, W).front().GlyphIndex;
	};
	float Width = 0.f;
	// A left-to-right line: A, then the Arabic word, then B.
	TArray<FShapedGlyph> Line = Fonts.ShapeLine("A العربية B", DefaultFont(), 1.f, Width);
	ASSERT_GT(Line.size(), 4u);
	EXPECT_EQ(Line.front().GlyphIndex, GlyphOf('A'));
	EXPECT_EQ(Line.back().GlyphIndex, GlyphOf('B'));
	for (size_t I = 1; I < Line.size(); ++I)
	{
		EXPECT_GE(Line[I].X, Line[I - 1].X - 0.01f) << "glyphs are in drawing order";
	}
	// A right-to-left line (its first strong letter is Arabic) puts the trailing Latin word on the left.
	Line = Fonts.ShapeLine("العربية A", DefaultFont(), 1.f, Width);
	EXPECT_EQ(Line.front().GlyphIndex, GlyphOf('A'));
	EXPECT_NE(Line.back().Face, Line.front().Face);
}
