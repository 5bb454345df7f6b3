/*
 * Checks how the setting kinds turn raw text into a stored normal form, a default, a number and a
 * text to show. The shared helper Normalize folds refusal and result into one string, so case
 * tables can list input beside expected output. Kinds are built bare in the transient package, and
 * the option list that goes with a value is passed in by hand. The current culture is the one
 * piece of global state, and the fixture sets it to English around its tests. The last test feeds
 * random text to the kinds and checks that normal forms are stable.
 */
#include "Definitions/NorvaSettingKinds.h"

#include "Internationalization/Internationalization.h"
#include "NorvaSettingsCoreKeyNames.h"
#include "UObject/Object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace
{
// An empty list means that no options were resolved, so a choice falls back to its own Options.
const TArray<FNorvaSettingOption> NoOptions;

// With the label left out the display name is empty, and a choice then shows the id in its place.
FNorvaSettingOption Option(const char* Id, const char* Label = "")
{
	FNorvaSettingOption Result;
	Result.Id = FName(Id);
	Result.DisplayName = FText::FromString(Label);
	return Result;
}

/** The normal text, or "<invalid>" when the kind refuses the text. */
FString Normalize(const UNorvaSetting* Setting, const FString& Text, const TArray<FNorvaSettingOption>& Options = NoOptions)
{
	// The marker exposes a kind that returns true without writing its result. An empty start value
	// would hide that where the expected normal form is itself empty.
	FString Normal = "<untouched>";
	return Setting->NormalizeValue(Text, Options, Normal) ? Normal : FString("<invalid>");
}

FString NamespaceOf(const FText& Text)
{
	return FTextInspector::GetNamespace(Text).Get("<none>");
}

FString KeyOf(const FText& Text)
{
	return FTextInspector::GetKey(Text).Get("<none>");
}

// Takes the numbers as they come, without ordering or checking them, so that reversed ranges and
// steps of zero or less reach the slider's own handling.
UNorvaSettingSlider* MakeSlider(float Min, float Max, float Step)
{
	UNorvaSettingSlider* Slider = NewObject<UNorvaSettingSlider>(GetTransientPackage());
	Slider->MinValue = Min;
	Slider->MaxValue = Max;
	Slider->Step = Step;
	return Slider;
}

// The culture is global to the process. Resetting it in TearDown matters because a failed
// assertion may leave a test before its own reset, and the next test would then format numbers in
// the wrong culture.
class FSettingKindsTest : public ::testing::Test
{
protected:
	void SetUp() override { FInternationalization::Get().SetCurrentCulture("en"); }
	void TearDown() override { FInternationalization::Get().SetCurrentCulture("en"); }
};
} // namespace

// ---------------------------------------------------------------------------
// Slider

struct FSliderCase
{
	// These are floats, so a step written 0.05f arrives as about 0.0500000007. The expected texts
	// hold only if that error is rounded away.
	float Min;
	float Max;
	float Step;
	const char* Input;
	const char* Expected; // "<invalid>" when refused
};

class FSliderNormalizeTest : public FSettingKindsTest, public ::testing::WithParamInterface<FSliderCase>
{
};

// Input is clamped to the range and moved to the nearest step, counted from the lower end. For 0
// to 1 in steps of 0.05, "0.333" lies 6.66 steps up, goes to step 7 and reads "0.35".
TEST_P(FSliderNormalizeTest, NormalisesToTheSnappedShortestText)
{
	const FSliderCase& Case = GetParam();
	const UNorvaSettingSlider* Slider = MakeSlider(Case.Min, Case.Max, Case.Step);
	// The input is added to the message because gtest prints a plain struct parameter only as
	// bytes.
	EXPECT_EQ(Normalize(Slider, Case.Input), Case.Expected) << "input '" << Case.Input << "'";
}

