// What the subtitle display and bindings share: the readability maths against
// known figures, the speaker prefix and lead, the player's subtitle style
// from the settings' values and the collection's subtitle settings.

#include "Subtitles/NorvaSettingsSubtitleText.h"

#include "Bindings/NorvaSettingBindingClasses.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Subtitles/NorvaSettingsSubtitleStyle.h"
#include "Definitions/NorvaSettingsTags.h"
#include "Support/SettingsModelTestFixture.h"

#include <gtest/gtest.h>

namespace
{
const FLinearColor White(1.0f, 1.0f, 1.0f, 1.0f);
const FLinearColor Black(0.0f, 0.0f, 0.0f, 1.0f);

// Six digits give an opaque colour, and the conversion from FColor decodes sRGB, so "808080"
// becomes about 0.216 per channel, not 0.5.
FLinearColor Hex(const char* Text)
{
	return FLinearColor(FColor::FromHex(Text));
}

// Sets only the two colours. The rest keeps the style's defaults, including a box opacity of 0.75.
FNorvaSettingsSubtitleStyle Style(const FLinearColor& Text, const FLinearColor& Box)
{
	FNorvaSettingsSubtitleStyle Result;
	Result.TextColor = Text;
	Result.BoxColor = Box;
	return Result;
}
} // namespace

TEST(SubtitleReadabilityTest, ContrastRatiosMatchTheKnownFigures)
{
	// The ratio is (lighter + 0.05) / (darker + 0.05) on relative luminance. White on black is
	// 1.05 / 0.05 = 21, and mid-grey on black is (0.216 + 0.05) / 0.05, about 5.3. Rows with a
	// figure rounded to one decimal get a tolerance of 0.05, the exact ones 1e-9.
	struct FCase
	{
		const char* Name;
		FLinearColor A;
		FLinearColor B;
		double Expected;
		double Tolerance;
	} Cases[] = {
		{"white on black", White, Black, 21.0, 1e-9},
		{"either order", Black, White, 21.0, 1e-9},
		{"yellow on black", Hex("FFE600"), Black, 16.6, 0.05},
		{"mid-grey on black", Hex("808080"), Black, 5.3, 0.05},
		{"the same colour", Hex("336699"), Hex("336699"), 1.0, 1e-9},
		{"channels clamped first", FLinearColor(3.0f, 2.0f, 9.0f), FLinearColor(-1.0f, -5.0f, -2.0f), 21.0, 1e-9},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_NEAR(NorvaSettings::GetContrastRatio(Case.A, Case.B), Case.Expected, Case.Tolerance) << Case.Name;
	}
}

TEST(SubtitleReadabilityTest, MixingHappensInDisplaySpace)
{
	// The first argument is the opacity, the second the colour on top and the third the one
	// beneath: 0 returns the third unchanged, 1 the second.
	EXPECT_FLOAT_EQ(NorvaSettings::MixInDisplaySpace(0.0f, 1.0f, 0.25f), 0.25f);
	EXPECT_FLOAT_EQ(NorvaSettings::MixInDisplaySpace(1.0f, 0.25f, 1.0f), 0.25f);
	// Half-way in display space is sRGB 0.5, far darker than the linear half.
	EXPECT_NEAR(NorvaSettings::MixInDisplaySpace(0.5f, 1.0f, 0.0f), 0.21404, 1e-5);
	// Both inputs lie above 1 and the result is 1, so values out of range do not leak into the
	// mix.
	EXPECT_FLOAT_EQ(NorvaSettings::MixInDisplaySpace(0.5f, 7.0f, 3.0f), 1.0f);
}

