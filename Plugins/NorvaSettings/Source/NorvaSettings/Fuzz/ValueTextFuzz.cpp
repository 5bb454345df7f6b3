// Value texts: what a reader accepts, written the way the framework writes
// it, reads back as the same value and compares equal to the text it came
// from; the comparison is reflexive and symmetric on any two texts.

#include "NorvaFuzz.h"

#include "Bindings/NorvaSettingsEngineServices.h"
#include "Misc/StringUtils.h"
#include "Definitions/NorvaSettingsValueText.h"

namespace
{
using NorvaFuzz::Printable;

// Each reader gets the same text on its own, and a refusal only skips that reader's round trip, so
// one text can be checked as a number, a bool and a key in one run.
void CheckReaders(const FString& Text)
{
	double Number = 0.0;
	if (NorvaSettings::ParseNumberText(Text, Number))
	{
		FUZZ_CHECK(FMath::IsFinite(Number), Printable(Text));
		// For "1.50" the written form is "1.5": it has to parse to exactly the same double and
		// also count as equal to "1.50".
		const FString Written = StringUtils::SanitizeFloat(Number);
		double Again = 0.0;
		FUZZ_CHECK(NorvaSettings::ParseNumberText(Written, Again) && Again == Number, Printable(Text) + " written " + Written);
		FUZZ_CHECK(NorvaSettings::AreValuesEqual(Text, Written), Printable(Text) + " written " + Written);
		// The non-negative reader must agree with the sign: "-2" is refused, while "-0" has to be
		// accepted because -0.0 >= 0.0 holds.
		float NonNegative = -1.0f;
		FUZZ_CHECK(NorvaSettings::ParseNonNegativeNumberText(Text, NonNegative) == (Number >= 0.0), Printable(Text));
	}

	bool Bool = false;
	if (NorvaSettings::ParseBoolText(Text, Bool))
	{
		const FString Normal = NorvaSettings::NormalizeBoolText(Text);
		FUZZ_CHECK(Normal == (Bool ? "1" : "0"), Printable(Text));
		// Starts as the opposite value, so a reader that reports success without writing its
		// result fails the check.
		bool Again = !Bool;
		FUZZ_CHECK(NorvaSettings::ParseBoolText(Normal, Again) && Again == Bool, Printable(Text));
	}
	// Outside the branch on purpose: text that is no bool must also settle after one pass.
	FUZZ_CHECK(NorvaSettings::NormalizeBoolText(NorvaSettings::NormalizeBoolText(Text)) == NorvaSettings::NormalizeBoolText(Text),
		Printable(Text));

	int32 Width = 0;
	int32 Height = 0;
	if (NorvaSettings::ParseResolution(Text, Width, Height))
	{
		FUZZ_CHECK(Width >= 1 && Height >= 1, Printable(Text));
		int32 WidthAgain = 0;
		int32 HeightAgain = 0;
		const FString Written = FString::Printf(TEXT("%dx%d"), Width, Height);
		FUZZ_CHECK(NorvaSettings::ParseResolution(Written, WidthAgain, HeightAgain) && WidthAgain == Width && HeightAgain == Height,
			Printable(Text));
	}

	FKey Key;
	if (NorvaSettings::ParseKeyText(Text, Key))
	{
		FKey Again = EKeys::Escape;
		FUZZ_CHECK(NorvaSettings::ParseKeyText(NorvaSettings::KeyToText(Key), Again) && Again == Key, Printable(Text));
	}

	int32 Level = -1;
	if (NorvaSettings::ParseQualityLevel(Text, Level))
	{
		FUZZ_CHECK(Level >= 0, Printable(Text));
	}
	// Results are ignored here; the calls only have to survive arbitrary text.
	int32 Method = -1;
	NorvaSettings::ParseAntiAliasingMethod(FName(Text), Method);
	ENorvaSettingsCoreGamepadFamily Family;
	NorvaSettings::ParseGamepadFamily(Text, Family);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	NorvaFuzz::FInput Input(Data, Size);
	const FString Text(Input.Until('\0'));
	const FString Other(Input.Rest());
	CheckReaders(Text);
	FUZZ_CHECK(NorvaSettings::AreValuesEqual(Text, Text), Printable(Text));
	// Other skips the readers and serves only as the second operand.
	FUZZ_CHECK(NorvaSettings::AreValuesEqual(Text, Other) == NorvaSettings::AreValuesEqual(Other, Text),
		Printable(Text) + " / " + Printable(Other));
	return 0;
}
