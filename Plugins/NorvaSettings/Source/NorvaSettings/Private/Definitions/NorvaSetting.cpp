/*
 * Supplies the behaviour that settings of all kinds share, with base answers for the kinds to
 * override: a plain setting refuses every value text and has no number, options or problems to
 * report. Values travel as text, and NormalizeValue is the hub. Comparing values, testing equality
 * conditions, accepting a shared value and choosing a default all go through the kind's override,
 * so different spellings of one value meet in the same normal text. The cost lookup at the end
 * stands apart and reads the fields of the setting it is given.
 */
#include "Definitions/NorvaSetting.h"

#include "Misc/StringUtils.h"
#include "Bindings/NorvaSettingBinding.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingKindsPrivate.h"
#include "Definitions/NorvaSettingsValueText.h"

#include "Misc/DataDrivenPlatformInfoRegistry.h"


UNorvaSetting::UNorvaSetting() = default;

bool UNorvaSetting::HasValue() const
{
	return true;
}

bool UNorvaSetting::NormalizeValue(const FString& ValueText, const TArray<FNorvaSettingOption>& Options, FString& OutNormalText) const
{
	(void)ValueText;
	(void)Options;
	(void)OutNormalText;
	return false;
}

FString UNorvaSetting::GetDefaultValueText() const
{
	return FString();
}

bool UNorvaSetting::GetNumericValue(const FString& ValueText, double& OutValue) const
{
	(void)ValueText;
	(void)OutValue;
	return false;
}

FText UNorvaSetting::GetValueDisplayText(const FString& ValueText, const TArray<FNorvaSettingOption>& Options) const
{
	(void)Options;
	return FText::FromString(ValueText);
}

const TArray<FNorvaSettingOption>& UNorvaSetting::GetOwnOptions() const
{
	// The list is returned by reference, so it must outlive the call; a local array would dangle.
	static const TArray<FNorvaSettingOption> NoOptions;
	return NoOptions;
}

bool UNorvaSetting::UsesBindingOptions() const
{
	return false;
}

FText UNorvaSetting::GetKindName() const
{
	return FText::FromString(GetClass()->GetName());
}

void UNorvaSetting::ValidateDefinition(const FText& SettingLabel, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	(void)SettingLabel;
	(void)Problems;
}

void UNorvaSetting::ValidateConditions(const FNorvaSettingCondition& Condition, const FText& OwnerLabel, const UNorvaSetting* OwnerSetting,
	TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	(void)Condition;
	(void)OwnerLabel;
	(void)OwnerSetting;
	(void)Problems;
}

TArray<FName> UNorvaSetting::GetPlatformNames() const
{
	TArray<FName> Names = FDataDrivenPlatformInfoRegistry::GetSortedPlatformNames();
	// Names is a copy, so the extra entry does not reach the registry. It goes last, outside the
	// sorted order.
	Names.Add(FName("SteamDeck"));
	return Names;
}

FText UNorvaSetting::GetDisplayNameOrTag() const
{
	if (!DisplayName.IsEmpty())
	{
		return DisplayName;
	}
	// A missing name falls back to the tag, and a missing tag to the object's name, so problem
	// texts and lists still have something to show.
	if (Tag.IsValid())
	{
		return FText::FromName(Tag.GetTagName());
	}
	return FText::FromString(GetName());
}

TArray<FText> UNorvaSetting::GetKeywordList() const
{
	// Translators write lists with their language's comma; all of them split.
	const FString Source = Keywords.ToString();
	FString Text = Source;
	for (const TCHAR* Comma : {"\xEF\xBC\x8C" /* U+FF0C */, "\xE3\x80\x81" /* U+3001 */, "\xD8\x8C" /* U+060C */})
	{
		Text.ReplaceInline(Comma, TEXT(","), ESearchCase::CaseSensitive);
	}
	TArray<FString> Parts;
	// Empty pieces are kept here and dropped after trimming, which also removes pieces made of
	// blanks only: "audio, ,volume" gives "audio" and "volume".
	Text.ParseIntoArray(Parts, TEXT(","), false);
	TArray<FText> Result;
	for (const FString& Part : Parts)
	{
		const FString Trimmed = NorvaSettings::TrimWhiteSpace(Part);
		if (!Trimmed.IsEmpty())
		{
			Result.Add(FText::FromString(Trimmed));
		}
	}
	return Result;
}

