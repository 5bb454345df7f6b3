// The text fitting helpers over a measure of 10 units per character: line
// breaking in the three modes, the break points, grouping from the end,
// dotted paths wrapped and cut at the head, and fitting words into lines.

#include "NorvaLabTextFitting.h"

#include "Engine/Font.h"
#include "Misc/StringUtils.h"
#include "Theme/NorvaSettingsCoreUITheme.h"
#include "Theme/NorvaSettingsCoreUIThemeView.h"
#include "UObject/Package.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace
{
using EMode = ENorvaLabBreakMode;

// Counts code points, not bytes, so the ellipsis and the middle dot are 10 wide like a letter. A
// width of 150 therefore means 15 characters throughout these tests.
const FNorvaLabMeasure TenPerChar = [](const FString& S) { return 10.f * float(StringUtils::CodePointCount(S)); };

// Lets a list of lines be compared as one string. An empty line shows as nothing between two bars,
// but no lines and one empty line both give "", which is why some tests check Num() as well.
FString Joined(const TArray<FString>& Lines) { return NorvaLabUI::JoinLines(Lines, TEXT("|")); }
} // namespace

TEST(NorvaLabTextFitting, WrapTextToLinesBreaksParagraphsWordsAndPieces)
{
	struct FCase
	{
		const char* Text;
		float Width;
		EMode Mode;
		const char* Lines;
	};
	// A line may fill the width exactly: "one two" is 70 wide at a limit of 70. Pieces are packed
	// while they fit: "/usr/" and "local/" would be 110 at a limit of 60, so they part. In the C++
	// line, at 20 characters, "UNorvaSettingsSubsystem::" has 25 and stays whole, while "Get(" and
	// "Player)->SetValue(" would make 22 and are split.
	const FCase Cases[] = {
		{"", 100.f, EMode::Prose, ""},
		{"abc\n", 100.f, EMode::Prose, "abc|"},
		{"a\n\nb", 100.f, EMode::Prose, "a||b"},
		{"one  two three", 70.f, EMode::Prose, "one two|three"},
		// A word without a break point: whole outside path mode, cut into characters in it.
		{"abcdefghij", 50.f, EMode::Prose, "abcdefghij"},
		{"abcdefghij", 50.f, EMode::Code, "abcdefghij"},
		{"abcdefghij", 50.f, EMode::Path, "abcde|fghij"},
		{"x /usr/local/bin", 60.f, EMode::Path, "x|/usr/|local/|bin"},
		{"see e.g.this=that", 50.f, EMode::Prose, "see|e.g.|this|=that"},
		// A C++ line: after "::" and '(' and ',', not after ")->" (a ')' is no identifier character).
		{"UNorvaSettingsSubsystem::Get(Player)->SetValue(Tag, Value);", 200.f, EMode::Code,
			"UNorvaSettingsSubsystem::|Get(|Player)->SetValue(|Tag, Value);"},
		{"Settings.Display.Resolution", 120.f, EMode::Code, "Settings|.Display|.Resolution"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Joined(NorvaLabUI::WrapTextToLines(Case.Text, Case.Width, Case.Mode, TenPerChar)), FString(Case.Lines)) << Case.Text;
	}
	EXPECT_EQ(NorvaLabUI::WrapTextToLines("", 100.f, EMode::Prose, TenPerChar).Num(), 1) << "an empty text is one empty line";
}

TEST(NorvaLabTextFitting, SplitAtBreaksCutsWhereEachModeAllows)
{
	struct FCase
	{
		const char* Word;
		EMode Mode;
		const char* Pieces;
	};
	// Code mode breaks before a dot, prose and path mode after it. A code break after "::", "->"
	// or an opening bracket needs an identifier character behind it, so "f()" and "a::(" stay
	// whole, and "x-->y" does because the arrow follows no identifier. No break leaves an empty
	// piece, and in every case the pieces put together again give the word.
	const FCase Cases[] = {
		{".", EMode::Code, "."},
		{".a", EMode::Code, ".a"},
		{"a.b", EMode::Code, "a|.b"},
		{"a.b", EMode::Prose, "a.|b"},
		{"f(x,y)", EMode::Code, "f(|x,|y)"},
		{"f()", EMode::Code, "f()"},
		{"a->b", EMode::Code, "a->|b"},
		{"A::B", EMode::Code, "A::|B"},
		{"x-->y", EMode::Code, "x-->y"},
		{"a::(", EMode::Code, "a::("},
		{"::B", EMode::Code, "::B"},
		{"a->b", EMode::Prose, "a->b"},
		{"e.g.x=1", EMode::Prose, "e.|g.|x|=1"},
		{"C:\\dir\\f.txt", EMode::Path, "C:\\|dir\\|f.|txt"},
		{"a/b=c", EMode::Path, "a/|b|=c"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Joined(NorvaLabUI::SplitAtBreaks(Case.Word, Case.Mode)), FString(Case.Pieces)) << Case.Word;
	}
}