INSTANTIATE_TEST_SUITE_P(Table, FSliderNormalizeTest,
	::testing::Values(
		// Defaults: 0 to 1 in steps of 0.05.
		FSliderCase{0, 1, 0.05f, "0.333", "0.35"}, FSliderCase{0, 1, 0.05f, "-3", "0"}, FSliderCase{0, 1, 0.05f, "1.2", "1"},
		FSliderCase{0, 1, 0.05f, " 0.5 ", "0.5"}, FSliderCase{0, 1, 0.05f, "\t1\n", "1"}, FSliderCase{0, 1, 0.05f, "0.35", "0.35"},
		// Not numbers in the invariant form, or out of the double range.
		FSliderCase{0, 1, 0.05f, "0,5", "<invalid>"}, FSliderCase{0, 1, 0.05f, "", "<invalid>"}, FSliderCase{0, 1, 0.05f, "   ", "<invalid>"},
		FSliderCase{0, 1, 0.05f, "1e999", "<invalid>"}, FSliderCase{0, 1, 0.05f, "-1e999", "<invalid>"},
		FSliderCase{0, 1, 0.05f, "nan", "<invalid>"}, FSliderCase{0, 1, 0.05f, "inf", "<invalid>"},
		FSliderCase{0, 1, 0.05f, "1,000", "<invalid>"}, FSliderCase{0, 1, 0.05f, "0.5x", "<invalid>"},
		FSliderCase{0, 1, 0.05f, "true", "<invalid>"},
		// A range that is no whole number of steps never passes its top.
		FSliderCase{0, 1, 0.4f, "1", "0.8"}, FSliderCase{0, 1, 0.4f, "0.9", "0.8"}, FSliderCase{0, 1, 0.3f, "1", "0.9"},
		// No snapping: six decimals at most.
		FSliderCase{0, 1, 0, "0.1234567", "0.123457"}, FSliderCase{0, 1, 0, "0.0000001", "0"}, FSliderCase{0, 1, -1, "0.25", "0.25"},
		// A reversed range works as if it were in order.
		FSliderCase{10, 0, 1, "12", "10"}, FSliderCase{10, 0, 1, "-1", "0"}, FSliderCase{10, 0, 1, "5.4", "5"},
		// Negative ranges: "-" for negatives, never "-0".
		FSliderCase{-1, 1, 0.1f, "-0.04", "0"}, FSliderCase{-1, 1, 0.1f, "-0.06", "-0.1"}, FSliderCase{-1, 1, 0.1f, "-1", "-1"},
		// Decimals follow the step and the lower end; no digit grouping.
		FSliderCase{0, 1, 0.25f, "0.3", "0.25"}, FSliderCase{0.5f, 2, 1, "1.4", "1.5"}, FSliderCase{0, 100000, 1, "12345.6", "12346"},
		FSliderCase{1.54f, 3.3f, 0.11f, "2.2", "2.2"}));

// A new slider must start at 0.5. The default passes through the same clamp and snap as typed
// text, so 2.0 becomes 1 and 0.333 becomes 0.35.
TEST_F(FSettingKindsTest, SliderDefaultIsSnappedAndNumericValueIsTheNormalOne)
{
	UNorvaSettingSlider* Slider = MakeSlider(0, 1, 0.05f);
	EXPECT_EQ(Slider->GetDefaultValueText(), "0.5");
	Slider->DefaultValue = 2.0f;
	EXPECT_EQ(Slider->GetDefaultValueText(), "1");
	Slider->DefaultValue = 0.333f;
	EXPECT_EQ(Slider->GetDefaultValueText(), "0.35");

	double Number = -1.0;
	ASSERT_TRUE(Slider->GetNumericValue("0.333", Number));
	// Seven float steps of 0.05f would give about 0.350000005 and fail here, so the step has to be
	// cleaned to its decimal value before it is multiplied.
	EXPECT_DOUBLE_EQ(Number, 0.35);
	Number = -1.0;
	EXPECT_FALSE(Slider->GetNumericValue("1e999", Number));
	EXPECT_FALSE(Slider->GetNumericValue("abc", Number));
}