TEST(SubtitleReadabilityTest, MinimumBoxOpacityOverTheWorstBackdrop)
{
	// The expected figures fit a contrast limit of 4.5. For white letters on a black box over a
	// white scene, opacity 0.5 gives about 1.05 / 0.264 = 3.98 and fails, while 0.6 gives about
	// 1.05 / 0.183 = 5.74 and passes. Yellow only just passes at 0.6, with about 4.53, so a small
	// change to the maths shows there first.
	struct FCase
	{
		const char* Name;
		FNorvaSettingsSubtitleStyle Look;
		// Sets how many equal steps divide the range up to 1, so the step itself may not be used
		// as given: 1 / 0.4 = 2.5 rounds to three steps of a third, and the answer is 2/3. A step
		// of 5 still leaves one step, which can only answer 1.
		double Step;
		FLinearColor Backdrop;
		double Expected;
	} Cases[] = {
		{"white on black", Style(White, Black), 0.1, White, 0.6},
		{"black on white", Style(Black, White), 0.1, Black, 0.5},
		{"yellow on black", Style(Hex("FFE600"), Black), 0.1, White, 0.6},
		{"quarter steps", Style(White, Black), 0.25, White, 0.75},
		{"a step of 0.4 makes three steps (halves go up)", Style(White, Black), 0.4, White, 2.0 / 3.0},
		{"no step means tenths", Style(White, Black), 0.0, White, 0.6},
		{"a negative step means tenths", Style(White, Black), -1.0, White, 0.6},
		{"a step above 1 makes one step", Style(White, Black), 5.0, White, 1.0},
		{"a pair that never reads", Style(White, White), 0.1, White, 1.0},
	};
	for (const FCase& Case : Cases)
	{
		// The worst backdrop works against the letters: white behind light text, black behind dark
		// text. If no opacity makes the pair readable, the search ends at 1, the most the box can
		// do.
		const FLinearColor Backdrop = NorvaSettings::PickWorstBackdrop(Case.Look);
		EXPECT_EQ(Backdrop.R, Case.Backdrop.R) << Case.Name;
		EXPECT_EQ(Backdrop.A, 1.0f) << Case.Name;
		EXPECT_NEAR(NorvaSettings::FindMinimumBoxOpacity(Case.Look, Case.Step), Case.Expected, 1e-9) << Case.Name;
	}
}

TEST(SubtitleReadabilityTest, SpeakerColourIsKeptOrReplacedWhole)
{
	const FLinearColor Yellow = Hex("FFE600");
	// The text alpha of 0.8 is deliberate: it shows whether a replaced speaker colour brings the
	// text colour's alpha along.
	FNorvaSettingsSubtitleStyle Look = Style(FLinearColor(0.9f, 0.9f, 0.9f, 0.8f), Black);
	// Alpha of 0 or less means the speaker has no colour, whatever the other channels hold.
	// Mid-grey shows why opacity matters: on a solid black box its contrast is about 5.3, but at
	// 0.75 over white the box brightens to about 0.051 and the contrast drops to about 2.6.
	struct FCase
	{
		const char* Name;
		FLinearColor Speaker;
		float Opacity;
		FLinearColor Expected;
	} Cases[] = {
		{"no colour of its own, however readable", FLinearColor(Yellow.R, Yellow.G, Yellow.B, 0.0f), 1.0f, Look.TextColor},
		{"negative alpha", FLinearColor(Yellow.R, Yellow.G, Yellow.B, -1.0f), 1.0f, Look.TextColor},
		{"readable: used with full alpha", FLinearColor(Yellow.R, Yellow.G, Yellow.B, 0.5f), 0.75f, FLinearColor(Yellow.R, Yellow.G, Yellow.B, 1.0f)},
		{"dark blue on black: the text colour, its alpha too", FLinearColor(0.0f, 0.0f, 0.5f, 1.0f), 0.75f, Look.TextColor},
		{"mid-grey reads on a solid box", FLinearColor(Hex("808080").R, Hex("808080").G, Hex("808080").B, 1.0f), 1.0f,
			FLinearColor(Hex("808080").R, Hex("808080").G, Hex("808080").B, 1.0f)},
		{"but not where a bright scene shows through", Hex("808080"), 0.75f, Look.TextColor},
	};
	for (const FCase& Case : Cases)
	{
		const FLinearColor Result = NorvaSettings::AdjustSpeakerColor(Case.Speaker, Look, Case.Opacity);
		// Compared exactly, because the result must be one of the two colours as it stands, never
		// a blend or a lightened version.
		EXPECT_EQ(Result.R, Case.Expected.R) << Case.Name;
		EXPECT_EQ(Result.G, Case.Expected.G) << Case.Name;
		EXPECT_EQ(Result.B, Case.Expected.B) << Case.Name;
		EXPECT_EQ(Result.A, Case.Expected.A) << Case.Name;
	}
}

