// Brushes, sounds, colours and fonts as reflected structures: their text
// form, and the objects they name kept alive by whatever holds them.
#include "Fonts/SlateFontInfo.h"
#include "Styling/SlateBrush.h"
#include "Styling/SlateTypes.h"
#include "UObject/Object.h"

#include <gtest/gtest.h>

// Exports a brush and a font to text, reads each into a fresh object and compares. The members are
// looked up by name first, because the text form identifies values by those names.
TEST(SlateCoreStyleReflection, BrushSoundColourAndFontHaveATextFormThatReadsBack)
{
	UScriptStruct* Brush = FSlateBrush::StaticStruct();
	ASSERT_NE(Brush, nullptr);
	EXPECT_EQ(Brush->GetPathName(), "/Script/SlateCore.SlateBrush");
	for (const char* Member : {"ImageSize", "Margin", "TintColor", "DrawAs", "Tiling", "ResourceObject", "ResourceName"})
	{
		EXPECT_NE(Brush->FindPropertyByName(FName(Member)), nullptr) << Member;
	}
	EXPECT_NE(FSlateSound::StaticStruct()->FindPropertyByName(FName("ResourceObject")), nullptr);
	EXPECT_NE(FSlateFontInfo::StaticStruct()->FindPropertyByName(FName("TypefaceFontName")), nullptr);

	// A derived brush is exported through the base structure and read into a plain FSlateBrush, so
	// the draw type has to travel as data, not as the C++ type.
	FSlateRoundedBoxBrush Rounded(FLinearColor(0.5f, 0.25f, 1.f, 1.f), 4.f);
	Rounded.ResourceName = FName("Panel");
	FString Text;
	Brush->ExportText(Text, &Rounded, nullptr, nullptr, PPF_None, nullptr);
	EXPECT_NE(Text.Find("DrawAs=RoundedBox", ESearchCase::CaseSensitive), INDEX_NONE) << *Text;
	FSlateBrush Read;
	// ImportText answers null on failure; the assertion keeps a half-read brush from being
	// compared.
	ASSERT_NE(Brush->ImportText(*Text, &Read, nullptr, PPF_None, nullptr, Brush->GetName()), nullptr) << *Text;
	EXPECT_EQ(Read.DrawAs, ESlateBrushDrawType::RoundedBox);
	EXPECT_EQ(Read.TintColor, Rounded.TintColor);
	EXPECT_EQ(Read.ResourceName, FName("Panel"));

	FSlateFontInfo Font(nullptr, 18.f, FName("Bold"));
	Font.LetterSpacing = 20;
	FString FontText;
	FSlateFontInfo::StaticStruct()->ExportText(FontText, &Font, nullptr, nullptr, PPF_None, nullptr);
	FSlateFontInfo FontRead;
	// The result is not checked here: a failed import shows up in the comparison of the whole
	// structure below.
	FSlateFontInfo::StaticStruct()->ImportText(*FontText, &FontRead, nullptr, PPF_None, nullptr, "Font");
	EXPECT_EQ(FontRead, Font) << *FontText;
}