TEST(NorvaLabTextFitting, GroupFromEndKeepsTheTailTogether)
{
	const FString Scope = "Settings \xC2\xB7 Display \xC2\xB7 Window mode";
	const FString Dot = " \xC2\xB7 ";
	// "Display · Window mode" has 21 characters and fits 220; with "Settings" in front it would
	// have 32. At 150 below, not even those two parts fit together, so each stands alone.
	EXPECT_EQ(Joined(NorvaLabUI::GroupFromEnd(Scope, Dot, 220.f, TenPerChar)), "Settings|Display \xC2\xB7 Window mode")
		<< "filled from the front it would be 'Settings · Display|Window mode'";
	EXPECT_EQ(Joined(NorvaLabUI::GroupFromEnd(Scope, Dot, 150.f, TenPerChar)), "Settings|Display|Window mode");
	EXPECT_EQ(Joined(NorvaLabUI::GroupFromEnd(Scope, Dot, 1000.f, TenPerChar)), Scope);
	EXPECT_EQ(Joined(NorvaLabUI::GroupFromEnd("", Dot, 100.f, TenPerChar)), "");
}

TEST(NorvaLabTextFitting, DottedPathsWrapAtDotsAndLoseTheirHeadFirst)
{
	const FString Path = "Norva.Settings.Display.Resolution";
	EXPECT_EQ(NorvaLabUI::WrapDottedPath(Path, 200.f, 2, TenPerChar), "Norva.Settings.\nDisplay.Resolution");
	// The literal is in two parts because a hex escape takes in every hex digit after it, and the
	// D of "Display" is one. Joined, the text would no longer hold an ellipsis.
	EXPECT_EQ(NorvaLabUI::WrapDottedPath(Path, 200.f, 1, TenPerChar), "\xE2\x80\xA6" "Display.Resolution");
	EXPECT_EQ(NorvaLabUI::WrapDottedPath(Path, 200.f, 0, TenPerChar), "\xE2\x80\xA6" "Display.Resolution") << "below 2 is one line";
	EXPECT_EQ(NorvaLabUI::WrapDottedPath(Path, 1000.f, 2, TenPerChar), Path);
	EXPECT_EQ(NorvaLabUI::WrapDottedPath(Path, 50.f, 1, TenPerChar), "\xE2\x80\xA6" "Resolution") << "the last pass stands";

	struct FCase
	{
		const char* Path;
		float Width;
		const char* Result;
		bool bFits;
	};
	// Whole parts are dropped from the front until the rest fits with its ellipsis:
	// "…Display.Resolution" is 190 wide at a limit of 200. The last part is never cut, so at 50 it
	// comes back too wide with the flag false, and a path without dots gets the ellipsis too.
	const FCase Cases[] = {
		{"Norva.Settings.Display.Resolution", 1000.f, "Norva.Settings.Display.Resolution", true},
		{"Norva.Settings.Display.Resolution", 200.f, "\xE2\x80\xA6" "Display.Resolution", true},
		{"Norva.Settings.Display.Resolution", 50.f, "\xE2\x80\xA6" "Resolution", false},
		{"Resolution", 50.f, "\xE2\x80\xA6" "Resolution", false},
	};
	for (const FCase& Case : Cases)
	{
		// Starts as the opposite of what is expected, so a call that leaves the flag unwritten
		// fails.
		bool bFits = !Case.bFits;
		EXPECT_EQ(NorvaLabUI::ElideDottedPathHead(Case.Path, Case.Width, TenPerChar, &bFits), FString(Case.Result)) << Case.Path << " " << Case.Width;
		EXPECT_EQ(bFits, Case.bFits) << Case.Path << " " << Case.Width;
	}
	EXPECT_EQ(NorvaLabUI::ElideDottedPathHead("a.b", 10.f, TenPerChar), "\xE2\x80\xA6" "b") << "the flag is optional";
}