TEST_F(FSettingKindsTest, SliderSnapsAndTracksAsTheRangeSays)
{
	const UNorvaSettingSlider* Slider = MakeSlider(0, 1, 0.4f);
	// The tight tolerance rules out the raw float step as well: twice 0.4f is about 0.800000012.
	EXPECT_NEAR(Slider->SnapValue(1.0), 0.8, 1e-12);
	EXPECT_NEAR(Slider->SnapValue(0.5), 0.4, 1e-12);
	EXPECT_NEAR(Slider->SnapValue(-5.0), 0.0, 1e-12);
	// Ordered comparisons with NaN are false, so a plain clamp can let it through. The result has
	// to be a real number, here 0.
	EXPECT_EQ(Slider->SnapValue(std::nan("")), 0.0);

	// On a logarithmic track the middle is the geometric mean of the ends: the square root of 0.1
	// * 10 is 1, where a linear track would give 5.05.
	UNorvaSettingSlider* Log = MakeSlider(0.1f, 10.0f, 0.0f);
	Log->bLogarithmicScale = true;
	EXPECT_TRUE(Log->UsesLogarithmicScale());
	EXPECT_NEAR(Log->TrackPositionToValue(0.5f), 1.0f, 1e-5f);
	EXPECT_NEAR(Log->ValueToTrackPosition(1.0f), 0.5f, 1e-5f);
	// Positions and values outside the track are held to its ends. For the value 0 this also keeps
	// the logarithm away from minus infinity.
	EXPECT_FLOAT_EQ(Log->TrackPositionToValue(2.0f), 10.0f);
	EXPECT_FLOAT_EQ(Log->ValueToTrackPosition(0.0f), 0.0f);

	// A lower end of 0 keeps the track linear, whatever the flag says.
	UNorvaSettingSlider* FromZero = MakeSlider(0.0f, 10.0f, 0.0f);
	// Zero has no finite logarithm, so the flag alone does not decide the scale. Ask
	// UsesLogarithmicScale instead of reading the flag.
	FromZero->bLogarithmicScale = true;
	EXPECT_FALSE(FromZero->UsesLogarithmicScale());
	EXPECT_FLOAT_EQ(FromZero->TrackPositionToValue(0.5f), 5.0f);
	EXPECT_FLOAT_EQ(FromZero->ValueToTrackPosition(2.5f), 0.25f);

	// An empty range: the lower end and position 0.
	const UNorvaSettingSlider* Empty = MakeSlider(3.0f, 3.0f, 0.5f);
	// The width is zero here, so dividing by it to find a position would give no usable number.
	EXPECT_FLOAT_EQ(Empty->TrackPositionToValue(0.7f), 3.0f);
	EXPECT_FLOAT_EQ(Empty->ValueToTrackPosition(3.0f), 0.0f);
}

TEST_F(FSettingKindsTest, SliderDisplayTextFormatsForPeople)
{
	// Display starts from the snapped value and multiplies afterwards: "0.333" becomes 0.35 and
	// then "35 %", not "33.3 %". What the player reads therefore agrees with what is stored.
	UNorvaSettingSlider* Percent = MakeSlider(0, 1, 0.05f);
	Percent->DisplayMultiplier = 100.0f;
	Percent->DisplayFormat = FText::FromString("{Value} %");
	EXPECT_EQ(Percent->GetValueDisplayText("0.35", NoOptions).ToString(), "35 %");
	EXPECT_EQ(Percent->GetValueDisplayText("0.333", NoOptions).ToString(), "35 %");

	// The end texts replace the whole formatted text, so "Off" carries no percent sign. The test
	// for an end comes after clamping, which is why "-2" also shows "Off".
	Percent->MinValueText = FText::FromString("Off");
	Percent->MaxValueText = FText::FromString("Full");
	EXPECT_EQ(Percent->GetValueDisplayText("0", NoOptions).ToString(), "Off");
	EXPECT_EQ(Percent->GetValueDisplayText("-2", NoOptions).ToString(), "Off");
	EXPECT_EQ(Percent->GetValueDisplayText("1", NoOptions).ToString(), "Full");
	// An unreadable value is shown as it is.
	EXPECT_EQ(Percent->GetValueDisplayText("loud", NoOptions).ToString(), "loud");

	// The default format, grouping in the player's culture, decimals from the step.
	UNorvaSettingSlider* Plain = MakeSlider(0, 100000, 0.5f);
	// A step of 0.5 allows one decimal, but it is not padded: 12345 shows as "12,345" and not
	// "12,345.0".
	EXPECT_EQ(Plain->GetValueDisplayText("12345.5", NoOptions).ToString(), "12,345.5");
	// An empty format falls back to the bare number instead of showing nothing.
	Plain->DisplayFormat = FText::GetEmpty();
	EXPECT_EQ(Plain->GetValueDisplayText("12345", NoOptions).ToString(), "12,345");
	// German swaps the two separators. The slider refuses commas when reading, so a text made for
	// display must not be stored as a value.
	FInternationalization::Get().SetCurrentCulture("de");
	EXPECT_EQ(Plain->GetValueDisplayText("12345.5", NoOptions).ToString(), "12.345,5");
	// The value text itself stays culture-invariant.
	EXPECT_EQ(Normalize(Plain, "12345.5"), "12345.5");
	// The assertions below expect a decimal point, so the culture has to be back to English before
	// them.
	FInternationalization::Get().SetCurrentCulture("en");

	// Without a step the display has two decimals at most, rounding half to even.
	const UNorvaSettingSlider* Free = MakeSlider(0, 1, 0);
	EXPECT_EQ(Free->GetValueDisplayText("0.123457", NoOptions).ToString(), "0.12");
	// 0.125 is exact in binary and so a true tie between 0.12 and 0.13. Rounding half away from
	// zero would give 0.13.
	EXPECT_EQ(Free->GetValueDisplayText("0.125", NoOptions).ToString(), "0.12");
}

