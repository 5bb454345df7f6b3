/*
 * Gives each kind of setting its rules for normalising, defaulting and displaying a value,
 * together with the number formatting and trimming they rely on. Actions and key mappings hold no
 * value and accept only blank text, choices look up option Ids, and key bindings and toggles parse
 * their text. A slider parses a number, snaps it to the step and formats it; GetNumericValue reads
 * that result back, so display and conditions see the snapped number. Range and step are floats
 * that are first tidied to short decimals, since the error of a float would otherwise show up in
 * the text.
 */
#include "Definitions/NorvaSettingKinds.h"

#include "Definitions/NorvaSettingsDefinitionChecks.h"

#include "Misc/StringUtils.h"
#include "Definitions/NorvaSettingKindsPrivate.h"
#include "NorvaSettingsCoreKeyNames.h"
#include "Definitions/NorvaSettingsValueText.h"

namespace
{

/** Longest option Id a choice accepts, in characters. */
constexpr int32 MaxOptionIdCharacters = 1023;

double PowerOfTen(int32 N)
{
	double Result = 1.0;
	for (int32 I = 0; I < N; ++I)
	{
		Result *= 10.0;
	}
	return Result;
}

/** X rounded half away from zero to N decimals; never -0. */
double RoundToDecimals(double X, int32 N)
{
	const double Scale = PowerOfTen(N);
	const double Result = FMath::RoundHalfFromZero(X * Scale) / Scale;
	// A small negative such as -0.4 rounded to 0 decimals can give -0, which compares equal to 0.0
	// and is replaced by it.
	return Result == 0.0 ? 0.0 : Result;
}

/** Fixed notation with at most N decimals and no trailing zeros, at least one integer digit. */
FString WriteTrimmedNumber(double X, int32 N)
{
	FString Text = StringUtils::FormatFixed(X, N);
	// Zeros are cut only behind a decimal point, so "100" stays whole, while "2.500" becomes "2.5"
	// and "3.000" becomes "3".
	if (Text.Contains(TEXT("."), ESearchCase::CaseSensitive))
	{
		while (Text.EndsWith(TEXT("0"), ESearchCase::CaseSensitive))
		{
			Text.LeftChopInline(1);
		}
		Text.RemoveFromEnd(TEXT("."), ESearchCase::CaseSensitive);
	}
	return Text == "-0" ? FString("0") : Text;
}
} // namespace

// ---------------------------------------------------------------------------
// Number functions

FString NorvaSettings::FormatNumber(double X, int32 Decimals)
{
	// The limit of 6 matches the largest count that CountDecimals returns.
	const int32 N = FMath::Clamp(Decimals, 0, 6);
	return WriteTrimmedNumber(RoundToDecimals(X, N), N);
}

// Finds the smallest N for which X times 10^N is whole, within a relative tolerance of one
// millionth. For 0.25 the trials are 0.25, 2.5 and 25, so the result is 2. The tolerance lets the
// float 0.1, which is about 0.1000000015 as a double, count as one decimal.
int32 NorvaSettings::CountDecimals(double X)
{
	double Scaled = X;
	for (int32 N = 0; N <= 5; ++N)
	{
		if (FMath::Abs(Scaled - FMath::FloorToDouble(Scaled + 0.5)) <= FMath::Max(FMath::Abs(Scaled), 1.0) * 0.000001)
		{
			return N;
		}
		// Scaled afresh from X each time, so rounding errors do not build up from one trial to the
		// next.
		Scaled = X * PowerOfTen(N + 1);
	}
	// Not tested: a number that needs more than 5 decimals is treated as having 6.
	return 6;
}

double NorvaSettings::RoundToNeededDecimals(float F)
{
	// Turns a float into the decimal it was most likely typed as: 0.1f widens to about
	// 0.1000000015 and comes back as 0.1.
	return RoundToDecimals(double(F), CountDecimals(double(F)));
}

// ---------------------------------------------------------------------------
// Action

