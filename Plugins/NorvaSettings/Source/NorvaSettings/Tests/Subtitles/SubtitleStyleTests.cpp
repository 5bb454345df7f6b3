// Subtitle look: the size and colour tables of the look bindings, the
// colour texts they are built from, the outline width, the engine's
// subtitle flags and the project's choice of subtitle display.

#include "Subtitles/NorvaSettingsSubtitleStyle.h"
#include "Subtitles/NorvaSettingsSubtitleSubsystem.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "EngineLoop.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Module/NorvaSettingsProjectSettings.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
/** The sRGB decoding of an 8-bit value, as the engine's table holds it. */
float Srgb(int32 Value)
{
	// The curve has a straight part and a power part. 0.04045 * 255 is about 10.3, so values up to
	// 10 are divided by 12.92 and larger ones take the power: 128 gives about 0.216 and 230 (0xE6)
	// about 0.791.
	const double E = Value / 255.0;
	return float(E <= 0.04045 ? E / 12.92 : FMath::Pow((E + 0.055) / 1.055, 2.4));
}

// Compares with a tolerance because Srgb computes its figure in double while the colour under test
// gets there by another route. What is printed on failure, so a broken channel can be traced to
// its row.
void ExpectColor(const FLinearColor& Actual, const FLinearColor& Expected, const char* What)
{
	EXPECT_NEAR(Actual.R, Expected.R, 1e-5) << What;
	EXPECT_NEAR(Actual.G, Expected.G, 1e-5) << What;
	EXPECT_NEAR(Actual.B, Expected.B, 1e-5) << What;
	EXPECT_NEAR(Actual.A, Expected.A, 1e-5) << What;
}

const FLinearColor White(1.0f, 1.0f, 1.0f, 1.0f);
const FLinearColor Black(0.0f, 0.0f, 0.0f, 1.0f);
} // namespace

TEST(SubtitleStyleTest, DefaultSizeTableInOrder)
{
	// Row order is part of the check: the loop below compares by index, so reordering the table
	// fails this test even if the values stay the same.
	const TArray<FNorvaSettingsSubtitleSize> Sizes = NorvaSettings::BuildSubtitleSizeOptions();
	// Asserts rather than expects, because a shorter table would make the loop read past its end.
	ASSERT_EQ(Sizes.Num(), 4);
	const TPair<const char*, float> Expected[] = {{"Small", 22.0f}, {"Medium", 26.0f}, {"Large", 32.0f}, {"ExtraLarge", 41.0f}};
	for (int32 Index = 0; Index < 4; ++Index)
	{
		EXPECT_EQ(Sizes[Index].Option.ToString(), Expected[Index].Key);
		EXPECT_EQ(Sizes[Index].Size, Expected[Index].Value);
	}

	// Nothing else refers to the new binding, so the strong pointer is what keeps it from being
	// garbage collected during the test.
	TStrongObjectPtr<UNorvaSettingSubtitleSizeBinding> Binding(NewObject<UNorvaSettingSubtitleSizeBinding>());
	EXPECT_EQ(Binding->Sizes.Num(), 4) << "the constructor fills the table";
	EXPECT_EQ(Binding->FindSize(FName("ExtraLarge")), 41.0f);
}

TEST(SubtitleStyleTest, FindSizeTakesOnlyTheFirstRowOfAnId)
{
	TStrongObjectPtr<UNorvaSettingSubtitleSizeBinding> Binding(NewObject<UNorvaSettingSubtitleSizeBinding>());
	auto Row = [](const char* Option, float Size) {
		FNorvaSettingsSubtitleSize Entry;
		Entry.Option = FName(Option);
		Entry.Size = Size;
		return Entry;
	};
	// Replaces the constructor's table entirely. The duplicates are arranged in both ways: Tiny
	// has its unusable row first, Huge has two usable rows with different sizes, so the result
	// tells which row was read.
	Binding->Sizes = {Row("Tiny", 0.0f), Row("Tiny", 18.0f), Row("Huge", 60.0f), Row("Negative", -4.0f), Row("Huge", 70.0f)};

	// 26 is the fallback size. It equals Medium in the default table, but that table is gone here,
	// so the Medium case can only get 26 from the fallback. The empty text makes the None name,
	// which has no row either.
	const TPair<const char*, float> Cases[] = {
		{"Tiny", 26.0f},     // first row unusable: the later one is not looked at
		{"Huge", 60.0f},     // the first of two usable rows
		{"huge", 60.0f},     // names ignore case
		{"Negative", 26.0f}, // below 0
		{"Medium", 26.0f},   // not in this table
		{"", 26.0f},
	};
	for (const auto& [Id, Size] : Cases)
	{
		EXPECT_EQ(Binding->FindSize(FName(Id)), Size) << Id;
	}
}