TEST(NorvaLabTextFitting, WordsWrapAndFitIntoLinesWithAnEllipsis)
{
	EXPECT_EQ(Joined(NorvaLabUI::WrapWords("  Choose\thow the showcase looks and feels ", 150.f, TenPerChar)), "Choose how the|showcase looks|and feels");
	EXPECT_EQ(Joined(NorvaLabUI::WrapWords("Unbelievably long", 50.f, TenPerChar)), "Unbelievably|long") << "a wide word stays whole";
	// Unlike WrapTextToLines, which returns one empty line for an empty text, this returns no
	// lines at all.
	EXPECT_EQ(NorvaLabUI::WrapWords(" \t ", 50.f, TenPerChar).Num(), 0);

	// A title of three lines fitted into two.
	const FString Title = "Choose how the showcase looks and feels";
	// The result has no line breaks; the caller wraps it again. The ellipsis just fits: "showcase
	// looks…" is 150 wide at a limit of 150, as the wrapping below confirms.
	EXPECT_EQ(NorvaLabUI::FitTextToLines(Title, 150.f, 2, TenPerChar), "Choose how the showcase looks\xE2\x80\xA6");
	EXPECT_EQ(Joined(NorvaLabUI::WrapWords(NorvaLabUI::FitTextToLines(Title, 150.f, 2, TenPerChar), 150.f, TenPerChar)),
		"Choose how the|showcase looks\xE2\x80\xA6");
	EXPECT_EQ(NorvaLabUI::FitTextToLines(Title, 150.f, 3, TenPerChar), Title) << "it fits as it is";
	EXPECT_EQ(NorvaLabUI::FitTextToLines(Title, 150.f, 0, TenPerChar), Title) << "no budget leaves it unchanged";
	// One very long word under a one-line budget: the word and the ellipsis, wider than the line.
	EXPECT_EQ(NorvaLabUI::FitTextToLines("Supercalifragilistic words", 100.f, 1, TenPerChar), "Supercalifragilistic\xE2\x80\xA6");
}

TEST(NorvaLabTextFitting, MonoFontAndTheWidthEstimateWithoutSlate)
{
	UNorvaSettingsCoreUITheme* Theme = NewObject<UNorvaSettingsCoreUITheme>(GetTransientPackage());
	const TStrongObjectPtr<UObject> Keep(Theme);
	FNorvaSettingsCoreUIThemeView View;
	View.Theme = Theme;
	View.DensityScale = 1.3f;
	const float CaptionSize = View.GetTextStyle(ENorvaSettingsCoreUITextRole::Caption).Size;
	FSlateFontInfo Font = NorvaLabUI::MakeMonoFont(View, ENorvaSettingsCoreUITextRole::Caption);
	// Without a mono font in the theme the font object stays null and only the typeface name asks
	// for "Mono".
	EXPECT_EQ(Font.FontObject, nullptr);
	EXPECT_EQ(Font.TypefaceFontName, FName("Mono"));
	EXPECT_FLOAT_EQ(Font.Size, 1.3f * CaptionSize);

	UFont* Mono = NewObject<UFont>(GetTransientPackage());
	const TStrongObjectPtr<UObject> KeepFont(Mono);
	Theme->MonoFont = Mono;
	// A scale this small pushes the caption size under 1, which brings the lower limit into play.
	View.DensityScale = 0.01f;
	Font = NorvaLabUI::MakeMonoFont(View, ENorvaSettingsCoreUITextRole::Caption);
	EXPECT_EQ(Font.FontObject, Mono);
	EXPECT_EQ(Font.TypefaceFontName, NAME_None) << "the font's own default typeface";
	EXPECT_FLOAT_EQ(Font.Size, 1.f) << "never below 1";

	// Characters, not bytes: the ellipsis is one.
	EXPECT_FLOAT_EQ(NorvaLabUI::MeasureStringWidth("abc\xE2\x80\xA6", FSlateFontInfo(nullptr, 10.f)), 24.f);
}
