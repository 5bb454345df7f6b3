/*
 * Runs the setup checks that actions, choices, key mappings and sliders make on their own
 * definitions, and those a slider makes on conditions that compare with it. Table rows pair a
 * freshly built setting with the exact problems expected, in order, and one shared comparer
 * matches severity, message, fix and the object each problem points to. The last test registers
 * German texts, gathers one problem for each entry of its table while the culture is English, and
 * reads the texts after switching to German. The culture is global state, so the fixture sets it
 * to English before and after each test.
 */
#include "Definitions/NorvaSettingsDefinitionChecks.h"
#include "Model/DefinitionChecksTestTypes.h"

#include "Bindings/NorvaSettingBindingClasses.h"
#include "Definitions/NorvaSettingKinds.h"

#include "Internationalization/Internationalization.h"
#include "Internationalization/TextLocalizationManager.h"
#include "UObject/Object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

// ---------------------------------------------------------------------------
// Test bindings

namespace
{
// Short names for the case tables, typed int32 to match FExpectedProblem::Severity.
constexpr int32 Error = EMessageSeverity::Error;
constexpr int32 Warning = EMessageSeverity::Warning;
// Every ordered comparison with NaN is false. A check written as "Min >= Max" or "Step < 0" would
// therefore let it through, and the slider cases below expect it to be reported as a range end, a
// step, a default and a multiplier.
const float NaN = std::numeric_limits<float>::quiet_NaN();

// One problem a check should report. The texts are compared as whole strings, so a changed comma
// in a message fails the test. The context object is not part of it: it exists only once the case
// has built its setting, so ExpectProblems takes it separately.
struct FExpectedProblem
{
	int32 Severity;
	FString Message;
	FString Fix;
};

/** The label the checks put in every message. */
FText Label()
{
	// Every expected text that starts with "Speed" depends on this word, including the German
	// ones, where it is argument {0}.
	return FText::FromString("Speed");
}

// The object is created in the transient package, so it belongs to no asset. The caller gets a
// plain pointer, and nothing here holds a reference to the object.
template <class T>
T* MakeSetting()
{
	return NewObject<T>(GetTransientPackage());
}

// The setting is the binding's outer, so the binding lives inside the setting it serves. The class
// is a template argument because the key mappings checks depend on which class the binding has.
template <class TBinding>
void GiveBinding(UNorvaSetting* Setting)
{
	Setting->SetBinding(NewObject<TBinding>(Setting));
}

// FromString makes a text without a localisation key, so option names stay the same when the last
// test switches to German.
FNorvaSettingOption Option(const char* Id, const char* Label)
{
	FNorvaSettingOption Result;
	Result.Id = FName(Id);
	Result.DisplayName = FText::FromString(Label);
	return Result;
}

// Takes the array by value so that a case can pass a braced list, which is then moved into the
// setting instead of being copied again.
UNorvaSettingChoice* MakeChoice(TArray<FNorvaSettingOption> Options)
{
	UNorvaSettingChoice* Choice = MakeSetting<UNorvaSettingChoice>();
	Choice->Options = MoveTemp(Options);
	return Choice;
}

// Nothing is corrected or refused here, because the cases need broken sliders such as Min 2.5 with
// Max 0.5. The logarithmic flag, multiplier and format keep their class defaults, and the "sound
// slider" case relies on those defaults raising no problem. The four floats are easy to swap: the
// order is min, max, step, default.
UNorvaSettingSlider* MakeSlider(float Min, float Max, float Step, float Default)
{
	UNorvaSettingSlider* Slider = MakeSetting<UNorvaSettingSlider>();
	Slider->MinValue = Min;
	Slider->MaxValue = Max;
	Slider->Step = Step;
	Slider->DefaultValue = Default;
	return Slider;
}

/** What a collection validation gets from the setting's kind. */
TArray<FNorvaSettingsCoreSetupProblem> ValidateDefinition(const UNorvaSetting* Setting)
{
	TArray<FNorvaSettingsCoreSetupProblem> Problems;
	Setting->ValidateDefinition(Label(), Problems);
	return Problems;
}

// Compares by position, so the order in which a check reports its problems is part of what is
// tested. Context is the object every problem must point to.
void ExpectProblems(const TArray<FNorvaSettingsCoreSetupProblem>& Actual, const TArray<FExpectedProblem>& Expected, const UObject* Context)
{
	// The counts must match before the loop indexes Actual by the positions of Expected. A failed
	// ASSERT returns from this function only, so the caller goes on with its next case; the first
	// actual message is printed as a hint.
	ASSERT_EQ(Actual.Num(), Expected.Num()) << (Actual.IsEmpty() ? FString("(none)") : Actual[0].Message.ToString());
	for (int32 Index = 0; Index < Expected.Num(); ++Index)
	{
		SCOPED_TRACE(testing::Message() << "problem " << Index);
		EXPECT_EQ(Actual[Index].Severity, Expected[Index].Severity);
		EXPECT_EQ(Actual[Index].Message.ToString(), Expected[Index].Message);
		EXPECT_EQ(Actual[Index].Fix.ToString(), Expected[Index].Fix);
		// Compares the object itself, not its name or class, so a problem that points to another
		// setting of the same kind fails.
		EXPECT_EQ(Actual[Index].Context.Get(), Context);
	}
}

// The fixes, verbatim.
const char* NoBindingFix = "Pick a binding whose Apply Value runs the action (for example a Custom binding).";
const char* NoOptionSourceFix = "Pick a binding that supplies options (for example a Custom binding that implements Get Options), or untick "
								"Options From Binding and list the options.";
const char* NoOptionsFix = "Add at least one option to Options, or tick Options From Binding.";
const char* OptionWithoutIdFix = "Give every option a short, stable Id such as Low or High. The Id is what gets saved.";
const char* DuplicateOptionFix = "Give each option its own Id (Ids ignore letter case).";
const char* OptionWithoutNameFix = "Fill in the option's Display Name.";
const char* BadOptionCostFix = "Use the Id of one of the options, or remove the entry.";
const char* BadDefaultFix = "Pick Default Option from the list, or leave it empty to start on the first option.";
const char* NotPerPlayerFix = "Set Scope to Per Player: every local player has their own keys.";
const char* NoKeyMappingsBindingFix = "Pick the Key Mappings binding.";
const char* BadRangeFix = "Set Min Value below Max Value in the Slider section.";
const char* NegativeStepFix = "Set Step to 0 for a smooth slider, or to a positive step.";
const char* StepTooLargeFix = "Make Step smaller than Max Value minus Min Value.";
const char* MaxNotReachableFix = "Pick a Step that divides the range evenly, or move Max Value onto a step.";
const char* DefaultOutsideFix = "Set Default Value between Min Value and Max Value.";
const char* LogarithmicFromZeroFix = "Set Min Value above 0 (for example 0.1 for a multiplier), or turn Logarithmic Scale off.";
const char* ZeroMultiplierFix = "Set Display Multiplier to 1, or to 100 to show a fraction as a percentage.";
// The checks insert {Value} as an argument: the source text registered in the localisation test is
// "Add {0} to Display Format where the number goes." That is why its table spells the source out
// instead of using this constant.
const char* FormatWithoutValueFix = "Add {Value} to Display Format where the number goes.";
const char* ThresholdOutsideFix = "Pick a threshold inside the slider's range, or remove the condition.";
// Belongs to Equal and NotEqual, which need a value the slider can really take. Less, Greater and
// their "or equal" forms get the threshold fix above, and only when the number lies outside the
// range.
const char* ConditionOffStepFix = "Use a value inside the slider's range and on one of its steps, or use Less or Greater for a threshold.";

// Expected by two cases: a setting with no binding at all, and one whose binding is of another
// class.
const char* NoKeyMappingsBindingMessage =
	"Speed has no Key Mappings binding, so a Reset of its category or of all settings leaves the player's keys unchanged.";

// One row of a table. Make is a function, not a ready object, so the setting is built while its
// own case runs and no case sees another one's changes. An empty Expected means that the
// definition must raise no problem.
struct FDefinitionCase
{
	const char* Name;
	TFunction<UNorvaSetting*()> Make;
	TArray<FExpectedProblem> Expected;
};

// Expected messages contain numbers in the culture's format, such as 2,500.5 in English, so the
// culture has to be fixed before a test builds or reads any text. TearDown also runs after a test
// that stopped at a failed ASSERT, so later tests do not inherit German.
class FDefinitionChecksTest : public ::testing::Test
{
protected:
	void SetUp() override { FInternationalization::Get().SetCurrentCulture("en"); }
	void TearDown() override { FInternationalization::Get().SetCurrentCulture("en"); }