TEST(SubtitleStyleTest, DefaultColourPairsAndFallback)
{
	TStrongObjectPtr<UNorvaSettingSubtitleColorsBinding> Binding(NewObject<UNorvaSettingSubtitleColorsBinding>());
	ASSERT_EQ(Binding->Pairs.Num(), 3);

	const FNorvaSettingsSubtitleColorPair Yellow = Binding->FindPair(FName("YellowOnBlack"));
	EXPECT_EQ(Yellow.Option.ToString(), "YellowOnBlack");
	ExpectColor(Yellow.Text, FLinearColor(1.0f, Srgb(0xE6), 0.0f, 1.0f), "yellow letters, decoded from sRGB");
	ExpectColor(Yellow.Box, Black, "black box");
	// Written in lower case on purpose: the pair's Id is found without regard to case.
	const FNorvaSettingsSubtitleColorPair Inverse = Binding->FindPair(FName("blackonwhite"));
	ExpectColor(Inverse.Text, Black, "black letters");
	ExpectColor(Inverse.Box, White, "white box");

	const FNorvaSettingsSubtitleColorPair Unknown = Binding->FindPair(FName("PinkOnGreen"));
	// An Option of None is how a caller can tell the fallback from a real row, since its colours
	// equal those of white on black.
	EXPECT_TRUE(Unknown.Option.IsNone());
	ExpectColor(Unknown.Text, White, "fallback letters");
	ExpectColor(Unknown.Box, Black, "fallback box");

	// Rows edited in place are what the lookup returns: the first of a repeated Id.
	Binding->Pairs.Add(NorvaSettings::MakeSubtitleColorPair("WhiteOnBlack", "FF0000", "00FF00"));
	// The added row has red letters, so a lookup that preferred the last duplicate would return
	// green and blue of 0 instead of 1.
	ExpectColor(Binding->FindPair(FName("WhiteOnBlack")).Text, White, "the constructor's row comes first");
}

TEST(SubtitleStyleTest, ColourTextsReadAsTheEngineReadsHex)
{
	struct FCase
	{
		const char* Hex;
		FLinearColor Expected;
	};
	// Colour channels are decoded from sRGB but alpha is a plain fraction: 0x80 gives 0.216 as a
	// colour and 128 / 255 = 0.502 as alpha. Text that is not a colour gives alpha 0 as well,
	// which sets it apart from "000000" with its alpha of 1.
	const FCase Cases[] = {
		{"FFFFFF", White},
		{"000000", Black},
		{"808080", FLinearColor(Srgb(128), Srgb(128), Srgb(128), 1.0f)}, // six digits: opaque
		{"#80808040", FLinearColor(Srgb(128), Srgb(128), Srgb(128), 64.0f / 255.0f)},
		{"FFE600", FLinearColor(1.0f, Srgb(230), 0.0f, 1.0f)},
		{"ff000080", FLinearColor(1.0f, 0.0f, 0.0f, 128.0f / 255.0f)}, // alpha is not decoded
		{"nonsense", FLinearColor(0.0f, 0.0f, 0.0f, 0.0f)},
	};
	for (const FCase& Case : Cases)
	{
		// The same text goes in for letters and box, so both must be parsed alike.
		const FNorvaSettingsSubtitleColorPair Pair = NorvaSettings::MakeSubtitleColorPair("Row", Case.Hex, Case.Hex);
		EXPECT_EQ(Pair.Option.ToString(), "Row");
		ExpectColor(Pair.Text, Case.Expected, Case.Hex);
		ExpectColor(Pair.Box, Case.Expected, Case.Hex);
	}
}

