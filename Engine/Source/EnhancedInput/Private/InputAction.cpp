/*
 * Resolves which player-mappable settings apply to an action and key pair, compares such pairs,
 * and edits or looks up a context's lists of them. A pair's mapping name comes from the settings
 * that SettingBehavior selects, so a pair without settings has no name. MapKey and UnmapKey change
 * just the default list, while a lookup by profile may return an override list instead.
 */
#include "InputAction.h"

#include "EnhancedActionKeyMapping.h"
#include "InputMappingContext.h"
#include "InputModifiers.h"
#include "InputTriggers.h"
#include "Misc/StringUtils.h"
#include "PlayerMappableKeySettings.h"

FEnhancedActionKeyMapping::FEnhancedActionKeyMapping(const UInputAction* InAction, const FKey InKey)
	: Action(const_cast<UInputAction*>(InAction)), Key(InKey)
{
}

UPlayerMappableKeySettings* FEnhancedActionKeyMapping::GetPlayerMappableKeySettings() const
{
	switch (SettingBehavior)
	{
	case EPlayerMappableKeySettingBehaviors::OverrideSettings:
		return PlayerMappableKeySettings.Get();
	case EPlayerMappableKeySettingBehaviors::InheritSettingsFromAction:
		return Action ? Action->PlayerMappableKeySettings.Get() : nullptr;
	default:
		return nullptr;
	}
}

FName FEnhancedActionKeyMapping::GetMappingName() const
{
	const UPlayerMappableKeySettings* Settings = GetPlayerMappableKeySettings();
	return Settings ? Settings->GetMappingName() : NAME_None;
}

bool FEnhancedActionKeyMapping::operator==(const FEnhancedActionKeyMapping& Other) const
{
	// Triggers, modifiers and settings are compared as pointers, so two separate instances with
	// the same contents count as different. The run-time flag bShouldBeIgnored takes no part.
	return Action == Other.Action && Key == Other.Key && Triggers == Other.Triggers && Modifiers == Other.Modifiers &&
		SettingBehavior == Other.SettingBehavior && PlayerMappableKeySettings == Other.PlayerMappableKeySettings;
}

// An override list replaces the defaults whole; the two are not merged. Ids match without regard
// to case, and an unknown id gets the defaults.
const TArray<FEnhancedActionKeyMapping>& UInputMappingContext::GetMappingsForProfile(const FString& ProfileId) const
{
	for (const auto& [Id, Data] : MappingProfileOverrides)
	{
		if (StringUtils::EqualsIgnoreCase(Id, ProfileId))
		{
			return Data.Mappings;
		}
	}
	return DefaultKeyMappings.Mappings;
}

// The reference points into the list, so a later MapKey or UnmapKey may invalidate it. Mapping the
// same pair twice adds two entries, and UnmapKey removes both.
FEnhancedActionKeyMapping& UInputMappingContext::MapKey(const UInputAction* Action, FKey ToKey)
{
	return DefaultKeyMappings.Mappings.emplace_back(Action, ToKey);
}

void UInputMappingContext::UnmapKey(const UInputAction* Action, FKey Key)
{
	std::erase_if(DefaultKeyMappings.Mappings,
		[&](const FEnhancedActionKeyMapping& M) { return M.Action.Get() == Action && M.Key == Key; });
}