// Needs no fixture, since these helpers work on numbers and no culture is involved.
TEST(NorvaSettingsNumbers, CountDecimalsAndRoundToNeededDecimals)
{
	struct FCase
	{
		double X;
		int32 Decimals;
	};
	// Digits past the sixth decimal do not count. So 0.05f, about 0.0500000007, needs two
	// decimals, 0.1234567 needs six, and 1e-7 needs none because it rounds to zero.
	for (const FCase& Case : {FCase{0, 0}, FCase{3, 0}, FCase{-2.5, 1}, FCase{0.05, 2}, FCase{double(0.05f), 2}, FCase{0.11, 2},
			 FCase{0.1234567, 6}, FCase{0.00001, 5}, FCase{1e-7, 0}})
	{
		EXPECT_EQ(NorvaSettings::CountDecimals(Case.X), Case.Decimals) << Case.X;
	}
	// Exact comparison is meant: the result must be the very double that the literal 0.05 names,
	// not the widened float.
	EXPECT_EQ(NorvaSettings::RoundToNeededDecimals(0.05f), 0.05);
	EXPECT_EQ(NorvaSettings::RoundToNeededDecimals(0.3f), 0.3);
	EXPECT_EQ(NorvaSettings::RoundToNeededDecimals(2.2f), 2.2);
	EXPECT_EQ(NorvaSettings::RoundToNeededDecimals(-0.0f), 0.0);
	// Zero and minus zero compare equal, so only the sign bit tells them apart. A leftover sign
	// could surface as "-0" in a value text.
	EXPECT_FALSE(std::signbit(NorvaSettings::RoundToNeededDecimals(-0.0f)));
	EXPECT_FALSE(std::signbit(NorvaSettings::RoundToNeededDecimals(-0.0000001f)));
}

// ---------------------------------------------------------------------------
// Choice

TEST_F(FSettingKindsTest, ChoiceNormalisesToTheOptionsSpelling)
{
	// Ids no other test spells differently: a name keeps the spelling it was first made with.
	UNorvaSettingChoice* Choice = NewObject<UNorvaSettingChoice>(GetTransientPackage());
	// "Strong" has no label on purpose, to reach the fallback from display name to id further
	// down.
	Choice->Options = {Option("Gentle", "Gentle feel"), Option("Strong")};

	struct FCase
	{
		const char* Input;
		const char* Expected;
	};
	// Matching ignores case and outer blanks, and the answer takes the option's spelling: " GENTLE
	// " gives "Gentle". Blanks inside a text are kept, so "Str ong" matches nothing.
	for (const FCase& Case : {FCase{"strong", "Strong"}, FCase{" GENTLE ", "Gentle"}, FCase{"Medium", "<invalid>"}, FCase{"None", "<invalid>"},
			 FCase{"none", "<invalid>"}, FCase{"", "<invalid>"}, FCase{"  ", "<invalid>"}, FCase{"Str ong", "<invalid>"}})
	{
		EXPECT_EQ(Normalize(Choice, Case.Input), Case.Expected) << "input '" << Case.Input << "'";
	}

	// Options the model resolved replace the setting's own.
	const TArray<FNorvaSettingOption> Resolved = {Option("Fierce")};
	EXPECT_EQ(Normalize(Choice, "fierce", Resolved), "Fierce");
	// Resolved options are not merged with the setting's own, so "Strong" stops being valid once a
	// list without it is passed.
	EXPECT_EQ(Normalize(Choice, "Strong", Resolved), "<invalid>");

	// The default: DefaultOption when it is an option, else the first option.
	EXPECT_EQ(Choice->GetDefaultValueText(), "Gentle");
	// A default that names no option is skipped without an error, and the first option is used.
	Choice->DefaultOption = FName("Medium");
	EXPECT_EQ(Choice->GetDefaultValueText(), "Gentle");
	Choice->DefaultOption = FName("strong");
	EXPECT_EQ(Choice->GetDefaultValueText(), "Strong");

	EXPECT_EQ(Choice->GetValueDisplayText("Gentle", NoOptions).ToString(), "Gentle feel");
	EXPECT_EQ(Choice->GetValueDisplayText("strong", NoOptions).ToString(), "Strong");
	// An id that is not in the list is shown as it stands, so an outdated value stays visible to
	// the player.
	EXPECT_EQ(Choice->GetValueDisplayText("Ultra", NoOptions).ToString(), "Ultra");
	EXPECT_EQ(Choice->GetValueDisplayText("Fierce", {Option("Fierce", "Fierce!")}).ToString(), "Fierce!");
}