	// Builds, validates and compares each row in turn. The setting is handed on as the expected
	// context too, because a definition problem must point to the very setting that was checked.
	// The trace adds the row's name to every failure inside it.
	void RunCases(const TArray<FDefinitionCase>& Cases)
	{
		for (const FDefinitionCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Name);
			const UNorvaSetting* Setting = Case.Make();
			ExpectProblems(ValidateDefinition(Setting), Case.Expected, Setting);
		}
	}
};
} // namespace

// ---------------------------------------------------------------------------
// Action, Choice, Key Mappings

TEST_F(FDefinitionChecksTest, ActionChoiceAndKeyMappingsDefinitions)
{
	// The choice rows fix an order. A missing option source or an empty list is reported alone;
	// otherwise come the options in list order, then the costs, then the default. Options are
	// counted from 1, so the second entry is "option 2". One option can raise two problems: a
	// nameless LOW after Low is both a repeat and without a Display Name.
	RunCases({
		{"action without binding", [] { return MakeSetting<UNorvaSettingAction>(); },
			{{Warning, "Speed is an Action without a binding, so pressing it does nothing.", NoBindingFix}}},
		{"action with binding",
			[] {
				UNorvaSettingAction* Action = MakeSetting<UNorvaSettingAction>();
				// The binding has no behaviour of its own. Its presence is enough for an Action,
				// whereas the key mappings rows below reject the same class.
				GiveBinding<UDefinitionChecksTestOtherBinding>(Action);
				return Action;
			},
			{}},
		{"options from a binding that exists: the listed options, costs and default are not looked at",
			[] {
				// Each mistake here would count in a listed choice: missing names, "a" repeating
				// "A", a cost and a default for unknown options. None may be reported, because the
				// binding supplies the options and this list is not used.
				UNorvaSettingChoice* Choice = MakeChoice({Option("", ""), Option("A", ""), Option("a", "")});
				Choice->bOptionsFromBinding = true;
				Choice->OptionCosts.Add(FName("Nowhere"), FNorvaSettingsCost());
				Choice->DefaultOption = FName("Missing");
				GiveBinding<UDefinitionChecksTestOtherBinding>(Choice);
				return Choice;
			},
			{}},
		{"options from a binding that is missing: only that",
			[] {
				UNorvaSettingChoice* Choice = MakeChoice({});
				// With the flag set and no binding there are no options to compare the default
				// with, so the unknown default must not add a second problem.
				Choice->bOptionsFromBinding = true;
				Choice->DefaultOption = FName("Missing");
				return Choice;
			},
			{{Error, "Speed takes its options from the binding but has no binding.", NoOptionSourceFix}}},
		{"no options: only that",
			[] {
				// Every default and every cost would be unknown in an empty list. Only the cause
				// is expected, not these consequences.
				UNorvaSettingChoice* Choice = MakeChoice({});
				Choice->DefaultOption = FName("Missing");
				Choice->OptionCosts.Add(FName("Nowhere"), FNorvaSettingsCost());
				return Choice;
			},
			{{Error, "Speed is a Choice without options.", NoOptionsFix}}},
		{"options in list order: a repeat ignoring case, no Id, no name",
			[] { return MakeChoice({Option("Low", "Low"), Option("low", "Lower"), Option("", ""), Option("High", "")}); },
			{{Error, "Speed: option 2 repeats the Id Low.", DuplicateOptionFix}, {Error, "Speed: option 3 has no Id.", OptionWithoutIdFix},
				{Warning, "Speed: option 4 (High) has no Display Name, so players see its Id.", OptionWithoutNameFix}}},
		{"a repeated option without a name gets both",
			[] { return MakeChoice({Option("Low", "Low"), Option("LOW", "")}); },
			{{Error, "Speed: option 2 repeats the Id Low.", DuplicateOptionFix},
				{Warning, "Speed: option 2 (Low) has no Display Name, so players see its Id.", OptionWithoutNameFix}}},
		{"a cost for an unknown option, then an unknown default",
			[] {
				UNorvaSettingChoice* Choice = MakeChoice({Option("Low", "Low"), Option("High", "High")});
				// "high" matches the option High because FName comparison ignores letter case, so
				// only Ultra is reported. The cost is a Warning and the default an Error, yet the
				// cost comes first: problems follow the order of the checks, not their severity.
				Choice->OptionCosts.Add(FName("high"), FNorvaSettingsCost());
				Choice->OptionCosts.Add(FName("Ultra"), FNorvaSettingsCost());
				Choice->DefaultOption = FName("Epic");
				return Choice;
			},
			{{Warning, "Speed: Option Costs names Ultra, which is not one of its options, so that cost never shows.", BadOptionCostFix},
				{Error, "Speed: Default Option Epic is not one of its options.", BadDefaultFix}}},
		{"a default named in other letter case is one of the options",
			[] {
				UNorvaSettingChoice* Choice = MakeChoice({Option("Low", "Low"), Option("High", "High")});
				// Guards against comparing Ids as case-sensitive strings, which would report HIGH
				// as unknown although High is listed.
				Choice->DefaultOption = FName("HIGH");
				return Choice;
			},
			{}},
		{"key mappings shared and without a binding",
			[] {
				UNorvaSettingKeyMappings* Setting = MakeSetting<UNorvaSettingKeyMappings>();
				// Scope and binding are checked independently, so a wrong scope does not hide the
				// missing binding and both problems are expected.
				Setting->Scope = ENorvaSettingScope::Shared;
				return Setting;
			},
			{{Error, "Speed lists a player's keys, but its Scope is Shared.", NotPerPlayerFix},
				{Warning, NoKeyMappingsBindingMessage, NoKeyMappingsBindingFix}}},
		{"key mappings per player with another binding",
			[] {
				UNorvaSettingKeyMappings* Setting = MakeSetting<UNorvaSettingKeyMappings>();
				Setting->Scope = ENorvaSettingScope::PerPlayer;
				// A binding of the wrong class counts as no Key Mappings binding and gives the
				// same message as having none. The scope is set explicitly in these rows, so they
				// do not depend on its default.
				GiveBinding<UDefinitionChecksTestOtherBinding>(Setting);
				return Setting;
			},
			{{Warning, NoKeyMappingsBindingMessage, NoKeyMappingsBindingFix}}},
		{"key mappings per player with the key mappings binding",
			[] {
				UNorvaSettingKeyMappings* Setting = MakeSetting<UNorvaSettingKeyMappings>();
				Setting->Scope = ENorvaSettingScope::PerPlayer;
				GiveBinding<UNorvaSettingKeyMappingsBinding>(Setting);
				return Setting;
			},
			{}},
		{"key mappings per player with a binding derived from it",
			[] {
				UNorvaSettingKeyMappings* Setting = MakeSetting<UNorvaSettingKeyMappings>();
				Setting->Scope = ENorvaSettingScope::PerPlayer;
				// The check has to accept subclasses. Comparing for the exact class would warn
				// about a game that derives its own binding.
				GiveBinding<UDefinitionChecksTestDerivedKeyMappingsBinding>(Setting);
				return Setting;
			},
			{}},
	});
}