TEST(SubtitleSpeakerTest, SpeakerPrefixTable)
{
	// Forty characters is the longest name accepted; the row that adds one more "n" is refused.
	// The accented name shows that the limit counts characters, not bytes.
	const FString Forty(40, 'n');
	FString FortyAccented;
	for (int32 Index = 0; Index < 40; ++Index)
	{
		FortyAccented += "\xC3\xA9"; // é: 40 characters in 80 bytes
	}
	// The first colon splits the line, so later ones stay in the body, and it needs a space after
	// it. "Ada:   " is the odd row: the result is false for want of a body, yet Speaker is already
	// filled, so the return value decides, not whether Speaker is empty.
	struct FCase
	{
		FString Line;
		bool bExpected;
		FString Speaker;
		FString Body;
	} Cases[] = {
		{"Ada: Hello there.", true, "Ada", "Hello there."},
		{"  Ada  :  Hi", true, "Ada", "Hi"},
		{"Ada: Note: this too", true, "Ada", "Note: this too"},
		{Forty + ": x", true, Forty, "x"},
		{Forty + "n: x", false, "", ""},
		{FortyAccented + ": x", true, FortyAccented, "x"},
		{": Hello", false, "", ""},
		{"   : Hello", false, "", ""},
		{"Ada\nBob: Hello", false, "", ""},
		{"Ada:Hello", false, "", ""},
		{"Ada:   ", false, "Ada", ""},
		{"No speaker here.", false, "", ""},
		{"", false, "", ""},
	};
	for (const FCase& Case : Cases)
	{
		// Fresh strings for each row, so text left by an earlier case cannot pass for output.
		FString Speaker;
		FString Body;
		EXPECT_EQ(NorvaSettings::SplitSpeakerPrefix(Case.Line, Speaker, Body), Case.bExpected) << Case.Line;
		EXPECT_EQ(Speaker, Case.Speaker) << Case.Line;
		EXPECT_EQ(Body, Case.Body) << Case.Line;
	}

	// The lead has the form SplitSpeakerPrefix reads: name, colon, one space.
	const FText Lead = NorvaSettings::FormatSpeakerLead(FText::FromString("Ada"));
	EXPECT_EQ(Lead.ToString(), "Ada: ");
}

class SubtitleStyleOfPlayerTest : public FSettingsModelTest
{
protected:
	// Releases the view before the model it was built on, and both before the base fixture is torn
	// down.
	void TearDown() override
	{
		View.Reset();
		Model.Reset();
		FSettingsModelTest::TearDown();
	}

	// The setting becomes the outer of its binding, and the typed pointer is returned for tests
	// that want to edit the binding.
	template <class TBinding>
	static TBinding* Bind(UNorvaSetting* Setting)
	{
		TBinding* Binding = NewObject<TBinding>(Setting);
		Setting->SetBinding(Binding);
		return Binding;
	}

	// Call this after the collection is filled and before Set, which uses View. The model is
	// loaded before the view is made, so the view starts from loaded values.
	void Build()
	{
		Model = MakeModel();
		Model->Load();
		View = MakeUnique<FNorvaSettingsPlayerView>(TSharedPtr<FNorvaSettingsModel>(Model), nullptr, FName("Windows"), NAME_None);
	}

	// A failed assert in a helper returns only from the helper, so the test goes on with the old
	// value and later checks may fail as well.
	void Set(const UNorvaSetting* Setting, const FString& Value) { ASSERT_TRUE(View->SetValue(Setting, Value)) << Value; }

	TSharedPtr<FNorvaSettingsModel> Model;
	TUniquePtr<FNorvaSettingsPlayerView> View;
};