bool UNorvaSettingAction::HasValue() const
{
	return false;
}

bool UNorvaSettingAction::NormalizeValue(const FString& ValueText, const TArray<FNorvaSettingOption>& Options, FString& OutNormalText) const
{
	(void)Options;
	// Blank text is accepted and normalises to empty text, so the empty default inherited from the
	// base class passes ChooseDefaultValue.
	if (!ValueText.TrimStartAndEnd().IsEmpty())
	{
		return false;
	}
	OutNormalText.Reset();
	return true;
}

FText UNorvaSettingAction::GetValueDisplayText(const FString& ValueText, const TArray<FNorvaSettingOption>& Options) const
{
	(void)ValueText;
	(void)Options;
	return ButtonText.IsEmpty() ? DisplayName : ButtonText;
}

FText UNorvaSettingAction::GetKindName() const
{
	return NSLOCTEXT("NorvaSettingsAction", "KindName", "Action");
}

// ---------------------------------------------------------------------------
// Choice

TArray<FName> UNorvaSettingChoice::GetOptionIds() const
{
	// None leads the list; as DefaultOption it means that no option was picked, and
	// GetDefaultValueText then takes the first one. AddUnique drops repeated Ids and options whose
	// Id is None.
	TArray<FName> Ids{NAME_None};
	for (const FNorvaSettingOption& Option : Options)
	{
		Ids.AddUnique(Option.Id);
	}
	return Ids;
}

bool UNorvaSettingChoice::NormalizeValue(const FString& ValueText, const TArray<FNorvaSettingOption>& InOptions, FString& OutNormalText) const
{
	const FString Trimmed = ValueText.TrimStartAndEnd();
	// Counted and checked before an FName is built from the text, because engine names have a
	// limited length.
	const int32 Characters = int32(StringUtils::CodePointCount(Trimmed));
	// "None" is the engine's empty name, so never an option Id.
	if (Characters < 1 || Characters > MaxOptionIdCharacters || Trimmed.Equals(TEXT("None"), ESearchCase::IgnoreCase))
	{
		return false;
	}
	// Options passed in take precedence; the setting's own are used only when none are given.
	const TArray<FNorvaSettingOption>& List = InOptions.IsEmpty() ? GetOwnOptions() : InOptions;
	if (List.IsEmpty())
	{
		// Options that only the binding knows at run time: any name goes, in the engine's spelling.
		if (!bOptionsFromBinding)
		{
			return false;
		}
		OutNormalText = FName(Trimmed).ToString();
		return true;
	}
	const FName AsName(Trimmed);
	for (const FNorvaSettingOption& Option : List)
	{
		// Names compare ignoring case, and the option's own spelling is written out: "high" finds
		// the option "High" and normalises to "High". Later comparisons of normal text depend on
		// this.
		if (Option.Id == AsName)
		{
			OutNormalText = Option.Id.ToString();
			return true;
		}
	}
	return false;
}

FString UNorvaSettingChoice::GetDefaultValueText() const
{
	const TArray<FNorvaSettingOption>& Own = GetOwnOptions();
	// Own is empty for binding options as well, and then DefaultOption cannot be checked against a
	// list, so it is passed on as it stands.
	if (Own.IsEmpty())
	{
		return DefaultOption.IsNone() ? FString() : DefaultOption.ToString();
	}
	if (!DefaultOption.IsNone())
	{
		for (const FNorvaSettingOption& Option : Own)
		{
			if (Option.Id == DefaultOption)
			{
				return Option.Id.ToString();
			}
		}
	}
	// Taken when no default is set or when it names an option that is not in the list.
	return Own[0].Id.ToString();
}

FText UNorvaSettingChoice::GetValueDisplayText(const FString& ValueText, const TArray<FNorvaSettingOption>& InOptions) const
{
	const TArray<FNorvaSettingOption>& List = InOptions.IsEmpty() ? GetOwnOptions() : InOptions;
	if (!List.IsEmpty())
	{
		const FName AsName(ValueText);
		for (const FNorvaSettingOption& Option : List)
		{
			if (Option.Id == AsName)
			{
				// An option without a display name is shown by its Id.
				return Option.DisplayName.IsEmpty() ? FText::FromName(Option.Id) : Option.DisplayName;
			}
		}
	}
	return FText::FromString(ValueText);
}