// ---------------------------------------------------------------------------
// Slider

TEST_F(FDefinitionChecksTest, SliderDefinitions)
{
	// Returns a factory that fits FDefinitionCase::Make. It captures by value because the factory
	// runs later, in RunCases, when these parameters are gone; capturing by reference would read
	// dead variables. Edit is optional and changes the fields that MakeSlider does not set.
	auto Slider = [](float Min, float Max, float Step, float Default, TFunction<void(UNorvaSettingSlider*)> Edit = nullptr) {
		return [=]() -> UNorvaSetting* {
			UNorvaSettingSlider* Result = MakeSlider(Min, Max, Step, Default);
			if (Edit)
			{
				Edit(Result);
			}
			return Result;
		};
	};
	// An unusable range is reported alone, since the other checks measure against it. After that a
	// slider gets at most one step problem: negative, too large or not reaching the end. Steps of
	// 0.3 from 0 give 0.9 and then 1.2, so 1 is missed. The step checks need some tolerance: as
	// floats, 0.5 minus 0.2 is about 0.299999997 while 0.3 is about 0.300000012, so a plain
	// comparison would call that step larger than its range.
	RunCases({
		{"a sound slider", Slider(0.0f, 1.0f, 0.05f, 0.5f), {}},
		{"an empty range is reported alone, even with a negative step and a default outside",
			Slider(1.0f, 1.0f, -1.0f, 7.0f, [](UNorvaSettingSlider* S) { S->bLogarithmicScale = true; }),
			{{Error, "Speed: Min Value (1) must be lower than Max Value (1).", BadRangeFix}}},
		{"ends the wrong way round", Slider(2.5f, 0.5f, 0.1f, 1.0f),
			{{Error, "Speed: Min Value (2.5) must be lower than Max Value (0.5).", BadRangeFix}}},
		{"an end that is not a number is no range", Slider(0.0f, NaN, 0.1f, 0.0f),
			{{Error, "Speed: Min Value (0) must be lower than Max Value (NaN).", BadRangeFix}}},
		{"step a quarter", Slider(0.0f, 1.0f, 0.25f, 0.5f), {}},
		{"step 0 is a smooth slider", Slider(0.0f, 1.0f, 0.0f, 0.5f), {}},
		{"step 0.3 never reaches 1", Slider(0.0f, 1.0f, 0.3f, 0.5f),
			{{Warning, "Speed: Max Value (1) cannot be reached in steps of 0.3 from 0.", MaxNotReachableFix}}},
		{"step 2 on a range of 1", Slider(0.0f, 1.0f, 2.0f, 0.5f),
			{{Error, "Speed: Step (2) is larger than the range from 0 to 1, so the slider cannot move.", StepTooLargeFix}}},
		{"a step equal to the range is no larger, whatever the float rounding", Slider(0.2f, 0.5f, 0.3f, 0.2f), {}},
		{"negative step", Slider(0.0f, 1.0f, -0.5f, 0.5f), {{Error, "Speed: Step is -0.5.", NegativeStepFix}}},
		{"a step that is not a number counts as negative", Slider(0.0f, 1.0f, NaN, 0.5f), {{Error, "Speed: Step is NaN.", NegativeStepFix}}},
		{"numbers in the current culture's default format", Slider(0.0f, 2000.0f, 0.0f, 2500.5f),
			{{Error, "Speed: Default Value (2,500.5) is outside the range from 0 to 2,000.", DefaultOutsideFix}}},
		{"default below the range", Slider(10.0f, 100.0f, 10.0f, 5.0f),
			{{Error, "Speed: Default Value (5) is outside the range from 10 to 100.", DefaultOutsideFix}}},
		{"a default that is not a number is outside", Slider(0.0f, 1.0f, 0.05f, NaN),
			{{Error, "Speed: Default Value (NaN) is outside the range from 0 to 1.", DefaultOutsideFix}}},
		{"logarithmic from 0", Slider(0.0f, 4.0f, 0.0f, 1.0f, [](UNorvaSettingSlider* S) { S->bLogarithmicScale = true; }),
			{{Error, "Speed: Logarithmic Scale needs a Min Value above 0 (it is 0), so the track stays even.", LogarithmicFromZeroFix}}},
		{"logarithmic from 0.1", Slider(0.1f, 4.0f, 0.0f, 1.0f, [](UNorvaSettingSlider* S) { S->bLogarithmicScale = true; }), {}},
		{"multiplier 0", Slider(0.0f, 1.0f, 0.05f, 0.5f, [](UNorvaSettingSlider* S) { S->DisplayMultiplier = 0.0f; }),
			{{Warning, "Speed: Display Multiplier is 0, so the slider always shows 0.", ZeroMultiplierFix}}},
		{"a multiplier that is not a number", Slider(0.0f, 1.0f, 0.05f, 0.5f, [](UNorvaSettingSlider* S) { S->DisplayMultiplier = NaN; }),
			{{Warning, "Speed: Display Multiplier is 0, so the slider always shows 0.", ZeroMultiplierFix}}},
		{"a format without the number",
			Slider(0.0f, 1.0f, 0.05f, 0.5f, [](UNorvaSettingSlider* S) { S->DisplayFormat = FText::FromString("{Amount} %"); }),
			{{Warning, "Speed: Display Format has no {Value}, so the number is not shown.", FormatWithoutValueFix}}},
		{"the number's place in lower case",
			Slider(0.0f, 1.0f, 0.05f, 0.5f, [](UNorvaSettingSlider* S) { S->DisplayFormat = FText::FromString("{value} %"); }), {}},
		{"no format at all", Slider(0.0f, 1.0f, 0.05f, 0.5f, [](UNorvaSettingSlider* S) { S->DisplayFormat = FText::GetEmpty(); }), {}},
		{"every later check after a step problem, in order",
			Slider(-1.0f, 1.0f, 0.3f, 3.0f,
				[](UNorvaSettingSlider* S) {
					// Six steps of 0.3 from -1 give 0.8 and seven give 1.1, so 1 is missed. Unlike
					// a bad range, this step problem must not stop the remaining checks: the
					// default 3, the logarithmic scale from -1, the multiplier and the format each
					// add their own problem.
					S->bLogarithmicScale = true;
					S->DisplayMultiplier = 0.0f;
					S->DisplayFormat = FText::FromString("x");
				}),
			{{Warning, "Speed: Max Value (1) cannot be reached in steps of 0.3 from -1.", MaxNotReachableFix},
				{Error, "Speed: Default Value (3) is outside the range from -1 to 1.", DefaultOutsideFix},
				{Error, "Speed: Logarithmic Scale needs a Min Value above 0 (it is -1), so the track stays even.", LogarithmicFromZeroFix},
				{Warning, "Speed: Display Multiplier is 0, so the slider always shows 0.", ZeroMultiplierFix},
				{Warning, "Speed: Display Format has no {Value}, so the number is not shown.", FormatWithoutValueFix}}},
	});
}