TEST_F(FSettingKindsTest, ChoiceWithOptionsFromBindingAcceptsAnyNameButNone)
{
	UNorvaSettingChoice* Choice = NewObject<UNorvaSettingChoice>(GetTransientPackage());
	// Filled in to prove that the binding flag wins: these options must not show up in
	// GetOwnOptions.
	Choice->Options = {Option("Ignored")};
	Choice->bOptionsFromBinding = true;
	EXPECT_TRUE(Choice->UsesBindingOptions());
	EXPECT_TRUE(Choice->GetOwnOptions().IsEmpty());

	// With the binding as source and no resolved list there is nothing to check against, so a name
	// is accepted as typed after trimming.
	EXPECT_EQ(Normalize(Choice, "de-DE"), "de-DE");
	EXPECT_EQ(Normalize(Choice, "  MatchText "), "MatchText");
	EXPECT_EQ(Normalize(Choice, "NONE"), "<invalid>");
	// A name holds at most 1023 characters, so 1023 is the longest text accepted and 1024 the
	// first one refused.
	EXPECT_EQ(Normalize(Choice, FString(1023, 'a')), FString(1023, 'a'));
	EXPECT_EQ(Normalize(Choice, FString(1024, 'a')), "<invalid>");
	// Characters, not bytes: 1023 two-byte characters still fit.
	FString Wide;
	for (int32 I = 0; I < 1023; ++I)
	{
		// Adds one character of two bytes, which makes 2046 bytes in the end. A limit counted in
		// bytes would refuse this text.
		Wide += "\xC3\xA9";
	}
	EXPECT_EQ(Normalize(Choice, Wide), Wide);

	// Without options and without the binding, nothing is valid.
	UNorvaSettingChoice* Empty = NewObject<UNorvaSettingChoice>(GetTransientPackage());
	EXPECT_EQ(Normalize(Empty, "Anything"), "<invalid>");
	// The default is empty here although a choice refuses empty text as a value, so callers cannot
	// assume that a default text is valid.
	EXPECT_EQ(Empty->GetDefaultValueText(), "");
	// With options from the binding the default is passed on unchecked, as there is no list to
	// look it up in.
	Choice->DefaultOption = FName("MatchText");
	EXPECT_EQ(Choice->GetDefaultValueText(), "MatchText");
}

TEST_F(FSettingKindsTest, ChoiceOptionIdsListNoneFirstAndEachIdOnce)
{
	UNorvaSettingChoice* Choice = NewObject<UNorvaSettingChoice>(GetTransientPackage());
	// Names compare without case, so "TEPID" repeats "Tepid", and the explicit "None" merges with
	// the one placed in front. Four options give three ids.
	Choice->Options = {Option("Tepid"), Option("Scalding"), Option("TEPID"), Option("None")};
	const TArray<FName> Ids = Choice->GetOptionIds();
	// An assertion that ends the test, because the lines after it index the array and would read
	// past a shorter one.
	ASSERT_EQ(Ids.Num(), 3);
	EXPECT_TRUE(Ids[0].IsNone());
	EXPECT_EQ(Ids[1], FName("Tepid"));
	EXPECT_EQ(Ids[2], FName("Scalding"));
}

// ---------------------------------------------------------------------------
// Toggle, key binding, action and key mappings

