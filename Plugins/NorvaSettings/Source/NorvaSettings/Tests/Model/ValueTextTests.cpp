// Value-text readers, their boolean normalisation and the value equality
// that the console-variable layer and the vendor checks rely on.

#include "Bindings/NorvaSettingsEngineServices.h"
#include "Definitions/NorvaSettingsValueText.h"
#include "Vendor/NorvaSettingsVendorTypes.h"
#include "Scalability.h"

#include <gtest/gtest.h>


namespace
{
// Whitespace around the text is dropped, tabs and newlines included, and case is ignored, but what
// remains must match as a whole: "truee" and "01" are refused.
TEST(NorvaSettingsValueText, ParseBoolTextTakesOnlyTrueFalseAndDigits)
{
	const struct
	{
		const char* Text;
		// A row with no expected value is one the reader must refuse.
		TOptional<bool> Expected;
	} Cases[] = {
		{"true", true}, {"  TRUE  ", true}, {"1", true}, {"False", false}, {"0", false}, {"\t0\n", false},
		// The wider spellings count only inside AreValuesEqual's normalisation.
		{"yes", NullOpt}, {"on", NullOpt}, {"no", NullOpt}, {"2", NullOpt},
		{"", NullOpt}, {"   ", NullOpt}, {"truee", NullOpt}, {"01", NullOpt},
	};
	for (const auto& Case : Cases)
	{
		bool Value = false;
		const bool bParsed = NorvaSettings::ParseBoolText(Case.Text, Value);
		EXPECT_EQ(bParsed, Case.Expected.IsSet()) << Case.Text;
		if (Case.Expected)
		{
			EXPECT_EQ(Value, *Case.Expected) << Case.Text;
		}

		// A failed parse leaves the out value as it was, whichever it was.
		bool Untouched = true;
		if (!Case.Expected)
		{
			NorvaSettings::ParseBoolText(Case.Text, Untouched);
			EXPECT_TRUE(Untouched) << Case.Text;
		}
	}
}

TEST(NorvaSettingsValueText, ParseNumberTextIsInvariantWholeAndFinite)
{
	const struct
	{
		const char* Text;
		TOptional<double> Expected;
	} Cases[] = {
		{"42", 42.0}, {"-0.25", -0.25}, {"+2.5", 2.5}, {"  3.75 ", 3.75}, {"0", 0.0}, {"007", 7.0},
		{"1,000", NullOpt}, // digit grouping
		{"0,5", NullOpt},   // a comma is no decimal separator
		{"1e", NullOpt},    // a lone exponent letter
		{"1e5", NullOpt},   // no exponent form at all
		{"1e999", NullOpt}, // ... so no way past the double range either
		{"", NullOpt}, {"  ", NullOpt}, {"-", NullOpt}, {".", NullOpt},
		{".5", NullOpt}, {"5.", NullOpt}, {"1.2.3", NullOpt}, {"--1", NullOpt},
		{"nan", NullOpt}, {"inf", NullOpt}, {"-Infinity", NullOpt}, {"0x10", NullOpt},
		{"12abc", NullOpt}, {"1 2", NullOpt},
	};
	for (const auto& Case : Cases)
	{
		double Value = -123.0;
		const bool bParsed = NorvaSettings::ParseNumberText(Case.Text, Value);
		EXPECT_EQ(bParsed, Case.Expected.IsSet()) << Case.Text;
		// Get falls back to -123.0 for a refused row, so one line checks both outcomes: "007" must
		// write 7.0, and "1,000" must leave the starting value in place.
		EXPECT_DOUBLE_EQ(Value, Case.Expected.Get(-123.0)) << Case.Text;
	}

	// Digits beyond the double range read as infinity and are refused.
	double Value = 0.0;
	// A 1 with 400 zeros lies past the double maximum of about 1.8e308; the 300 zeros of the next
	// line still fit.
	EXPECT_FALSE(NorvaSettings::ParseNumberText("1" + FString(400, '0'), Value));
	EXPECT_TRUE(NorvaSettings::ParseNumberText("1" + FString(300, '0'), Value));
}

TEST(NorvaSettingsValueText, ParseNonNegativeNumberTextRefusesNegatives)
{
	// The three refusals share this starting value, so it has to be checked before "0" is parsed,
	// which overwrites it.
	float Value = 7.0f;
	EXPECT_FALSE(NorvaSettings::ParseNonNegativeNumberText("-1", Value));
	// Truncating to a whole number before looking at the sign would turn this into 0 and let it
	// through.
	EXPECT_FALSE(NorvaSettings::ParseNonNegativeNumberText("-0.001", Value));
	EXPECT_FALSE(NorvaSettings::ParseNonNegativeNumberText("loud", Value));
	EXPECT_FLOAT_EQ(Value, 7.0f);
	EXPECT_TRUE(NorvaSettings::ParseNonNegativeNumberText("0", Value));
	EXPECT_FLOAT_EQ(Value, 0.0f);
	EXPECT_TRUE(NorvaSettings::ParseNonNegativeNumberText(" 1.5 ", Value));
	EXPECT_FLOAT_EQ(Value, 1.5f);
}

TEST(NorvaSettingsValueText, ParseKeyTextKnowsTheEngineKeysOnly)
{
	// Starts from a valid key, so an invalid one afterwards proves that the parse cleared it.
	// Unlike the number readers, this one accepts empty text: it means "no key", as "none" does.
	FKey Key = EKeys::Escape;
	EXPECT_TRUE(NorvaSettings::ParseKeyText("none", Key));
	EXPECT_FALSE(Key.IsValid());

	Key = EKeys::Escape;
	EXPECT_TRUE(NorvaSettings::ParseKeyText("", Key));
	EXPECT_FALSE(Key.IsValid());

	EXPECT_TRUE(NorvaSettings::ParseKeyText(" SpaceBar ", Key));
	EXPECT_EQ(Key, EKeys::SpaceBar);

	Key = EKeys::Tab;
	EXPECT_FALSE(NorvaSettings::ParseKeyText("NoSuchKey", Key));
	// 2000 characters are more than an engine name can hold, so the text has to be refused, not
	// turned into a key name.
	EXPECT_FALSE(NorvaSettings::ParseKeyText(FString(2000, 'A'), Key));
	EXPECT_EQ(Key, EKeys::Tab);

	EXPECT_EQ(NorvaSettings::KeyToText(EKeys::Enter), "Enter");
	EXPECT_EQ(NorvaSettings::KeyToText(FKey()), "");
	// A key that has a name the engine doesn't know gives the same empty text as no key at all, so
	// writing it out and parsing it back yields "no key".
	EXPECT_EQ(NorvaSettings::KeyToText(FKey("NoSuchKey")), "");
}

// "1920x1080x3" splits into "1920" and "1080x3", and the second half is no whole number. A zero or
// negative side is refused too, as "0x1080" and "-5x10" show.
TEST(NorvaSettingsValueText, ParseResolutionSplitsAtTheFirstXAndTrimsBothSides)
{
	const struct
	{
		const char* Text;
		TOptional<TPair<int32, int32>> Expected;
	} Cases[] = {
		{"1920x1080", TPair<int32, int32>(1920, 1080)},
		{"1920 X 1080", TPair<int32, int32>(1920, 1080)},
		{"  1280X720  ", TPair<int32, int32>(1280, 720)},
		{"1920.7x1080", NullOpt}, // whole numbers only
		{"+800x600", TPair<int32, int32>(800, 600)},
		{"0x1080", NullOpt},
		{"x1080", NullOpt},
		{"1920-1080", NullOpt},
		{"1920x", NullOpt},
		{"-5x10", NullOpt},
		{"1920x1080x3", NullOpt},
		{"wide x tall", NullOpt},
		{"+x.", NullOpt}, // pass the numeric test, hold no number
		{"", NullOpt},
	};
	for (const auto& Case : Cases)
	{
		// Both sides start at -7 and must still hold it after a refusal: "1920x" has a good width,
		// but it must not be written without a height.
		int32 Width = -7;
		int32 Height = -7;
		const bool bParsed = NorvaSettings::ParseResolution(Case.Text, Width, Height);
		EXPECT_EQ(bParsed, Case.Expected.IsSet()) << Case.Text;
		EXPECT_EQ(Width, Case.Expected ? Case.Expected->Key : -7) << Case.Text;
		EXPECT_EQ(Height, Case.Expected ? Case.Expected->Value : -7) << Case.Text;
	}
}

TEST(NorvaSettingsValueText, OptionTables)
{
	// The ids are looked up as names, which compare without case, so "fxaa" and "tsr" are found as
	// well as "TAA".
	const TPair<const char*, int32> Methods[] = {{"Off", 0}, {"fxaa", 1}, {"TAA", 2}, {"MSAA", 3}, {"tsr", 4}, {"SMAA", 5}};
	for (const auto& [Id, Expected] : Methods)
	{
		int32 Method = -1;
		EXPECT_TRUE(NorvaSettings::ParseAntiAliasingMethod(FName(Id), Method)) << Id;
		EXPECT_EQ(Method, Expected) << Id;
	}
	int32 Method = -1;
	EXPECT_FALSE(NorvaSettings::ParseAntiAliasingMethod(FName("DLAA"), Method));
	EXPECT_FALSE(NorvaSettings::ParseAntiAliasingMethod(FName(), Method));
	EXPECT_EQ(Method, -1);

	using EFamily = ENorvaSettingsCoreGamepadFamily;
	const TPair<const char*, EFamily> Families[] = {
		{"Xbox", EFamily::Xbox}, {"playstation", EFamily::PlayStation}, {" Nintendo ", EFamily::Nintendo}, {"GENERIC", EFamily::Generic}};
	for (const auto& [Text, Expected] : Families)
	{
		EFamily Family = EFamily::Generic;
		EXPECT_TRUE(NorvaSettings::ParseGamepadFamily(Text, Family)) << Text;
		EXPECT_EQ(Family, Expected) << Text;
	}
	// Starts at a family other than Generic, so a refusal that fell back to Generic would show.
	EFamily Family = EFamily::Nintendo;
	EXPECT_FALSE(NorvaSettings::ParseGamepadFamily("Auto", Family));
	EXPECT_FALSE(NorvaSettings::ParseGamepadFamily("", Family));
	EXPECT_EQ(Family, EFamily::Nintendo);

	// Volumes outside 0 to 1 count as the nearer end: -1 is Mute like 0, and 4 is Play like 1. The
	// value in between, 0.3, is Lower.
	EXPECT_EQ(NorvaSettings::GetBackgroundAudioOption(-1.0f), FName("Mute"));
	EXPECT_EQ(NorvaSettings::GetBackgroundAudioOption(0.0f), FName("Mute"));
	EXPECT_EQ(NorvaSettings::GetBackgroundAudioOption(0.3f), FName("Lower"));
	EXPECT_EQ(NorvaSettings::GetBackgroundAudioOption(1.0f), FName("Play"));
	EXPECT_EQ(NorvaSettings::GetBackgroundAudioOption(4.0f), FName("Play"));

	// The desktop renderer the product targets on Windows.
	EXPECT_EQ(NorvaSettings::GetAntiAliasingVariableName(), "r.AntiAliasingMethod");
}

TEST(NorvaSettingsValueText, NormalizeBoolTextAndAreValuesEqual)
{
	// Text that is no boolean spelling comes back trimmed but with its case kept, so "  Epic "
	// becomes "Epic". "2" stays as it is, since only the listed words turn into "1" or "0".
	const TPair<const char*, const char*> Normal[] = {
		{" On ", "1"}, {"YES", "1"}, {"true", "1"}, {"off", "0"}, {"No", "0"}, {"FALSE", "0"}, {"  Epic ", "Epic"}, {"", ""}, {"2", "2"}};
	for (const auto& [Text, Expected] : Normal)
	{
		EXPECT_EQ(NorvaSettings::NormalizeBoolText(Text), Expected) << Text;
	}

	// "On" and "true" are equal because both normalise to "1". Numbers compare with a small
	// tolerance: 2 and 2.000000001 are equal, while 0.1 and 0.10001, a hundred-thousandth apart,
	// are not. Empty text equals only itself here, not zero.
	const struct
	{
		const char* A;
		const char* B;
		bool bEqual;
	} Cases[] = {
		{"1.0", "1", true},
		{"On", "true", true},
		{"yes", "1", true},
		{"Epic", "epic", true},
		{"", "", true},
		{" 2 ", "2.000000001", true},
		{"0.1", "0.10001", false},
		{"1", "2", false},
		{"off", "1", false},
		{"Low", "Lower", false},
		{"", "0", false},
		// A sign or a point alone passes the engine's numeric test but is no number.
		{"-", "0", false},
		{".", "0", false},
		{"-", "-", true},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(NorvaSettings::AreValuesEqual(Case.A, Case.B), Case.bEqual) << Case.A << " / " << Case.B;
		// The same pair swapped must give the same answer, whichever side holds the number or the
		// boolean word.
		EXPECT_EQ(NorvaSettings::AreValuesEqual(Case.B, Case.A), Case.bEqual) << Case.B << " / " << Case.A;
	}

	// Numbers past the double range compare as texts, so a value still equals itself.
	const FString Huge = "9" + FString(400, '9');
	EXPECT_TRUE(NorvaSettings::AreValuesEqual(Huge, Huge));
	// Read as doubles, both texts would be infinity and so equal; comparing them as text tells
	// them apart.
	EXPECT_FALSE(NorvaSettings::AreValuesEqual(Huge, Huge + "8"));
}

TEST(NorvaSettingsValueText, ParseQualityLevel)
{
	// This reader does not trim, so " High" is refused. After "Level" only digits may follow, and
	// they must fit an int32: 99999999999 is above 2147483647. "Level0" and "Low" name the same
	// level.
	const struct
	{
		const char* Text;
		TOptional<int32> Expected;
	} Cases[] = {
		{"Low", 0}, {"Medium", 1}, {"High", 2}, {"epic", 3}, {"CINEMATIC", 4},
		{"Level5", 5}, {"level7", 7}, {"LEVEL12", 12}, {"Level0", 0},
		{"Level-3", NullOpt}, {"Level", NullOpt}, {"Level 7", NullOpt}, {"Level7a", NullOpt},
		{"Level0x10", NullOpt}, {"Level99999999999", NullOpt}, {"Ultra", NullOpt}, {"", NullOpt},
		{" High", NullOpt}, {"Custom", NullOpt},
	};
	for (const auto& Case : Cases)
	{
		int32 Level = -9;
		EXPECT_EQ(NorvaSettings::ParseQualityLevel(Case.Text, Level), Case.Expected.IsSet()) << Case.Text;
		EXPECT_EQ(Level, Case.Expected.Get(-9)) << Case.Text;
	}
}

TEST(NorvaSettingsValueText, GetScalabilityGroupValueReadsEachGroupInTheEnginesOrder)
{
	Scalability::FQualityLevels Levels;
	// The position in this array is the group index passed to the reader, so reordering the
	// entries changes what the test demands.
	int32* const Groups[] = {&Levels.ViewDistanceQuality, &Levels.AntiAliasingQuality, &Levels.ShadowQuality,
		&Levels.GlobalIlluminationQuality, &Levels.ReflectionQuality, &Levels.PostProcessQuality, &Levels.TextureQuality,
		&Levels.EffectsQuality, &Levels.FoliageQuality, &Levels.ShadingQuality, &Levels.LandscapeQuality};
	for (int32 Group = 0; Group < int32(UE_ARRAY_COUNT(Groups)); ++Group)
	{
		*Groups[Group] = 10 + Group;
	}
	// Resolution quality is a float outside the numbered groups; 77 matches none of the values 10
	// to 20 given to them, so reading it by mistake would fail the check.
	Levels.ResolutionQuality = 77.0f;
	for (int32 Group = 0; Group < int32(UE_ARRAY_COUNT(Groups)); ++Group)
	{
		// Every group holds its own number, so a swapped pair shows: index 3 must give 13, the
		// value stored in the global illumination group.
		EXPECT_EQ(NorvaSettings::GetScalabilityGroupValue(Levels, Group), 10 + Group) << Group;
	}
	// An index outside the groups reads as 0. The eleven groups take 0 to 10, so 11 is the first
	// one past the end.
	EXPECT_EQ(NorvaSettings::GetScalabilityGroupValue(Levels, -1), 0);
	EXPECT_EQ(NorvaSettings::GetScalabilityGroupValue(Levels, 11), 0);
}

TEST(NorvaSettingsValueText, FindVendorProfileMatchesIdsAsNames)
{
	TArray<FNorvaSettingsVendorProfile> Profiles(3);
	Profiles[0].Id = FName("DLSS");
	Profiles[1].Id = FName("FSR");
	Profiles[2].Id = FName("fsr");

	EXPECT_EQ(NorvaSettings::FindVendorProfile(Profiles, FName("dlss")), &Profiles[0]);
	// "FSR" and "fsr" are the same name, so two profiles match; comparing addresses shows that the
	// earlier one wins.
	EXPECT_EQ(NorvaSettings::FindVendorProfile(Profiles, FName("FSR")), &Profiles[1]);
	EXPECT_EQ(NorvaSettings::FindVendorProfile(Profiles, FName("XeSS")), nullptr);
	EXPECT_EQ(NorvaSettings::FindVendorProfile(Profiles, FName()), nullptr);

	// An unnamed profile is never found, not even by the empty Id.
	Profiles[0].Id = FName();
	// Comparing names alone would match here, because the first profile's Id is now empty too; the
	// lookup has to turn an empty Id away itself.
	EXPECT_EQ(NorvaSettings::FindVendorProfile(Profiles, FName()), nullptr);
}
} // namespace
