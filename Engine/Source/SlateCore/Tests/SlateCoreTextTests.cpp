/*
 * Checks text measuring and line wrapping. Fixed metrics give exact numbers that do not depend on
 * installed fonts, so the wrapping table is built on them; the FreeType measure reads real font
 * files and is checked with tolerances and comparisons. Both are used through the same
 * FSlateFontMeasure interface.
 */
#include "Fonts/FontMeasure.h"
#include "Fonts/FreeTypeFontMeasure.h"

#include <gtest/gtest.h>

namespace
{
// The null family selects the default font.
FSlateFontInfo Font(float Size, const char* Typeface = "Regular") { return FSlateFontInfo(nullptr, Size, FName(Typeface)); }

TArray<FString> Texts(const TArray<FWrappedTextLine>& Lines)
{
	TArray<FString> Out;
	for (const FWrappedTextLine& L : Lines)
	{
		Out.push_back(L.Text);
	}
	return Out;
}
} // namespace

TEST(FixedFontMeasure, ExactNumbers)
{
	const TSharedRef<FSlateFontMeasure> M = FSlateFontMeasure::CreateFixed();
	// Fixed metrics are half the size per character and one and a half times the size per line: at
	// 20, five letters give 50 by 30.
	EXPECT_EQ(M->Measure(FString("Hello"), Font(20)), FVector2D(50, 30));
	EXPECT_EQ(M->Measure(FString("ab\nabcd"), Font(20)), FVector2D(40, 60)) << "widest line, one height per line";
	// Five bytes but three characters, at 5 pixels each.
	EXPECT_EQ(M->Measure(FString("\xC3\xA9t\xC3\xA9"), Font(10)).X, 15.0) << "counted in code points, not bytes";
	EXPECT_EQ(M->Measure(FString(""), Font(10)), FVector2D(0, 0));
	EXPECT_EQ(M->GetMaxCharacterHeight(Font(20)), 30);
	EXPECT_EQ(M->GetBaseline(Font(20)), -6);
	EXPECT_EQ(M->Measure(FString("ab"), Font(20), 2.f), FVector2D(40, 60));
	// Character edges lie at 20 and 30; 26 is past the middle of the third character, so the index
	// after it is returned.
	EXPECT_EQ(M->FindCharacterIndexAtOffset("abcd", Font(20), 26.f), 3);
}

// A Width of zero or less turns wrapping off, leaving only the breaks at newlines.
struct FWrapCase
{
	const char* Name;
	FString Text;
	float Width;
	TArray<FString> Lines;
};

class TextWrapping : public ::testing::TestWithParam<FWrapCase>
{
};

TEST_P(TextWrapping, BreaksAtOpportunities)
{
	// Fixed metrics, size 20: ten pixels a character.
	const TSharedRef<FSlateFontMeasure> M = FSlateFontMeasure::CreateFixed();
	const FWrapCase& C = GetParam();
	const TArray<FWrappedTextLine> Lines = WrapTextLines(C.Text, Font(20), C.Width, *M);
	EXPECT_EQ(Texts(Lines), C.Lines);
	for (const FWrappedTextLine& L : Lines)
	{
		// A line's Width leaves out trailing spaces: "abc " passes at 30 although its four
		// characters would take 40.
		EXPECT_TRUE(C.Width <= 0.f || L.Width <= C.Width + 1e-3f) << L.Text;
	}
}

// Spaces and hyphens stay at the end of the line they close. In "abcdefgh ij" at 50, the word is
// cut after five letters; "fgh ij" would need 60, so "ij" moves to a third line.
INSTANTIATE_TEST_SUITE_P(Wrap, TextWrapping,
	::testing::Values(FWrapCase{"NoWidthKeepsLines", "one two\nthree", 0.f, {"one two", "three"}},
		FWrapCase{"AtSpaces", "one two three", 75.f, {"one two ", "three"}},
		FWrapCase{"TrailingSpaceDoesNotCount", "abc def", 30.f, {"abc ", "def"}},
		FWrapCase{"LongWordIsCut", "abcdefgh ij", 50.f, {"abcde", "fgh ", "ij"}},
		FWrapCase{"AfterHyphen", "well-known", 60.f, {"well-", "known"}},
		FWrapCase{"HardBreakInsideWrapping", "aa bb\ncc", 1000.f, {"aa bb", "cc"}}),
	[](const ::testing::TestParamInfo<FWrapCase>& Info) { return FString(Info.param.Name); });

TEST(FreeTypeFontMeasure, ShapesRobotoAtNinetySixDpi)
{
	const TSharedPtr<FSlateFontMeasure> M = FSlateFontMeasure::CreateFreeType();
	ASSERT_TRUE(M) << "the Roboto font files (fonts-roboto) are missing";
	const FVector2D Wide = M->Measure(FString("WWWW"), Font(24));
	const FVector2D Narrow = M->Measure(FString("iiii"), Font(24));
	EXPECT_GT(Wide.X, Narrow.X * 2.0) << "proportional advances";
	// Roboto's line spans about 1.17 em; 24 points at 96 DPI are a 32 pixel em.
	EXPECT_NEAR(double(M->GetMaxCharacterHeight(Font(24))), 37.5, 1.5);
	// The baseline is given relative to the bottom of the line, so it is negative.
	EXPECT_LT(M->GetBaseline(Font(24)), 0);
	// Twice the size should give twice the width; the tolerance leaves a pixel for rounding.
	EXPECT_NEAR(M->Measure(FString("Hello"), Font(48)).X, M->Measure(FString("Hello"), Font(24)).X * 2.0, 1.0);
	EXPECT_GT(M->Measure(FString("Bold"), Font(24, "Bold")).X, M->Measure(FString("Bold"), Font(24)).X);
	const FCharacterEntry H = M->GetCharacterEntry('H', Font(24));
	EXPECT_TRUE(H.bValid);
	EXPECT_NEAR(H.VSize, 32.0 * 0.711, 1.0) << "Roboto's cap height is 0.711 em";
	EXPECT_TRUE(M->GetCharacterEntry(0x4E2D, Font(24)).bValid) << "the default font draws CJK with its fallback";
}