TEST_F(FSettingKindsTest, ToggleReadsOnlyTrueFalseOneAndZero)
{
	UNorvaSettingToggle* Toggle = NewObject<UNorvaSettingToggle>(GetTransientPackage());
	struct FCase
	{
		const char* Input;
		const char* Expected;
	};
	// The input is matched as text and not as a number, so "1" is accepted while "1.0" and "2" are
	// refused.
	for (const FCase& Case : {FCase{"TRUE", "true"}, FCase{"1", "true"}, FCase{" true ", "true"}, FCase{"0", "false"}, FCase{"False", "false"},
			 FCase{"yes", "<invalid>"}, FCase{"on", "<invalid>"}, FCase{"2", "<invalid>"}, FCase{"", "<invalid>"}, FCase{"1.0", "<invalid>"}})
	{
		EXPECT_EQ(Normalize(Toggle, Case.Input), Case.Expected) << "input '" << Case.Input << "'";
	}
	EXPECT_EQ(Toggle->GetDefaultValueText(), "false");
	Toggle->bDefaultValue = true;
	EXPECT_EQ(Toggle->GetDefaultValueText(), "true");

	const FText On = Toggle->GetValueDisplayText("1", NoOptions);
	EXPECT_EQ(On.ToString(), "On");
	EXPECT_EQ(NamespaceOf(On), "NorvaSettingsToggle");
	EXPECT_EQ(KeyOf(On), "On");
	// Unreadable text shows as "Off" and not as typed, unlike the slider and the choice, which
	// show such a text unchanged.
	const FText Off = Toggle->GetValueDisplayText("maybe", NoOptions);
	EXPECT_EQ(Off.ToString(), "Off");
	EXPECT_EQ(KeyOf(Off), "Off");
	EXPECT_EQ(Toggle->GetValueDisplayText("false", NoOptions).ToString(), "Off");
}

TEST_F(FSettingKindsTest, KeyBindingStoresKeyNamesAndEmptyForNoKey)
{
	UNorvaSettingKeyBinding* Key = NewObject<UNorvaSettingKeyBinding>(GetTransientPackage());
	EXPECT_EQ(Key->Scope, ENorvaSettingScope::PerPlayer);
	struct FCase
	{
		const char* Input;
		const char* Expected;
	};
	// Here empty text is a valid value that means no key. "None" and blank texts fold into it, so
	// there is only one stored form for an unbound setting.
	for (const FCase& Case : {FCase{"None", ""}, FCase{"none", ""}, FCase{"", ""}, FCase{"  ", ""}, FCase{"SpaceBar", "SpaceBar"},
			 FCase{" Gamepad_FaceButton_Bottom ", "Gamepad_FaceButton_Bottom"}, FCase{"NoSuchKey", "<invalid>"}})
	{
		EXPECT_EQ(Normalize(Key, Case.Input), Case.Expected) << "input '" << Case.Input << "'";
	}
	// This is longer than a name can be, so the text has to be refused before a key name is made
	// from it.
	EXPECT_EQ(Normalize(Key, FString(2000, 'A')), "<invalid>");

	EXPECT_EQ(Key->GetDefaultValueText(), "");
	Key->DefaultKey = EKeys::SpaceBar;
	EXPECT_EQ(Key->GetDefaultValueText(), "SpaceBar");

	const FText NoKey = Key->GetValueDisplayText("", NoOptions);
	EXPECT_EQ(NoKey.ToString(), "None");
	EXPECT_EQ(NamespaceOf(NoKey), "NorvaSettingsKeyBinding");
	EXPECT_EQ(KeyOf(NoKey), "NoKey");
	EXPECT_EQ(Key->GetValueDisplayText("NoSuchKey", NoOptions).ToString(), "None");
	// The expected text comes from the core helper and not from a literal, so this checks that
	// both agree and not the wording itself.
	EXPECT_EQ(Key->GetValueDisplayText("SpaceBar", NoOptions).ToString(),
		NorvaSettingsCore::GetKeyDisplayName(EKeys::SpaceBar, ENorvaSettingsCoreGamepadFamily::Generic).ToString());
}

TEST_F(FSettingKindsTest, ActionAndKeyMappingsHoldNoValue)
{
	UNorvaSettingAction* Action = NewObject<UNorvaSettingAction>(GetTransientPackage());
	UNorvaSettingKeyMappings* Mappings = NewObject<UNorvaSettingKeyMappings>(GetTransientPackage());
	EXPECT_EQ(Mappings->Scope, ENorvaSettingScope::PerPlayer);
	EXPECT_EQ(Action->Scope, ENorvaSettingScope::Shared);
	// The casts give both entries one type, which the braced list needs to deduce its element
	// type.
	for (const UNorvaSetting* Setting : {static_cast<const UNorvaSetting*>(Action), static_cast<const UNorvaSetting*>(Mappings)})
	{
		EXPECT_FALSE(Setting->HasValue());
		// Blank text is the one input accepted, and it folds to the empty default. Anything else
		// is refused, so no value can be stored for these kinds.
		EXPECT_EQ(Normalize(Setting, ""), "");
		EXPECT_EQ(Normalize(Setting, " \t "), "");
		EXPECT_EQ(Normalize(Setting, "x"), "<invalid>");
		EXPECT_EQ(Setting->GetDefaultValueText(), "");
	}
	Action->DisplayName = FText::FromString("Detect");
	Mappings->DisplayName = FText::FromString("Key Bindings");
	EXPECT_EQ(Action->GetValueDisplayText("", NoOptions).ToString(), "Detect");
	// The button text takes precedence once it is set. Until then the action shows its display
	// name.
	Action->ButtonText = FText::FromString("Start");
	EXPECT_EQ(Action->GetValueDisplayText("", NoOptions).ToString(), "Start");
	EXPECT_EQ(Mappings->GetValueDisplayText("", NoOptions).ToString(), "Key Bindings");
}

