/*
 * Checks the authored fields of action, choice, key mappings and slider settings, and of
 * conditions that compare against a slider, and appends what it finds to the caller's Problems
 * array as errors or warnings. An entry pairs a text saying what is wrong with one saying how to
 * fix it, and points at the setting concerned. The settings are only read and no results are kept
 * between calls, so the checks can run in any order. A check returns early where later tests would
 * have no meaning; otherwise one call can report several problems.
 */
#include "Definitions/NorvaSettingsDefinitionChecks.h"

#include "Bindings/NorvaSettingBindingClasses.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingsValueText.h"

namespace
{
/** Numbers in messages use the default formatting of the current culture, so authors read them as they type them. */
FText Number(float Value)
{
	return FText::AsNumber(double(Value));
}

FText NameText(FName Name)
{
	return FText::FromName(Name);
}

// Linear search. FName equality ignores letter case, so "low" finds an option "Low"; an empty list
// gives false.
bool OptionsHaveId(const TArray<FNorvaSettingOption>& Options, FName Id)
{
	for (const FNorvaSettingOption& Option : Options)
	{
		if (Option.Id == Id)
		{
			return true;
		}
	}
	return false;
}
} // namespace

namespace NorvaSettings
{
// Tests only that a binding is present, not that its Apply Value does anything.
void ValidateActionDefinition(const UNorvaSettingAction& Setting, const FText& SettingLabel, TArray<FNorvaSettingsCoreSetupProblem>& Problems)
{
	if (Setting.GetBinding() == nullptr)
	{
		NorvaSettingsCore::AddSetupWarning(Problems,
			FText::Format(NSLOCTEXT("NorvaSettingsAction", "NoBinding", "{0} is an Action without a binding, so pressing it does nothing."),
				SettingLabel),
			NSLOCTEXT("NorvaSettingsAction", "NoBindingFix", "Pick a binding whose Apply Value runs the action (for example a Custom binding)."),
			&Setting);
	}
}

// Options supplied by the binding need nothing but that binding. Listed options are checked one by
// one first, then the costs and the default are checked against the whole list.
void ValidateChoiceDefinition(const UNorvaSettingChoice& Setting, const FText& SettingLabel, TArray<FNorvaSettingsCoreSetupProblem>& Problems)
{
	if (Setting.bOptionsFromBinding)
	{
		// The options exist only at run time; the listed ones, their costs and the default are not used.
		if (Setting.GetBinding() == nullptr)
		{
			NorvaSettingsCore::AddSetupError(Problems,
				FText::Format(NSLOCTEXT("NorvaSettingsChoice", "NoOptionSource", "{0} takes its options from the binding but has no binding."),
					SettingLabel),
				NSLOCTEXT("NorvaSettingsChoice", "NoOptionSourceFix",
					"Pick a binding that supplies options (for example a Custom binding that implements Get Options), or untick Options From "
					"Binding and list the options."),
				&Setting);
		}
		return;
	}

	if (Setting.Options.IsEmpty())
	{
		NorvaSettingsCore::AddSetupError(Problems,
			FText::Format(NSLOCTEXT("NorvaSettingsChoice", "NoOptions", "{0} is a Choice without options."), SettingLabel),
			NSLOCTEXT("NorvaSettingsChoice", "NoOptionsFix", "Add at least one option to Options, or tick Options From Binding."), &Setting);
		// With an empty list, each cost entry and a set default would be reported as unknown as
		// well, hiding the one problem that causes them.
		return;
	}

	// The first use of an Id is accepted and later ones are reported: Low, High, low flags only
	// option 3.
	TSet<FName> SeenIds;
	for (int32 Index = 0; Index < Setting.Options.Num(); ++Index)
	{
		const FNorvaSettingOption& Option = Setting.Options[Index];
		// Messages count from 1, so index 0 is reported as option 1.
		const int32 Position = Index + 1;
		if (Option.Id.IsNone())
		{
			NorvaSettingsCore::AddSetupError(Problems,
				FText::Format(NSLOCTEXT("NorvaSettingsChoice", "OptionWithoutId", "{0}: option {1} has no Id."), SettingLabel, Position),
				NSLOCTEXT("NorvaSettingsChoice", "OptionWithoutIdFix",
					"Give every option a short, stable Id such as Low or High. The Id is what gets saved."),
				&Setting);
			// An option without an Id never enters SeenIds, so two of them are not also reported
			// as duplicates of each other. The Display Name check is skipped too, because its
			// message quotes the Id.
			continue;
		}
		// Names compare ignoring letter case, as the saved value does.
		bool bRepeated = false;
		SeenIds.Add(Option.Id, &bRepeated);
		if (bRepeated)
		{
			NorvaSettingsCore::AddSetupError(Problems,
				FText::Format(NSLOCTEXT("NorvaSettingsChoice", "DuplicateOption", "{0}: option {1} repeats the Id {2}."), SettingLabel, Position,
					NameText(Option.Id)),
				NSLOCTEXT("NorvaSettingsChoice", "DuplicateOptionFix", "Give each option its own Id (Ids ignore letter case)."), &Setting);
		}
		// Duplicates reach this test as well, so one option can give both an error and a warning.
		if (Option.DisplayName.IsEmpty())
		{
			NorvaSettingsCore::AddSetupWarning(Problems,
				FText::Format(NSLOCTEXT("NorvaSettingsChoice", "OptionWithoutName", "{0}: option {1} ({2}) has no Display Name, so players see its Id."),
					SettingLabel, Position, NameText(Option.Id)),
				NSLOCTEXT("NorvaSettingsChoice", "OptionWithoutNameFix", "Fill in the option's Display Name."), &Setting);
		}
	}

	// Goes from the costs to the options, so an option without a cost is not reported.
	for (const auto& [CostId, Cost] : Setting.OptionCosts)
	{
		(void)Cost;
		if (!OptionsHaveId(Setting.Options, CostId))
		{
			NorvaSettingsCore::AddSetupWarning(Problems,
				FText::Format(NSLOCTEXT("NorvaSettingsChoice", "BadOptionCost",
								  "{0}: Option Costs names {1}, which is not one of its options, so that cost never shows."),
					SettingLabel, NameText(CostId)),
				NSLOCTEXT("NorvaSettingsChoice", "BadOptionCostFix", "Use the Id of one of the options, or remove the entry."), &Setting);
		}
	}

	// None counts as "no default picked" and passes.
	if (!Setting.DefaultOption.IsNone() && !OptionsHaveId(Setting.Options, Setting.DefaultOption))
	{
		NorvaSettingsCore::AddSetupError(Problems,
			FText::Format(NSLOCTEXT("NorvaSettingsChoice", "BadDefault", "{0}: Default Option {1} is not one of its options."), SettingLabel,
				NameText(Setting.DefaultOption)),
			NSLOCTEXT("NorvaSettingsChoice", "BadDefaultFix", "Pick Default Option from the list, or leave it empty to start on the first option."),
			&Setting);
	}
}

// The scope and the binding are tested independently, so a Shared setting without the right
// binding gives an error and a warning.
void ValidateKeyMappingsDefinition(
	const UNorvaSettingKeyMappings& Setting, const FText& SettingLabel, TArray<FNorvaSettingsCoreSetupProblem>& Problems)
{
	if (Setting.Scope != ENorvaSettingScope::PerPlayer)
	{
		NorvaSettingsCore::AddSetupError(Problems,
			FText::Format(NSLOCTEXT("NorvaSettingsKeyMappings", "NotPerPlayer", "{0} lists a player's keys, but its Scope is Shared."), SettingLabel),
			NSLOCTEXT("NorvaSettingsKeyMappings", "NotPerPlayerFix", "Set Scope to Per Player: every local player has their own keys."), &Setting);
	}
	const UNorvaSettingBinding* Binding = Setting.GetBinding();
	// The null test must come first, as IsA needs an object. IsA also accepts classes derived from
	// the Key Mappings binding.
	if (Binding == nullptr || !Binding->IsA(UNorvaSettingKeyMappingsBinding::StaticClass()))
	{
		NorvaSettingsCore::AddSetupWarning(Problems,
			FText::Format(NSLOCTEXT("NorvaSettingsKeyMappings", "NoKeyMappingsBinding",
							  "{0} has no Key Mappings binding, so a Reset of its category or of all settings leaves the player's keys unchanged."),
				SettingLabel),
			NSLOCTEXT("NorvaSettingsKeyMappings", "NoKeyMappingsBindingFix", "Pick the Key Mappings binding."), &Setting);
	}
}

void ValidateSliderDefinition(const UNorvaSettingSlider& Setting, const FText& SettingLabel, TArray<FNorvaSettingsCoreSetupProblem>& Problems)
{
	const float MinValue = Setting.MinValue;
	const float MaxValue = Setting.MaxValue;
	const float Step = Setting.Step;

	// Written as "not above" so that an end that is not a number is no range either.
	if (!(MaxValue > MinValue))
	{
		NorvaSettingsCore::AddSetupError(Problems,
			FText::Format(NSLOCTEXT("NorvaSettingsSlider", "BadRange", "{0}: Min Value ({1}) must be lower than Max Value ({2})."), SettingLabel,
				Number(MinValue), Number(MaxValue)),
			NSLOCTEXT("NorvaSettingsSlider", "BadRangeFix", "Set Min Value below Max Value in the Slider section."), &Setting);
		// The step and default tests below rely on a positive range. Equal ends stop here too: 1
		// to 1 leaves nothing to slide over.
		return;
	}

	// Widened before subtracting, because the difference of two floats can overflow: -3e38 to 3e38
	// spans 6e38, beyond float's limit of about 3.4e38.
	const double Range = double(MaxValue) - double(MinValue);
	// Measured in steps, not in slider units, so it means the same for a Step of 0.01 as for one
	// of 100.
	constexpr double StepTolerance = 0.0001;
	// Negated so that a Step that is not a number lands here with the negative ones. A Step of 0
	// is valid and skips all three branches, which also keeps it out of the divisions.
	if (!(Step >= 0.0f))
	{
		NorvaSettingsCore::AddSetupError(Problems,
			FText::Format(NSLOCTEXT("NorvaSettingsSlider", "NegativeStep", "{0}: Step is {1}."), SettingLabel, Number(Step)),
			NSLOCTEXT("NorvaSettingsSlider", "NegativeStepFix", "Set Step to 0 for a smooth slider, or to a positive step."), &Setting);
	}
	// In steps of the range: the comparison with the range carries the same tolerance as the one for reaching
	// Max Value, so a step typed equal to the range (0.3 on 0.2 to 0.5) is not refused for a float rounding.
	else if (Step > 0.0f && Range / double(Step) < 1.0 - StepTolerance)
	{
		NorvaSettingsCore::AddSetupError(Problems,
			FText::Format(NSLOCTEXT("NorvaSettingsSlider", "StepTooLarge",
							  "{0}: Step ({1}) is larger than the range from {2} to {3}, so the slider cannot move."),
				SettingLabel, Number(Step), Number(MinValue), Number(MaxValue)),
			NSLOCTEXT("NorvaSettingsSlider", "StepTooLargeFix", "Make Step smaller than Max Value minus Min Value."), &Setting);
	}
	else if (Step > 0.0f)
	{
		// From 0 to 1, a Step of 0.25 gives 4 steps and passes. A Step of 0.3 gives about 3.33,
		// which is 0.33 away from a whole count, so Max Value is reported as unreachable.
		const double Steps = Range / double(Step);
		if (FMath::Abs(Steps - FMath::RoundHalfFromZero(Steps)) > StepTolerance)
		{
			NorvaSettingsCore::AddSetupWarning(Problems,
				FText::Format(NSLOCTEXT("NorvaSettingsSlider", "MaxNotReachable", "{0}: Max Value ({1}) cannot be reached in steps of {2} from {3}."),
					SettingLabel, Number(MaxValue), Number(Step), Number(MinValue)),
				NSLOCTEXT("NorvaSettingsSlider", "MaxNotReachableFix",
					"Pick a Step that divides the range evenly, or move Max Value onto a step."),
				&Setting);
		}
	}

	// Both ends are allowed. The first half is negated to catch a default that is not a number,
	// for which the second half would be false.
	if (!(Setting.DefaultValue >= MinValue) || Setting.DefaultValue > MaxValue)
	{
		NorvaSettingsCore::AddSetupError(Problems,
			FText::Format(NSLOCTEXT("NorvaSettingsSlider", "DefaultOutside", "{0}: Default Value ({1}) is outside the range from {2} to {3}."),
				SettingLabel, Number(Setting.DefaultValue), Number(MinValue), Number(MaxValue)),
			NSLOCTEXT("NorvaSettingsSlider", "DefaultOutsideFix", "Set Default Value between Min Value and Max Value."), &Setting);
	}

	// A logarithm needs input above 0. Max Value is known to be above Min Value by now, so testing
	// the lower end covers both.
	if (Setting.bLogarithmicScale && MinValue <= 0.0f)
	{
		NorvaSettingsCore::AddSetupError(Problems,
			FText::Format(NSLOCTEXT("NorvaSettingsSlider", "LogarithmicFromZero",
							  "{0}: Logarithmic Scale needs a Min Value above 0 (it is {1}), so the track stays even."),
				SettingLabel, Number(MinValue)),
			NSLOCTEXT("NorvaSettingsSlider", "LogarithmicFromZeroFix",
				"Set Min Value above 0 (for example 0.1 for a multiplier), or turn Logarithmic Scale off."),
			&Setting);
	}

	// NaN needs its own test because it compares unequal to 0. Negative multipliers pass.
	if (Setting.DisplayMultiplier == 0.0f || FMath::IsNaN(Setting.DisplayMultiplier))
	{
		NorvaSettingsCore::AddSetupWarning(Problems,
			FText::Format(NSLOCTEXT("NorvaSettingsSlider", "ZeroMultiplier", "{0}: Display Multiplier is 0, so the slider always shows 0."), SettingLabel),
			NSLOCTEXT("NorvaSettingsSlider", "ZeroMultiplierFix", "Set Display Multiplier to 1, or to 100 to show a fraction as a percentage."),
			&Setting);
	}

	// Handed to the messages as an argument, because FText::Format would take {Value} written in a
	// pattern for a placeholder of its own.
	static const FString ValuePlaceholder = "{Value}";
	// An empty Display Format is accepted, and {value} counts as the placeholder too.
	if (!Setting.DisplayFormat.IsEmpty() && !Setting.DisplayFormat.ToString().Contains(ValuePlaceholder, ESearchCase::IgnoreCase))
	{
		NorvaSettingsCore::AddSetupWarning(Problems,
			FText::Format(NSLOCTEXT("NorvaSettingsSlider", "FormatWithoutValue", "{0}: Display Format has no {1}, so the number is not shown."),
				SettingLabel, FText::AsCultureInvariant(ValuePlaceholder)),
			FText::Format(NSLOCTEXT("NorvaSettingsSlider", "FormatWithoutValueFix", "Add {0} to Display Format where the number goes."),
				FText::AsCultureInvariant(ValuePlaceholder)),
			&Setting);
	}
}

// Slider is the setting being compared; OwnerLabel and OwnerSetting stand for the one that carries
// the condition and gets the report. OwnerSetting is only passed on, never dereferenced here.
void ValidateSliderCondition(const UNorvaSettingSlider& Slider, const FNorvaSettingCondition& Condition, const FText& OwnerLabel,
	const UNorvaSetting* OwnerSetting, TArray<FNorvaSettingsCoreSetupProblem>& Problems)
{
	double Threshold = 0.0;
	if (!NorvaSettings::ParseNumberText(Condition.Value, Threshold) || !(Slider.MaxValue > Slider.MinValue))
	{
		// Text outside the plain number form, such as "1e3" or ".5", gets no report from this
		// check. A slider without a positive range is already reported by
		// ValidateSliderDefinition.
		return;
	}
	// The range is compared in the fields' own precision: "0.1" is no threshold below a Min Value typed as 0.1.
	const double FieldThreshold = FMath::Abs(Threshold) <= double(TNumericLimits<float>::Max()) ? double(float(Threshold)) : Threshold;

	switch (Condition.Comparison)
	{
	case ENorvaSettingComparison::Less:
	case ENorvaSettingComparison::LessOrEqual:
	case ENorvaSettingComparison::Greater:
	case ENorvaSettingComparison::GreaterOrEqual:
		// Only thresholds strictly outside are reported: on a range from 0 to 10, 12 is and 10 is
		// not.
		if (FieldThreshold < double(Slider.MinValue) || FieldThreshold > double(Slider.MaxValue))
		{
			NorvaSettingsCore::AddSetupWarning(Problems,
				FText::Format(NSLOCTEXT("NorvaSettingsSlider", "ThresholdOutside",
								  "{0} compares '{1}' with {2}, outside the slider's range from {3} to {4}, so the condition never changes."),
					OwnerLabel, Slider.GetDisplayNameOrTag(), FText::AsCultureInvariant(Condition.Value), Number(Slider.MinValue),
					Number(Slider.MaxValue)),
				NSLOCTEXT("NorvaSettingsSlider", "ThresholdOutsideFix", "Pick a threshold inside the slider's range, or remove the condition."),
				OwnerSetting);
		}
		break;
	case ENorvaSettingComparison::Equal:
	case ENorvaSettingComparison::NotEqual:
	{
		// Equality is tested on the snapped value, so a value between steps is quietly compared as its nearest step.
		const double Snapped = Slider.SnapValue(Threshold);
		// The tolerance absorbs float rounding: 0.1 held as a float is off by about 1.5e-9, which
		// must not count as off the step.
		if (FMath::Abs(Snapped - Threshold) > 0.000001)
		{
			NorvaSettingsCore::AddSetupWarning(Problems,
				FText::Format(NSLOCTEXT("NorvaSettingsSlider", "ConditionOffStep",
								  "{0} compares '{1}' with {2}, which the slider cannot have; it is compared as {3}."),
					OwnerLabel, Slider.GetDisplayNameOrTag(), FText::AsCultureInvariant(Condition.Value),
					FText::AsCultureInvariant(Slider.FormatValue(Snapped))),
				NSLOCTEXT("NorvaSettingsSlider", "ConditionOffStepFix",
					"Use a value inside the slider's range and on one of its steps, or use Less or Greater for a threshold."),
				OwnerSetting);
		}
		break;
	}
	}
}
} // namespace NorvaSettings
