// The two setup checks every per-player input binding runs first: the kind
// of setting it works with, and a per-player scope (each local player has
// their own input and controller).

#include "Definitions/NorvaSetting.h"

bool UNorvaSetting::CheckBindingKind(const FText& SettingName, const UClass* RequiredClass, const FText& KindText, const FText& TargetText,
	TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	if (!RequiredClass || IsA(RequiredClass))
	{
		return true;
	}
	NorvaSettingsCore::AddSetupError(Problems,
		FText::Format(NSLOCTEXT("NorvaSettingsInputBindings", "WrongKind", "{0} is a {1}, but the {2} binding works with a {3} setting."),
			SettingName, GetKindName(), TargetText, KindText),
		NSLOCTEXT("NorvaSettingsInputBindings", "WrongKindFix", "Pick the binding that fits the setting's kind, or change the kind."), this);
	return false;
}

bool UNorvaSetting::CheckPerPlayerScope(const FText& SettingName, const FText& TargetText, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	if (Scope == ENorvaSettingScope::PerPlayer)
	{
		return true;
	}
	NorvaSettingsCore::AddSetupError(Problems,
		FText::Format(NSLOCTEXT("NorvaSettingsInputBindings", "NotPerPlayer",
						  "{0} uses the {1} binding, which belongs to one player, but its Scope is Shared."),
			SettingName, TargetText),
		NSLOCTEXT("NorvaSettingsInputBindings", "NotPerPlayerFix", "Set Scope to Per Player: every local player has their own input and controller."),
		this);
	return false;
}