TEST_F(FSettingKindsTest, KindNamesAreLocalisedUnderTheirKindsNamespace)
{
	struct FCase
	{
		UNorvaSetting* Setting;
		const char* Namespace;
		const char* Name;
	};
	UObject* Outer = GetTransientPackage();
	for (const FCase& Case : {FCase{NewObject<UNorvaSettingAction>(Outer), "NorvaSettingsAction", "Action"},
			 FCase{NewObject<UNorvaSettingChoice>(Outer), "NorvaSettingsChoice", "Choice"},
			 FCase{NewObject<UNorvaSettingKeyBinding>(Outer), "NorvaSettingsKeyBinding", "Key Binding"},
			 FCase{NewObject<UNorvaSettingKeyMappings>(Outer), "NorvaSettingsKeyMappings", "Key Mappings"},
			 FCase{NewObject<UNorvaSettingSlider>(Outer), "NorvaSettingsSlider", "Slider"},
			 FCase{NewObject<UNorvaSettingToggle>(Outer), "NorvaSettingsToggle", "Toggle"}})
	{
		const FText Name = Case.Setting->GetKindName();
		EXPECT_EQ(Name.ToString(), Case.Name);
		EXPECT_EQ(NamespaceOf(Name), Case.Namespace);
		// The kinds share this key, so only the namespace keeps their translations apart. Copying
		// a kind without changing its namespace would make the two collide.
		EXPECT_EQ(KeyOf(Name), "KindName");
	}
	const FText Format = NewObject<UNorvaSettingSlider>(Outer)->DisplayFormat;
	EXPECT_EQ(Format.ToString(), "{Value}");
	EXPECT_EQ(NamespaceOf(Format), "NorvaSettingsSlider");
	EXPECT_EQ(KeyOf(Format), "DefaultDisplayFormat");
}

TEST_F(FSettingKindsTest, KindsAreInstancedClassesOfTheSettingsModule)
{
	// These flags let a setting be created inline inside its owner and give that owner its own
	// instance instead of a shared reference.
	const EClassFlags Instanced = CLASS_EditInlineNew | CLASS_DefaultToInstanced | CLASS_CollapseCategories;
	EXPECT_TRUE(UNorvaSetting::StaticClass()->HasAllClassFlags(CLASS_Abstract | Instanced));
	for (UClass* Kind : {UNorvaSettingAction::StaticClass(), UNorvaSettingChoice::StaticClass(), UNorvaSettingKeyBinding::StaticClass(),
			 UNorvaSettingKeyMappings::StaticClass(), UNorvaSettingSlider::StaticClass(), UNorvaSettingToggle::StaticClass()})
	{
		EXPECT_TRUE(Kind->HasAllClassFlags(Instanced)) << Kind->GetName();
		// The base is abstract, so a kind has to drop that flag or it could not be created.
		EXPECT_FALSE(Kind->HasAnyClassFlags(CLASS_Abstract)) << Kind->GetName();
		EXPECT_TRUE(Kind->IsChildOf(UNorvaSetting::StaticClass()));
	}
	// Saved assets refer to a class by this path, so renaming the class or moving it to another
	// module breaks them unless a redirect is added.
	EXPECT_EQ(UNorvaSettingSlider::StaticClass()->GetPathName(), "/Script/NorvaSettings.NorvaSettingSlider");
	EXPECT_EQ(NewObject<UNorvaSetting>(GetTransientPackage()), nullptr);
}

// ---------------------------------------------------------------------------
// Random input