TEST_F(SubtitleStyleOfPlayerTest, EachSubtitleSettingShapesTheStyle)
{
	// The Ids here are made up, so the style can find these settings only through their binding
	// classes.
	UNorvaSettingToggle* OnOff = Collection.AddToggle("Test.Subtitles.On", ENorvaSettingApplyMode::Immediate, true);
	Bind<UNorvaSettingSubtitlesBinding>(OnOff);
	UNorvaSettingChoice* Size = Collection.AddChoice("Test.Subtitles.Size", {"Small", "Medium", "Large", "ExtraLarge"});
	Bind<UNorvaSettingSubtitleSizeBinding>(Size);
	UNorvaSettingChoice* Colours = Collection.AddChoice("Test.Subtitles.Colours", {"WhiteOnBlack", "YellowOnBlack", "BlackOnWhite"});
	Bind<UNorvaSettingSubtitleColorsBinding>(Colours);
	UNorvaSettingSlider* Box = Collection.AddSlider("Test.Subtitles.Box", ENorvaSettingApplyMode::Immediate, 0.75f);
	Bind<UNorvaSettingSubtitleBackgroundBinding>(Box);
	UNorvaSettingToggle* Names = Collection.AddToggle("Test.Subtitles.Names", ENorvaSettingApplyMode::Immediate, true);
	Bind<UNorvaSettingSpeakerNamesBinding>(Names);
	UNorvaSettingChoice* Font = Collection.AddChoice("Test.Subtitles.Font", {"Game", "Plain"});
	Bind<UNorvaSettingSubtitleFontBinding>(Font);
	UNorvaSettingChoice* Language = Collection.AddChoice("Test.Subtitles.Language", {"MatchText", "de"});
	Bind<UNorvaSettingSubtitleLanguageBinding>(Language);
	// Has no subtitle binding and must therefore be missing from both lists below, despite its Id.
	Collection.AddToggle("Test.Subtitles.Other");
	Build();

	const FNorvaSettingsSubtitleStyle Defaults = View->GetSubtitleStyle();
	EXPECT_TRUE(Defaults.bEnabled);
	// Small is listed first, so the size is 22 and not the 26 of a default style: the setting's
	// value wins over the style's own default.
	EXPECT_EQ(Defaults.Size, 22.0f) << "the first option is the default";
	EXPECT_EQ(Defaults.BoxOpacity, 0.75f);
	EXPECT_FALSE(Defaults.bPlainFont);

	// Each value differs from its default, so a setting that is not read shows up as an unchanged
	// field.
	Set(OnOff, "false");
	Set(Size, "Large");
	Set(Colours, "BlackOnWhite");
	Set(Box, "0.4");
	Set(Names, "false");
	Set(Font, "Plain");
	const FNorvaSettingsSubtitleStyle Chosen = View->GetSubtitleStyle();
	EXPECT_FALSE(Chosen.bEnabled);
	EXPECT_EQ(Chosen.Size, 32.0f);
	// One channel is enough to tell black from white; the full colours are checked with the
	// binding itself.
	EXPECT_EQ(Chosen.TextColor.R, 0.0f);
	EXPECT_EQ(Chosen.BoxColor.R, 1.0f);
	EXPECT_NEAR(Chosen.BoxOpacity, 0.4f, 1e-6);
	EXPECT_FALSE(Chosen.bSpeakerNames);
	EXPECT_TRUE(Chosen.bPlainFont);

	TArray<UNorvaSetting*> Listed;
	Collection.Get()->GetSubtitleSettings(false, Listed);
	// Settings come in the order they were added. The on/off toggle is in neither list, and the
	// flag adds only the font choice.
	EXPECT_EQ(Listed, (TArray<UNorvaSetting*>{Size, Colours, Box, Names, Language}));
	// Emptied so the second comparison sees only what the second call lists.
	Listed.Reset();
	Collection.Get()->GetSubtitleSettings(true, Listed);
	EXPECT_EQ(Listed, (TArray<UNorvaSetting*>{Size, Colours, Box, Names, Font, Language}));
}

TEST_F(SubtitleStyleOfPlayerTest, TheBuiltInSizeSettingCountsWithoutASizeBinding)
{
	// No binding is attached, so the Id alone marks this as the size setting and the sizes match
	// the default table: Small is 22, ExtraLarge 41.
	Collection.AddChoice("Norva.Settings.Accessibility.SubtitleSize", {"Small", "ExtraLarge"});
	Build();
	EXPECT_EQ(View->GetSubtitleStyle().Size, 22.0f);
	Set(View->FindSetting(NorvaSettingsTags::Accessibility_SubtitleSize), "ExtraLarge");
	EXPECT_EQ(View->GetSubtitleStyle().Size, 41.0f);

	// Without a collection, the default style.
	FNorvaSettingsPlayerView Empty(nullptr, nullptr, FName("Windows"), NAME_None);
	// 26 is the style's own default. The 22 above came from the first option of a setting, which
	// this view does not have.
	EXPECT_EQ(Empty.GetSubtitleStyle().Size, 26.0f);
}