// ---------------------------------------------------------------------------
// Conditions on a slider

TEST_F(FDefinitionChecksTest, ConditionsOnASlider)
{
	// Value is the text as typed into the condition. Messages quote that text, and " 1 " with
	// blanks around it must still be read as 1.
	struct FConditionCase
	{
		ENorvaSettingComparison Comparison;
		const char* Value;
		TArray<FExpectedProblem> Expected;
	};
	// The range starts at 0 with a step of 0.05, so 0.33 is 6.6 steps, which rounds to 7 steps, or
	// 0.35. The same text serves Equal and NotEqual.
	const char* Off033 = "Graphics compares 'Volume' with 0.33, which the slider cannot have; it is compared as 0.35.";
	// An equality is checked against the steps, a threshold only against the range. Less than 2
	// holds at every position from 0 to 1, so such a condition can never change. The ends count as
	// inside, so 1 and 0 pass as thresholds. A word such as "high" is not a number and raises
	// nothing here.
	const TArray<FConditionCase> Cases = {
		{ENorvaSettingComparison::Equal, "0.33", {{Warning, Off033, ConditionOffStepFix}}},
		{ENorvaSettingComparison::NotEqual, "0.33", {{Warning, Off033, ConditionOffStepFix}}},
		{ENorvaSettingComparison::Equal, "0.35", {}},
		{ENorvaSettingComparison::Equal, " 1 ", {}},
		// Outside the range, an equality snaps to the end.
		{ENorvaSettingComparison::Equal, "1.5",
			{{Warning, "Graphics compares 'Volume' with 1.5, which the slider cannot have; it is compared as 1.", ConditionOffStepFix}}},
		{ENorvaSettingComparison::Less, "2",
			{{Warning, "Graphics compares 'Volume' with 2, outside the slider's range from 0 to 1, so the condition never changes.",
				ThresholdOutsideFix}}},
		{ENorvaSettingComparison::GreaterOrEqual, "-0.5",
			{{Warning, "Graphics compares 'Volume' with -0.5, outside the slider's range from 0 to 1, so the condition never changes.",
				ThresholdOutsideFix}}},
		// A threshold needs no step.
		{ENorvaSettingComparison::Greater, "0.33", {}},
		{ENorvaSettingComparison::LessOrEqual, "1", {}},
		{ENorvaSettingComparison::Less, "0", {}},
		{ENorvaSettingComparison::Equal, "high", {}},
		{ENorvaSettingComparison::Less, "", {}},
	};
	UNorvaSettingSlider* Slider = MakeSlider(0.0f, 1.0f, 0.05f, 0.5f);
	// Conditions are reported with the slider's own display name in quotes, so it has to differ
	// from the label "Graphics" for the test to notice the two being swapped.
	Slider->DisplayName = FText::FromString("Volume");
	// The setting that holds the condition, kept apart from the slider it compares with. Expecting
	// it as context proves that the problem leads to the place where the condition can be edited.
	const UNorvaSetting* Owner = MakeSetting<UNorvaSettingToggle>();
	for (const FConditionCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << int32(Case.Comparison) << " '" << Case.Value << "'");
		FNorvaSettingCondition Condition;
		Condition.Comparison = Case.Comparison;
		Condition.Value = Case.Value;
		// A new array for each case, so the count that ExpectProblems compares covers this call
		// alone.
		TArray<FNorvaSettingsCoreSetupProblem> Problems;
		Slider->ValidateConditions(Condition, FText::FromString("Graphics"), Owner, Problems);
		ExpectProblems(Problems, Case.Expected, Owner);
	}
}

