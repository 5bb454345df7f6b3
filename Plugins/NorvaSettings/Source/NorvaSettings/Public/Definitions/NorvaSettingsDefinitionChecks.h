#pragma once
// Definition checks of the setting kinds: what an author got wrong in one
// setting's own fields, and in a condition another setting places on a
// slider. They are hooks for the validation of a collection asset; no
// run-time path calls them. Each one only appends setup problems to the list
// it is given (nothing is reported to the process-wide hub, nothing changes).
//
// The kinds' ValidateDefinition / ValidateConditions overrides forward here:
// Action, Choice, Key Mappings and Slider check their definitions, Slider
// checks conditions on itself; Key Binding and Toggle have nothing to check.

#include "CoreMinimal.h"
#include "NorvaSettingsCoreSetupProblem.h"

class UNorvaSetting;
class UNorvaSettingAction;
class UNorvaSettingChoice;
class UNorvaSettingKeyMappings;
class UNorvaSettingSlider;
struct FNorvaSettingCondition;

namespace NorvaSettings
{
/**
 * SettingLabel names the checked setting in every message ({0}); every
 * problem's context object is the checked setting.
 */
void ValidateActionDefinition(const UNorvaSettingAction& Setting, const FText& SettingLabel, TArray<FNorvaSettingsCoreSetupProblem>& Problems);
void ValidateChoiceDefinition(const UNorvaSettingChoice& Setting, const FText& SettingLabel, TArray<FNorvaSettingsCoreSetupProblem>& Problems);
void ValidateKeyMappingsDefinition(
	const UNorvaSettingKeyMappings& Setting, const FText& SettingLabel, TArray<FNorvaSettingsCoreSetupProblem>& Problems);
void ValidateSliderDefinition(const UNorvaSettingSlider& Setting, const FText& SettingLabel, TArray<FNorvaSettingsCoreSetupProblem>& Problems);

/**
 * A condition whose target is Slider. OwnerLabel ({0}) names the setting that
 * has the condition, which is every problem's context object.
 */
void ValidateSliderCondition(const UNorvaSettingSlider& Slider, const FNorvaSettingCondition& Condition, const FText& OwnerLabel,
	const UNorvaSetting* OwnerSetting, TArray<FNorvaSettingsCoreSetupProblem>& Problems);
} // namespace NorvaSettings