const TArray<FNorvaSettingOption>& UNorvaSettingChoice::GetOwnOptions() const
{
	static const TArray<FNorvaSettingOption> NoOptions;
	// Both sides are lvalues of the same const type, so no temporary copy is made and the returned
	// reference stays valid. Options still stored in the setting are ignored while the binding
	// supplies them.
	return bOptionsFromBinding ? NoOptions : Options;
}

bool UNorvaSettingChoice::UsesBindingOptions() const
{
	return bOptionsFromBinding;
}

FText UNorvaSettingChoice::GetKindName() const
{
	return NSLOCTEXT("NorvaSettingsChoice", "KindName", "Choice");
}

// ---------------------------------------------------------------------------
// Key Binding

UNorvaSettingKeyBinding::UNorvaSettingKeyBinding()
{
	Scope = ENorvaSettingScope::PerPlayer;
}

bool UNorvaSettingKeyBinding::NormalizeValue(const FString& ValueText, const TArray<FNorvaSettingOption>& Options, FString& OutNormalText) const
{
	(void)Options;
	FKey Key;
	if (!NorvaSettings::ParseKeyText(ValueText, Key))
	{
		return false;
	}
	OutNormalText = NorvaSettings::KeyToText(Key);
	return true;
}

FString UNorvaSettingKeyBinding::GetDefaultValueText() const
{
	return NorvaSettings::KeyToText(DefaultKey);
}

FText UNorvaSettingKeyBinding::GetValueDisplayText(const FString& ValueText, const TArray<FNorvaSettingOption>& Options) const
{
	(void)Options;
	FKey Key;
	// Parsing and validity are tested separately, so text that cannot be parsed and text that
	// yields no valid key both show "None".
	if (NorvaSettings::ParseKeyText(ValueText, Key) && Key.IsValid())
	{
		return NorvaSettingsCore::GetKeyDisplayName(Key, ENorvaSettingsCoreGamepadFamily::Generic);
	}
	return NSLOCTEXT("NorvaSettingsKeyBinding", "NoKey", "None");
}

FText UNorvaSettingKeyBinding::GetKindName() const
{
	return NSLOCTEXT("NorvaSettingsKeyBinding", "KindName", "Key Binding");
}

// ---------------------------------------------------------------------------
// Key Mappings

UNorvaSettingKeyMappings::UNorvaSettingKeyMappings()
{
	Scope = ENorvaSettingScope::PerPlayer;
}

bool UNorvaSettingKeyMappings::HasValue() const
{
	// This also keeps the setting from being shared, as CanShareOverNetwork asks for a value
	// first.
	return false;
}

bool UNorvaSettingKeyMappings::NormalizeValue(const FString& ValueText, const TArray<FNorvaSettingOption>& Options, FString& OutNormalText) const
{
	(void)Options;
	if (!ValueText.TrimStartAndEnd().IsEmpty())
	{
		return false;
	}
	OutNormalText.Reset();
	return true;
}

FText UNorvaSettingKeyMappings::GetValueDisplayText(const FString& ValueText, const TArray<FNorvaSettingOption>& Options) const
{
	(void)ValueText;
	(void)Options;
	return DisplayName;
}

FText UNorvaSettingKeyMappings::GetKindName() const
{
	return NSLOCTEXT("NorvaSettingsKeyMappings", "KindName", "Key Mappings");
}

// ---------------------------------------------------------------------------
// Slider

UNorvaSettingSlider::UNorvaSettingSlider()
{
	// The placeholder must carry the same name as the argument that GetValueDisplayText fills in.
	DisplayFormat = NSLOCTEXT("NorvaSettingsSlider", "DefaultDisplayFormat", "{Value}");
}

