// The scope checks of the engine binding base: pairings of a binding and its
// setting that cannot work (a whole-game value on a per-player setting, a
// per-player binding on a shared setting, the wrong kind, options the binding
// supplies but the setting does not take). An asset-validation hook only;
// nothing at run time calls it, and it changes neither side.

#include "Bindings/NorvaSettingBindingBases.h"
#include "Definitions/NorvaSettingKinds.h"

namespace
{
/** The kind name the required class's default object gives; its class name when it gives none. */
FText GetRequiredKindName(const TSubclassOf<UNorvaSetting>& RequiredClass)
{
	if (const UNorvaSetting* Default = RequiredClass.GetDefaultObject())
	{
		FText KindName = Default->GetKindName();
		if (!KindName.IsEmpty())
		{
			return KindName;
		}
	}
	return FText::FromString(RequiredClass->GetName());
}
} // namespace

void UNorvaSettingEngineBinding::ValidateScope(
	const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	if (Setting == nullptr)
	{
		// A binding outside a setting has no pairing to check.
		return;
	}

	const bool bPerPlayerBinding = IsPerPlayer();
	if (Setting->Scope == ENorvaSettingScope::PerPlayer && !bPerPlayerBinding)
	{
		NorvaSettingsCore::AddSetupWarning(Problems,
			FText::Format(NSLOCTEXT("NorvaSettingsEngineBinding", "PerPlayerEngineValue",
							  "{0} uses the {1} binding, which changes one engine value for the whole game, but its Scope is Per Player, so "
							  "split-screen players would overwrite each other's choice."),
				SettingName, GetTargetName()),
			NSLOCTEXT("NorvaSettingsEngineBinding", "PerPlayerEngineValueFix", "Set Scope to Shared."), Setting);
	}
	else if (Setting->Scope == ENorvaSettingScope::Shared && bPerPlayerBinding)
	{
		NorvaSettingsCore::AddSetupWarning(Problems,
			FText::Format(NSLOCTEXT("NorvaSettingsEngineBinding", "SharedPlayerValue",
							  "{0} uses the {1} binding, which works for one player and their controller, but its Scope is Shared, so it "
							  "cannot tell which player it is for."),
				SettingName, GetTargetName()),
			NSLOCTEXT("NorvaSettingsEngineBinding", "SharedPlayerValueFix", "Set Scope to Per Player."), Setting);
	}

	const TSubclassOf<UNorvaSetting> RequiredClass = GetRequiredSettingClass();
	if (RequiredClass && !Setting->IsA(RequiredClass.Get()))
	{
		NorvaSettingsCore::AddSetupError(Problems,
			FText::Format(NSLOCTEXT("NorvaSettingsEngineBinding", "WrongKind", "{0} is a {1}, but the {2} binding works with a {3} setting."),
				SettingName, Setting->GetKindName(), GetTargetName(), GetRequiredKindName(RequiredClass)),
			NSLOCTEXT("NorvaSettingsEngineBinding", "WrongKindFix",
				"Pick the binding that fits the setting's kind, or change the kind (create the collection from the defaults to see each "
				"built-in pairing)."),
			Setting);
		return;
	}

	const UNorvaSettingChoice* Choice = Cast<UNorvaSettingChoice>(Setting);
	if (ProvidesOptions() && Choice != nullptr && !Choice->bOptionsFromBinding)
	{
		NorvaSettingsCore::AddSetupWarning(Problems,
			FText::Format(NSLOCTEXT("NorvaSettingsEngineBinding", "OptionsNotFromBinding",
							  "{0}: the {1} binding supplies the options itself, but Options From Binding is not ticked, so the listed options "
							  "are used and unsupported ones may be offered."),
				SettingName, GetTargetName()),
			NSLOCTEXT("NorvaSettingsEngineBinding", "OptionsNotFromBindingFix", "Tick Options From Binding."), Setting);
	}
}