TEST_F(FDefinitionChecksTest, ConditionsNeedASliderWithARange)
{
	// The ends are the wrong way round, which ValidateDefinition reports as a bad range. Steps and
	// limits mean nothing on such a slider, so its conditions must add no further problems.
	const UNorvaSettingSlider* Slider = MakeSlider(1.0f, 0.0f, 0.05f, 0.5f);
	// One comparison of each sort, because equalities and thresholds are checked differently. On a
	// valid range such as 0 to 1, 5.33 would be reported for both.
	for (ENorvaSettingComparison Comparison : {ENorvaSettingComparison::Equal, ENorvaSettingComparison::Less})
	{
		FNorvaSettingCondition Condition;
		Condition.Comparison = Comparison;
		Condition.Value = "5.33";
		TArray<FNorvaSettingsCoreSetupProblem> Problems;
		Slider->ValidateConditions(Condition, Label(), Slider, Problems);
		EXPECT_TRUE(Problems.IsEmpty());
	}
}

// The upper end has the opposite rounding: 0.7 as a float is about 0.69999999, so the typed "0.7"
// read as a double lies just above it. Comparing doubles with the float ends would report both
// thresholds as outside.
TEST_F(FDefinitionChecksTest, AThresholdTypedLikeTheRangeEndIsInside)
{
	// 0.1 as float is a little above 0.1: the threshold "0.1" must still count as the lower end.
	const UNorvaSettingSlider* Slider = MakeSlider(0.1f, 0.7f, 0.1f, 0.5f);
	for (const char* Value : {"0.1", "0.7"})
	{
		FNorvaSettingCondition Condition;
		Condition.Comparison = ENorvaSettingComparison::GreaterOrEqual;
		Condition.Value = Value;
		TArray<FNorvaSettingsCoreSetupProblem> Problems;
		Slider->ValidateConditions(Condition, Label(), Slider, Problems);
		EXPECT_TRUE(Problems.IsEmpty()) << Value << ": " << (Problems.IsEmpty() ? FString() : Problems[0].Message.ToString());
	}
}