void UNorvaSettingSlider::GetRange(double& OutLow, double& OutHigh) const
{
	const double A = NorvaSettings::RoundToNeededDecimals(MinValue);
	const double B = NorvaSettings::RoundToNeededDecimals(MaxValue);
	// Sorting the ends lets a range entered backwards work: 10 to 0 becomes 0 to 10.
	OutLow = FMath::Min(A, B);
	OutHigh = FMath::Max(A, B);
}

double UNorvaSettingSlider::SnapValue(double Value) const
{
	double Low = 0.0;
	double High = 0.0;
	GetRange(Low, High);
	// NaN has no place in an ordering, so clamping could not bring it into the range; it is sent
	// to the low end.
	const double X = FMath::IsNaN(Value) ? Low : FMath::Clamp(Value, Low, High);
	const double S = NorvaSettings::RoundToNeededDecimals(Step);
	// Written as a negation so that a NaN step also lands here. Without a positive step the slider
	// is continuous and the value is only clamped.
	if (!(S > 0.0))
	{
		return X;
	}
	// Steps are counted from Low, not from 0: from 5 to 100 in steps of 10, the value 22 is 1.7
	// steps up, rounds to 2 and becomes 25.
	double Y = FMath::RoundHalfFromZero((X - Low) / S) * S + Low;
	// Rounding up may pass the top when the range is no whole number of steps.
	if (Y > High + S * 0.000001)
	{
		// From 0 to 10 in steps of 4, the value 10 rounds to 3 steps, or 12, and drops back to 8,
		// the highest value on a step. The tolerance in the test keeps a tiny rounding error at an
		// exact top from costing a whole step.
		Y -= S;
	}
	return FMath::Clamp(Y, Low, High);
}

FString UNorvaSettingSlider::FormatValue(double Value) const
{
	int32 Decimals = 6;
	if (NorvaSettings::RoundToNeededDecimals(Step) > 0.0)
	{
		double Low = 0.0;
		double High = 0.0;
		GetRange(Low, High);
		// Snapped values are Low plus whole steps, so the finer of the two decides: Low 0.25 with
		// step 0.5 needs 2 decimals, as in 0.75. Without a step, up to 6 decimals are kept.
		Decimals = FMath::Max(NorvaSettings::CountDecimals(Low), NorvaSettings::CountDecimals(NorvaSettings::RoundToNeededDecimals(Step)));
	}
	Decimals = FMath::Clamp(Decimals, 0, 6);
	return WriteTrimmedNumber(RoundToDecimals(Value, Decimals), Decimals);
}

bool UNorvaSettingSlider::UsesLogarithmicScale() const
{
	// A logarithm needs a range above zero. The raw fields are compared here, so a range entered
	// backwards stays linear.
	return bLogarithmicScale && 0.0f < MinValue && MinValue < MaxValue;
}

// Maps a track position from 0 to 1 onto the range without snapping; SnapValue does that
// separately. The middle of a range from 1 to 100 is 10 on the logarithmic scale (1 * 100^0.5) and
// 50.5 on the linear one.
float UNorvaSettingSlider::TrackPositionToValue(float Position) const
{
	double Low = 0.0;
	double High = 0.0;
	GetRange(Low, High);
	if (!(Low < High))
	{
		return float(Low);
	}
	const double P = FMath::IsNaN(Position) ? 0.0 : FMath::Clamp(double(Position), 0.0, 1.0);
	// A lower end that tidies to 0 cannot map geometrically; the track stays linear then.
	const double Value = UsesLogarithmicScale() && Low > 0.0 ? Low * FMath::Pow(High / Low, P) : Low + (High - Low) * P;
	return float(FMath::Clamp(Value, Low, High));
}