TEST(SubtitleStyleTest, OutlineSizeRoundsHalfUpAndIsAtLeastOne)
{
	// The figures fit Size / 16 rounded half up, with a floor of 1: 23.99 / 16 is just under 1.5
	// and gives 1, 24 / 16 = 1.5 gives 2, 40 / 16 = 2.5 gives 3. NaN and 1e300 have no int32
	// value, and converting them directly is undefined in C++, so they are expected to give 1 and
	// the largest int32.
	const TPair<double, int32> Cases[] = {
		{0.0, 1}, {8.0, 1}, {23.0, 1}, {23.99, 1}, {24.0, 2}, {26.0, 2}, {39.0, 2}, {40.0, 3}, {41.0, 3}, {64.0, 4},
		{-30.0, 1}, {std::numeric_limits<double>::quiet_NaN(), 1}, {1e300, std::numeric_limits<int32>::max()},
	};
	for (const auto& [Size, Outline] : Cases)
	{
		EXPECT_EQ(NorvaSettings::GetSubtitleOutlineSize(Size), Outline) << Size;
	}
}

TEST(SubtitleStyleTest, StyleDefaults)
{
	// A default style has the same size and colours that FindSize and FindPair fall back to, so an
	// unknown option looks like an untouched style.
	const FNorvaSettingsSubtitleStyle Style;
	EXPECT_TRUE(Style.bEnabled);
	EXPECT_EQ(Style.Size, 26.0f);
	ExpectColor(Style.TextColor, White, "letters");
	ExpectColor(Style.BoxColor, Black, "box");
	EXPECT_EQ(Style.BoxOpacity, 0.75f);
	EXPECT_TRUE(Style.bSpeakerNames);
	EXPECT_FALSE(Style.bPlainFont);
}

TEST(SubtitleStyleTest, ProjectChoosesWhoDrawsSubtitles)
{
	// This is the class default object, shared by everything in the process, so the change must be
	// undone before the test ends.
	UNorvaSettingsProjectSettings* Settings = GetMutableDefault<UNorvaSettingsProjectSettings>();
	const ENorvaSettingsSubtitleDisplayMode Saved = Settings->SubtitleDisplay;
	Settings->SubtitleDisplay = ENorvaSettingsSubtitleDisplayMode::Norva;
	// Expects instead of asserting: a failed assert would return early and skip the restore below,
	// leaving the changed mode to later tests.
	EXPECT_TRUE(UNorvaSettingsSubtitleSubsystem::UsesNorvaDisplay());
	Settings->SubtitleDisplay = ENorvaSettingsSubtitleDisplayMode::Engine;
	EXPECT_FALSE(UNorvaSettingsSubtitleSubsystem::UsesNorvaDisplay());
	Settings->SubtitleDisplay = Saved;
}

TEST(SubtitleStyleTest, ForcedOffNeedsAnEngine)
{
	// The first half covers the case without an engine, so it has to run before Loop.Init and
	// cannot follow a test that left GEngine set.
	ASSERT_EQ(GEngine, nullptr);
	EXPECT_FALSE(NorvaSettings::AreSubtitlesForcedOff());

	const FScopedTestProject Project;
	{
		FEngineLoop Loop;
		FEngineLoop::FInitOptions Options;
		Options.bCreateInitialPlayer = false;
		// GEngine and the game instance are dereferenced below, so a failed start must end the
		// test here.
		ASSERT_TRUE(Loop.Init(Options));
		// An engine alone is not enough: the answer stays false until the engine's own flag is
		// set.
		EXPECT_FALSE(NorvaSettings::AreSubtitlesForcedOff());
		GEngine->bSubtitlesForcedOff = true;
		EXPECT_TRUE(NorvaSettings::AreSubtitlesForcedOff());

		// The framework's subtitle subsystem comes with every game instance.
		EXPECT_NE(Loop.GetGameInstance()->GetSubsystem<UNorvaSettingsSubtitleSubsystem>(), nullptr);
	}
}