// ---------------------------------------------------------------------------
// Localisation: every message and fix is found by the kind's namespace and the problem Id

TEST_F(FDefinitionChecksTest, MessagesAndFixesAreLocalisedByNamespaceAndId)
{
	// The key a text is looked up by, with its English source. The fix has no key of its own here:
	// it is registered under the Id with "Fix" appended, as in NoBindingFix.
	struct FEntry
	{
		const char* Namespace;
		const char* Id;
		const char* Message;
		const char* Fix;
	};
	// The rows stand in the order in which the settings below raise their problems, which is also
	// the order of the Expected list. A new message needs a row here, a setting that triggers it
	// and an expected line, all at the same position.
	const TArray<FEntry> Entries = {
		{"NorvaSettingsAction", "NoBinding", "{0} is an Action without a binding, so pressing it does nothing.", NoBindingFix},
		{"NorvaSettingsChoice", "NoOptionSource", "{0} takes its options from the binding but has no binding.", NoOptionSourceFix},
		{"NorvaSettingsChoice", "NoOptions", "{0} is a Choice without options.", NoOptionsFix},
		{"NorvaSettingsChoice", "OptionWithoutId", "{0}: option {1} has no Id.", OptionWithoutIdFix},
		{"NorvaSettingsChoice", "DuplicateOption", "{0}: option {1} repeats the Id {2}.", DuplicateOptionFix},
		{"NorvaSettingsChoice", "OptionWithoutName", "{0}: option {1} ({2}) has no Display Name, so players see its Id.", OptionWithoutNameFix},
		{"NorvaSettingsChoice", "BadOptionCost", "{0}: Option Costs names {1}, which is not one of its options, so that cost never shows.",
			BadOptionCostFix},
		{"NorvaSettingsChoice", "BadDefault", "{0}: Default Option {1} is not one of its options.", BadDefaultFix},
		{"NorvaSettingsKeyMappings", "NotPerPlayer", "{0} lists a player's keys, but its Scope is Shared.", NotPerPlayerFix},
		{"NorvaSettingsKeyMappings", "NoKeyMappingsBinding",
			"{0} has no Key Mappings binding, so a Reset of its category or of all settings leaves the player's keys unchanged.",
			NoKeyMappingsBindingFix},
		{"NorvaSettingsSlider", "BadRange", "{0}: Min Value ({1}) must be lower than Max Value ({2}).", BadRangeFix},
		{"NorvaSettingsSlider", "NegativeStep", "{0}: Step is {1}.", NegativeStepFix},
		{"NorvaSettingsSlider", "StepTooLarge", "{0}: Step ({1}) is larger than the range from {2} to {3}, so the slider cannot move.",
			StepTooLargeFix},
		{"NorvaSettingsSlider", "MaxNotReachable", "{0}: Max Value ({1}) cannot be reached in steps of {2} from {3}.", MaxNotReachableFix},
		{"NorvaSettingsSlider", "DefaultOutside", "{0}: Default Value ({1}) is outside the range from {2} to {3}.", DefaultOutsideFix},
		{"NorvaSettingsSlider", "LogarithmicFromZero", "{0}: Logarithmic Scale needs a Min Value above 0 (it is {1}), so the track stays even.",
			LogarithmicFromZeroFix},
		{"NorvaSettingsSlider", "ZeroMultiplier", "{0}: Display Multiplier is 0, so the slider always shows 0.", ZeroMultiplierFix},
		{"NorvaSettingsSlider", "FormatWithoutValue", "{0}: Display Format has no {1}, so the number is not shown.",
			"Add {0} to Display Format where the number goes."},
		{"NorvaSettingsSlider", "ThresholdOutside",
			"{0} compares '{1}' with {2}, outside the slider's range from {3} to {4}, so the condition never changes.", ThresholdOutsideFix},
		{"NorvaSettingsSlider", "ConditionOffStep", "{0} compares '{1}' with {2}, which the slider cannot have; it is compared as {3}.",
			ConditionOffStepFix},
	};
	// Each translation names its key and shows the arguments the source has, so the German text proves the
	// namespace, the key, the exact English source (a stale source is not translated) and the arguments.
	auto Translation = [](const FString& Key, const FString& Source) {
		FString Result = Key;
		// Looks for {0} to {4}, as ThresholdOutside uses five arguments; a message with a sixth
		// needs a higher bound. The source "{0}: option {1} has no Id." becomes
		// "OptionWithoutId|{0}|{1}", which later reads "OptionWithoutId|Speed|2".
		for (int32 Argument = 0; Argument < 5; ++Argument)
		{
			const FString Placeholder = FString::Printf(TEXT("{%d}"), Argument);
			if (Source.Contains(Placeholder, ESearchCase::CaseSensitive))
			{
				Result += "|" + Placeholder;
			}
		}
		return Result;
	};
	FTextLocalizationManager& Manager = FTextLocalizationManager::Get();
	for (const FEntry& Entry : Entries)
	{
		ASSERT_TRUE(Manager.AddDisplayString("de", Entry.Namespace, Entry.Id, Entry.Message, Translation(Entry.Id, Entry.Message)));
		const FString FixKey = FString(Entry.Id) + "Fix";
		ASSERT_TRUE(Manager.AddDisplayString("de", Entry.Namespace, FixKey, Entry.Fix, Translation(FixKey, Entry.Fix)));
	}

	TArray<FNorvaSettingsCoreSetupProblem> Problems;
	// ValidateDefinition fills a new array for each setting, so its problems are moved over to the
	// common list in the order they were reported.
	auto Collect = [&Problems](const UNorvaSetting* Setting) {
		for (FNorvaSettingsCoreSetupProblem& Problem : ValidateDefinition(Setting))
		{
			Problems.Add(MoveTemp(Problem));
		}
	};
	Collect(MakeSetting<UNorvaSettingAction>());
	{
		UNorvaSettingChoice* Choice = MakeChoice({});
		Choice->bOptionsFromBinding = true;
		Collect(Choice);
	}
	Collect(MakeChoice({}));
	{
		// Gives five problems: option 2 has no Id, option 3 repeats Low and has no name, then the
		// unknown cost and the unknown default.
		UNorvaSettingChoice* Choice = MakeChoice({Option("Low", "Low"), Option("", ""), Option("low", "")});
		Choice->OptionCosts.Add(FName("Ultra"), FNorvaSettingsCost());
		Choice->DefaultOption = FName("Epic");
		Collect(Choice);
	}
	{
		UNorvaSettingKeyMappings* Setting = MakeSetting<UNorvaSettingKeyMappings>();
		Setting->Scope = ENorvaSettingScope::Shared;
		Collect(Setting);
	}
	// These three sliders stop at one problem each: a reversed range, a negative step, and a step
	// of 2.5 on a range of 1.5. The fractions are there to show the German decimal comma.
	Collect(MakeSlider(2.5f, 0.5f, 0.1f, 1.0f));
	Collect(MakeSlider(0.0f, 1.5f, -0.5f, 0.5f));
	Collect(MakeSlider(0.0f, 1.5f, 2.5f, 0.5f));
	{
		// Eight steps of 0.3 from -1.5 give 0.9 and nine give 1.2, so 1 is missed. The default
		// 1500.5 shows both German separators at once, as 1.500,5.
		UNorvaSettingSlider* Slider = MakeSlider(-1.5f, 1.0f, 0.3f, 1500.5f);
		Slider->bLogarithmicScale = true;
		Slider->DisplayMultiplier = 0.0f;
		Slider->DisplayFormat = FText::FromString("x");
		Collect(Slider);
	}
	{
		UNorvaSettingSlider* Slider = MakeSlider(0.0f, 1.0f, 0.05f, 0.5f);
		Slider->DisplayName = FText::FromString("Volume");
		FNorvaSettingCondition Condition;
		Condition.Comparison = ENorvaSettingComparison::Greater;
		Condition.Value = "2.5";
		// Appends straight to the common list. The slider stands in as the owner of the condition
		// too, since this test compares texts and not contexts.
		Slider->ValidateConditions(Condition, Label(), Slider, Problems);
		Condition.Comparison = ENorvaSettingComparison::Equal;
		Condition.Value = "0.33";
		Slider->ValidateConditions(Condition, Label(), Slider, Problems);
	}

	// The problems were made while the culture was English and are turned into strings only now.
	// They can come out in German only if the checks keep localisable texts and number arguments;
	// a string built too early would stay English.
	FInternationalization::Get().SetCurrentCulture("de");
	TArray<FString> German;
	for (const FNorvaSettingsCoreSetupProblem& Problem : Problems)
	{
		German.Add(Problem.Message.ToString() + " / " + Problem.Fix.ToString());
	}
	// Culture and translations are reset before the comparison. The German strings are already
	// plain copies, and a failure below leaves no test translations behind.
	FInternationalization::Get().SetCurrentCulture("en");
	Manager.ClearDisplayStrings("de");

	// German numbers: decimal comma, "." grouping; value texts and Ids stay as written.
	const TArray<FString> Expected = {
		"NoBinding|Speed / NoBindingFix",
		"NoOptionSource|Speed / NoOptionSourceFix",
		"NoOptions|Speed / NoOptionsFix",
		"OptionWithoutId|Speed|2 / OptionWithoutIdFix",
		"DuplicateOption|Speed|3|Low / DuplicateOptionFix",
		"OptionWithoutName|Speed|3|Low / OptionWithoutNameFix",
		"BadOptionCost|Speed|Ultra / BadOptionCostFix",
		"BadDefault|Speed|Epic / BadDefaultFix",
		"NotPerPlayer|Speed / NotPerPlayerFix",
		"NoKeyMappingsBinding|Speed / NoKeyMappingsBindingFix",
		"BadRange|Speed|2,5|0,5 / BadRangeFix",
		"NegativeStep|Speed|-0,5 / NegativeStepFix",
		"StepTooLarge|Speed|2,5|0|1,5 / StepTooLargeFix",
		"MaxNotReachable|Speed|1|0,3|-1,5 / MaxNotReachableFix",
		"DefaultOutside|Speed|1.500,5|-1,5|1 / DefaultOutsideFix",
		"LogarithmicFromZero|Speed|-1,5 / LogarithmicFromZeroFix",
		"ZeroMultiplier|Speed / ZeroMultiplierFix",
		"FormatWithoutValue|Speed|{Value} / FormatWithoutValueFix|{Value}",
		"ThresholdOutside|Speed|Volume|2.5|0|1 / ThresholdOutsideFix",
		"ConditionOffStep|Speed|Volume|0.33|0.35 / ConditionOffStepFix",
	};
	// Compares the complete list, so a missing, additional or reordered problem fails as well as a
	// wrong text.
	EXPECT_EQ(German, Expected);
}