float UNorvaSettingSlider::ValueToTrackPosition(float Value) const
{
	double Low = 0.0;
	double High = 0.0;
	GetRange(Low, High);
	// Equal ends would make both formulas below divide by zero.
	if (!(Low < High))
	{
		return 0.0f;
	}
	const double V = FMath::IsNaN(Value) ? Low : FMath::Clamp(double(Value), Low, High);
	// Inverse of TrackPositionToValue: in a range from 1 to 100, the value 10 gives log 10 / log
	// 100 = 0.5. V is at least Low, so with Low above 0 the logarithm is defined.
	const double Position = UsesLogarithmicScale() && Low > 0.0 ? FMath::Loge(V / Low) / FMath::Loge(High / Low) : (V - Low) / (High - Low);
	return float(FMath::Clamp(Position, 0.0, 1.0));
}

bool UNorvaSettingSlider::NormalizeValue(const FString& ValueText, const TArray<FNorvaSettingOption>& Options, FString& OutNormalText) const
{
	(void)Options;
	double Number = 0.0;
	if (!NorvaSettings::ParseNumberText(ValueText, Number))
	{
		return false;
	}
	// Numbers outside the range are pulled in, not refused: from 0 to 100 in steps of 10, "150"
	// becomes "100" and "47" becomes "50".
	OutNormalText = FormatValue(SnapValue(Number));
	return true;
}

FString UNorvaSettingSlider::GetDefaultValueText() const
{
	return FormatValue(SnapValue(DefaultValue));
}

bool UNorvaSettingSlider::GetNumericValue(const FString& ValueText, double& OutValue) const
{
	FString Normal;
	// Reads the number back from the normal text, so callers get exactly the value that the text
	// stands for.
	return NormalizeValue(ValueText, {}, Normal) && NorvaSettings::ParseNumberText(Normal, OutValue);
}

FText UNorvaSettingSlider::GetValueDisplayText(const FString& ValueText, const TArray<FNorvaSettingOption>& Options) const
{
	double Value = 0.0;
	if (!GetNumericValue(ValueText, Value))
	{
		return UNorvaSetting::GetValueDisplayText(ValueText, Options);
	}
	constexpr double EndTolerance = 0.000001;
	if (!MinValueText.IsEmpty() && FMath::Abs(Value - SnapValue(MinValue)) <= EndTolerance)
	{
		return MinValueText;
	}
	// Compared with the snapped end, because MaxValue itself may not lie on a step: from 0 to 10
	// in steps of 4, the text for the top appears at 8. The low end is tested first and wins if
	// both coincide.
	if (!MaxValueText.IsEmpty() && FMath::Abs(Value - SnapValue(MaxValue)) <= EndTolerance)
	{
		return MaxValueText;
	}
	const double StepValue = NorvaSettings::RoundToNeededDecimals(Step);
	// Decimals follow the step as displayed: step 0.01 with multiplier 100 gives 1, so no
	// decimals, and 0.25 shows as 25. Without a step, at most 2 are shown.
	const int32 Decimals = StepValue > 0.0 ? NorvaSettings::CountDecimals(StepValue * double(DisplayMultiplier)) : 2;
	FNumberFormattingOptions Format;
	Format.SetUseGrouping(true).SetRoundingMode(ERoundingMode::HalfToEven).SetMinimumFractionalDigits(0).SetMaximumFractionalDigits(Decimals);
	const FText Number = FText::AsNumber(Value * double(DisplayMultiplier), &Format);
	if (DisplayFormat.IsEmpty())
	{
		return Number;
	}
	FFormatNamedArguments Arguments;
	Arguments.Emplace("Value", Number);
	return FText::Format(DisplayFormat, Arguments);
}

FText UNorvaSettingSlider::GetKindName() const
{
	return NSLOCTEXT("NorvaSettingsSlider", "KindName", "Slider");
}

// ---------------------------------------------------------------------------
// Toggle

bool UNorvaSettingToggle::NormalizeValue(const FString& ValueText, const TArray<FNorvaSettingOption>& Options, FString& OutNormalText) const
{
	(void)Options;
	bool bOn = false;
	if (!NorvaSettings::ParseBoolText(ValueText, bOn))
	{
		return false;
	}
	// Only these two spellings leave this method, so normal texts can be compared as strings.
	OutNormalText = bOn ? "true" : "false";
	return true;
}