TEST_F(FSettingKindsTest, RandomTextsNeverBreakAKindAndNormalFormsAreStable)
{
	UObject* Outer = GetTransientPackage();
	// The range crosses zero, and zero falls on a step, ten steps of 0.25 above -2.5, so the sign
	// of a zero result is exercised.
	UNorvaSettingSlider* Slider = MakeSlider(-2.5f, 7.0f, 0.25f);
	UNorvaSettingSlider* Free = MakeSlider(0.001f, 1000.0f, 0.0f);
	Free->bLogarithmicScale = true;
	UNorvaSettingChoice* Choice = NewObject<UNorvaSettingChoice>(Outer);
	// The option "1" is also a number and a toggle value, so a single random text can be valid for
	// several kinds at once.
	Choice->Options = {Option("Low"), Option("High"), Option("1")};
	UNorvaSettingChoice* FromBinding = NewObject<UNorvaSettingChoice>(Outer);
	FromBinding->bOptionsFromBinding = true;
	const TArray<UNorvaSetting*> Kinds = {Slider, Free, Choice, FromBinding, NewObject<UNorvaSettingToggle>(Outer),
		NewObject<UNorvaSettingKeyBinding>(Outer), NewObject<UNorvaSettingAction>(Outer), NewObject<UNorvaSettingKeyMappings>(Outer)};

	// Pieces that sit near the edges of the readers: signs, points, exponents, blanks, names, bad UTF-8.
	const TArray<FString> Pieces = {"0", "1", "5", "9", ".", "-", "+", "e", "E", " ", "\t", ",", "x", "true", "None", "low", "SpaceBar",
		"nan", "inf", "999", "\xC3\xA9", "\xE3\x80\x80", "\xFF", "\xC3", "\x80", FString::ChrN(1, '\0')};
	// The fixed seed makes a failure repeatable. The standard defines the output of mt19937, and
	// taking remainders avoids the distribution classes, whose results differ between libraries.
	std::mt19937 Random(20240611u);
	for (int32 Round = 0; Round < 3000; ++Round)
	{
		FString Text;
		// Zero to seven pieces, so the empty text turns up as well.
		const int32 Count = int32(Random() % 8);
		for (int32 I = 0; I < Count; ++I)
		{
			Text += Pieces[int32(Random() % uint32(Pieces.Num()))];
		}
		for (UNorvaSetting* Kind : Kinds)
		{
			FString Normal;
			if (Kind->NormalizeValue(Text, NoOptions, Normal))
			{
				FString Again;
				// A normal form must be accepted again and come out unchanged. Otherwise a stored
				// value could drift or be refused when it is read back.
				ASSERT_TRUE(Kind->NormalizeValue(Normal, NoOptions, Again)) << Kind->GetName() << " '" << Text << "' -> '" << Normal << "'";
				ASSERT_EQ(Again, Normal) << Kind->GetName() << " '" << Text << "'";
				ASSERT_TRUE(Kind->ValuesMatch(Text, Normal, NoOptions));
			}
			double Number = 0.0;
			if (Kind->GetNumericValue(Text, Number))
			{
				// Pieces such as "9", "e" and "999" can join into a number beyond the double
				// range, which must be refused and not returned as infinity.
				ASSERT_TRUE(FMath::IsFinite(Number));
			}
			(void)Kind->GetValueDisplayText(Text, NoOptions).ToString();
			FNorvaSettingCondition Condition;
			Condition.Comparison = ENorvaSettingComparison(Random() % 7);
			// The condition gets the raw text, so evaluation also meets values that the kind
			// cannot read. The result is ignored, as the call only has to finish.
			Condition.Value = Text;
			(void)Kind->EvaluateCondition(Normal, Condition, NoOptions);
		}
		// Runs from -0.5 to just under 1.5, so both ends of the track are overshot and the
		// clamping is tested along with the curve.
		const float Position = float(Random() % 1000) / 500.0f - 0.5f;
		const float Value = Free->TrackPositionToValue(Position);
		// Going through logarithm and exponent can land slightly outside the range, so the ends
		// must hold exactly and without a tolerance.
		ASSERT_TRUE(Value >= 0.001f && Value <= 1000.0f) << Position;
		const float Back = Free->ValueToTrackPosition(Value);
		ASSERT_TRUE(Back >= 0.0f && Back <= 1.0f);
	}
	// Slider normal forms stay inside the range and never read "-0".
	FString Normal;
	// This is 9.9996 steps above -2.5 and goes to step 10, which is zero. The minus sign of the
	// input must not survive.
	ASSERT_TRUE(Slider->NormalizeValue("-0.0001", NoOptions, Normal));
	EXPECT_EQ(Normal, "0");
	ASSERT_TRUE(Slider->NormalizeValue("-99", NoOptions, Normal));
	EXPECT_EQ(Normal, "-2.5");
}