bool UNorvaSetting::IsToggle() const
{
	return IsA(UNorvaSettingToggle::StaticClass());
}

bool UNorvaSetting::ValuesMatch(const FString& ValueA, const FString& ValueB, const TArray<FNorvaSettingOption>& Options) const
{
	FString NormalA;
	FString NormalB;
	// A text that is no valid value matches nothing, not even an identical text. On a slider from
	// 0 to 1 with step 0.1, "0.52" and "0.5" match, because both normalise to "0.5".
	if (!NormalizeValue(ValueA, Options, NormalA) || !NormalizeValue(ValueB, Options, NormalB))
	{
		return false;
	}
	return NormalA == NormalB;
}

bool UNorvaSetting::EvaluateCondition(const FString& CurrentValue, const FNorvaSettingCondition& Condition, const TArray<FNorvaSettingOption>& Options) const
{
	switch (Condition.Comparison)
	{
	case ENorvaSettingComparison::Less:
	case ENorvaSettingComparison::LessOrEqual:
	case ENorvaSettingComparison::Greater:
	case ENorvaSettingComparison::GreaterOrEqual:
	{
		double Current = 0.0;
		double Threshold = 0.0;
		// A slider's current value is snapped before the test, but the threshold is used as
		// written. With steps of 10 from 0, a current "44" counts as 40 and is not greater than
		// "42". Kinds without a number fail all four ordering tests.
		if (!GetNumericValue(CurrentValue, Current) || !NorvaSettings::ParseNumberText(Condition.Value, Threshold))
		{
			return false;
		}
		switch (Condition.Comparison)
		{
		case ENorvaSettingComparison::Less: return Current < Threshold;
		case ENorvaSettingComparison::LessOrEqual: return Current <= Threshold;
		case ENorvaSettingComparison::Greater: return Current > Threshold;
		default: return Current >= Threshold;
		}
	}
	case ENorvaSettingComparison::Equal:
	case ENorvaSettingComparison::NotEqual:
	{
		// A condition value that is no valid value of the target never holds,
		// not even as "not equal": it is a mistake in the data, not a test.
		FString ConditionNormal;
		if (!NormalizeValue(Condition.Value, Options, ConditionNormal))
		{
			return false;
		}
		FString CurrentNormal;
		FString ConditionRenormal;
		// The condition value is normalised a second time so that it has had as many passes as a
		// current value that was already normal text; a change made by the second pass then
		// affects both sides. A current value that is invalid makes Equal false and NotEqual true.
		const bool bEqual = NormalizeValue(CurrentValue, Options, CurrentNormal) && NormalizeValue(ConditionNormal, Options, ConditionRenormal) &&
			CurrentNormal == ConditionRenormal;
		return Condition.Comparison == ENorvaSettingComparison::Equal ? bEqual : !bEqual;
	}
	default:
		return false;
	}
}

bool UNorvaSetting::CanShareOverNetwork() const
{
	// Binding options are ruled out because NormalizeSharedValue checks against the setting's own
	// options, and with that list empty a choice would accept any name.
	if (!HasValue() || !Tag.IsValid() || UsesBindingOptions())
	{
		return false;
	}
	return IsA(UNorvaSettingToggle::StaticClass()) || IsA(UNorvaSettingSlider::StaticClass()) || IsA(UNorvaSettingChoice::StaticClass());
}

bool UNorvaSetting::IsNetworkShared() const
{
	return NetworkShare != ENorvaSettingNetworkShare::Off && CanShareOverNetwork();
}