FString UNorvaSettingToggle::GetDefaultValueText() const
{
	return bDefaultValue ? "true" : "false";
}

FText UNorvaSettingToggle::GetValueDisplayText(const FString& ValueText, const TArray<FNorvaSettingOption>& Options) const
{
	(void)Options;
	bool bOn = false;
	// Text that cannot be parsed shows as Off.
	return NorvaSettings::ParseBoolText(ValueText, bOn) && bOn ? NSLOCTEXT("NorvaSettingsToggle", "On", "On") : NSLOCTEXT("NorvaSettingsToggle", "Off", "Off");
}

FText UNorvaSettingToggle::GetKindName() const
{
	return NSLOCTEXT("NorvaSettingsToggle", "KindName", "Toggle");
}

// ---------------------------------------------------------------------------

FString NorvaSettings::TrimWhiteSpace(const FString& Text)
{
	// The Unicode spaces, as UTF-8, that count as white space besides ASCII's.
	static const TCHAR* const UnicodeSpaces[] = {
		"\xC2\x85", "\xC2\xA0", "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84",
		"\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8", "\xE2\x80\xA9",
		"\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80"};
	// The length of the space that Text has at Start (or that ends at End), 0 when none.
	const auto SpaceAt = [&Text](int32 Start, int32 End, bool bFromEnd) {
		// The caller must make sure that Start is below End, or this index would fall outside the
		// remaining text.
		const int32 At = bFromEnd ? End - 1 : Start;
		if (FChar::IsWhitespace(Text[At]))
		{
			return 1;
		}
		for (const TCHAR* Space : UnicodeSpaces)
		{
			const int32 Length = FCString::Strlen(Space);
			const int32 From = bFromEnd ? End - Length : Start;
			// The length test keeps a match inside the part not yet trimmed, whichever end it is
			// made from.
			if (End - Start >= Length && FCString::Strncmp(*Text + From, Space, Length) == 0)
			{
				return Length;
			}
		}
		return 0;
	};
	int32 Start = 0;
	int32 End = Text.Len();
	// Each pass removes one space of one or more units: a no-break space followed by a blank moves
	// Start by 2 and then by 1. Text made only of spaces ends with Start equal to End, so the
	// second loop does not run and the result is empty.
	for (int32 Length = 0; Start < End && (Length = SpaceAt(Start, End, false)) > 0;)
	{
		Start += Length;
	}
	for (int32 Length = 0; Start < End && (Length = SpaceAt(Start, End, true)) > 0;)
	{
		End -= Length;
	}
	return Text.Mid(Start, End - Start);
}

// The kinds' own checks live with the other definition checks.
void UNorvaSettingAction::ValidateDefinition(const FText& SettingLabel, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	NorvaSettings::ValidateActionDefinition(*this, SettingLabel, Problems);
}

void UNorvaSettingChoice::ValidateDefinition(const FText& SettingLabel, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	NorvaSettings::ValidateChoiceDefinition(*this, SettingLabel, Problems);
}

void UNorvaSettingKeyMappings::ValidateDefinition(const FText& SettingLabel, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	NorvaSettings::ValidateKeyMappingsDefinition(*this, SettingLabel, Problems);
}

void UNorvaSettingSlider::ValidateDefinition(const FText& SettingLabel, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	NorvaSettings::ValidateSliderDefinition(*this, SettingLabel, Problems);
}

void UNorvaSettingSlider::ValidateConditions(const FNorvaSettingCondition& Condition, const FText& OwnerLabel,
	const UNorvaSetting* OwnerSetting, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	// The slider is the one kind here with its own condition check; it passes itself as the
	// setting that the condition is checked against.
	NorvaSettings::ValidateSliderCondition(*this, Condition, OwnerLabel, OwnerSetting, Problems);
}