bool UNorvaSetting::NormalizeSharedValue(const FString& ReceivedValue, FString& OutNormalText) const
{
	constexpr int32 MaxSharedCharacters = 64;
	// The length is counted in code points and tested before the text is parsed: 64 pass, 65 are
	// refused. Whether sharing is switched on is left to IsNetworkShared.
	if (int32(StringUtils::CodePointCount(ReceivedValue)) > MaxSharedCharacters || !CanShareOverNetwork())
	{
		return false;
	}
	return NormalizeValue(ReceivedValue, GetOwnOptions(), OutNormalText);
}

bool UNorvaSetting::ExistsOnPlatform(FName PlatformName, FName DevicePlatformName) const
{
	if (Platforms.IsEmpty())
	{
		return true;
	}
	// The None test keeps a None entry in the list from matching when there is no device platform.
	return Platforms.ContainsByPredicate([&](const FName& Platform) {
		return Platform == PlatformName || (!DevicePlatformName.IsNone() && Platform == DevicePlatformName);
	});
}

FString UNorvaSetting::ChooseDefaultValue(FName PlatformName, FName DevicePlatformName, const TArray<FNorvaSettingOption>& Options,
	const TFunction<bool(FString&)>& BindingDefault) const
{
	FString Normal;
	// Candidates are tried from the most specific to the most general, and one that does not
	// normalise is passed over instead of ending the search. If the device platform's default is
	// "90" but the options are 30 and 60, the platform's own default is tried next.
	auto PlatformDefault = [&](FName Platform) {
		auto* Found = PlatformDefaults.Find(Platform);
		return Found && NormalizeValue(*Found, Options, Normal);
	};
	if (!DevicePlatformName.IsNone() && PlatformDefault(DevicePlatformName))
	{
		return Normal;
	}
	if (PlatformDefault(PlatformName))
	{
		return Normal;
	}
	if (BindingDefault)
	{
		FString FromBinding;
		if (BindingDefault(FromBinding) && NormalizeValue(FromBinding, Options, Normal))
		{
			return Normal;
		}
	}
	const FString KindDefault = GetDefaultValueText();
	if (NormalizeValue(KindDefault, Options, Normal))
	{
		return Normal;
	}
	// Reached only when the kind's default is not valid for the given options; the first option
	// then wins. With no options at all, the kind's default is returned unnormalised.
	const TArray<FNorvaSettingOption>& Available = Options.IsEmpty() ? GetOwnOptions() : Options;
	if (!Available.IsEmpty())
	{
		return Available[0].Id.ToString();
	}
	return KindDefault;
}

TOptional<FNorvaSettingCostInfo> NorvaSettings::GetSettingCost(const UNorvaSetting* Setting, const FString& ValueText, const FText& OptionLabel)
{
	if (!Setting)
	{
		return {};
	}
	if (const UNorvaSettingChoice* Choice = Cast<UNorvaSettingChoice>(Setting); Choice && !Choice->OptionCosts.IsEmpty())
	{
		FNorvaSettingCostInfo Info;
		Info.Kind = ENorvaSettingCostKind::Option;
		Info.Label = OptionLabel;
		// The setting's own cost stands in when no option matches the value. It may be unset, so a
		// choice with option costs gets a result even without a known cost.
		Info.Cost = Setting->Cost;
		// The value taken as a name, so matched ignoring case.
		for (const auto& [OptionId, OptionCost] : Choice->OptionCosts)
		{
			if (OptionId.IsEqualIgnoreCase(ValueText))
			{
				Info.Cost = OptionCost;
				break;
			}
		}
		return Info;
	}
	if (!Setting->Cost.IsSet())
	{
		return {};
	}
	FNorvaSettingCostInfo Info;
	// A choice without option costs ends up as Other here.
	Info.Kind = Setting->IsA(UNorvaSettingToggle::StaticClass())   ? ENorvaSettingCostKind::Toggle
		: Setting->IsA(UNorvaSettingSlider::StaticClass()) ? ENorvaSettingCostKind::Slider
														   : ENorvaSettingCostKind::Other;
	Info.Cost = Setting->Cost;
	return Info;
}
