#include "InputAction.h"

#include "EnhancedActionKeyMapping.h"
#include "InputMappingContext.h"
#include "InputModifiers.h"
#include "InputTriggers.h"
#include "Misc/StringUtils.h"
#include "PlayerMappableKeySettings.h"

UENUM_REG(EPlayerMappableKeySettingBehaviors, "EnhancedInput", InheritSettingsFromAction, OverrideSettings, IgnoreSettings)

namespace
{
constexpr EPropertyFlags AssetFlags = CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly;
}

IMPLEMENT_CLASS(UPlayerMappableKeySettings, CLASS_DefaultToInstanced)
{
	UPROPERTY_REG(Name, AssetFlags);
	UPROPERTY_REG(DisplayName, AssetFlags);
	UPROPERTY_REG(DisplayCategory, AssetFlags);
}

IMPLEMENT_CLASS(UInputAction)
{
	UPROPERTY_REG(ActionDescription, AssetFlags);
	UPROPERTY_REG(ValueType, AssetFlags);
	UPROPERTY_REG(Triggers, AssetFlags | CPF_InstancedReference);
	UPROPERTY_REG(Modifiers, AssetFlags | CPF_InstancedReference);
	UPROPERTY_REG(bReserveAllMappings, AssetFlags);
	UPROPERTY_REG(PlayerMappableKeySettings, AssetFlags | CPF_InstancedReference);
}

IMPLEMENT_STRUCT(FEnhancedActionKeyMapping)
{
	UPROPERTY_REG(Action, AssetFlags);
	UPROPERTY_REG(Key, AssetFlags);
	UPROPERTY_REG(Triggers, AssetFlags | CPF_InstancedReference);
	UPROPERTY_REG(Modifiers, AssetFlags | CPF_InstancedReference);
	UPROPERTY_REG(SettingBehavior, AssetFlags);
	UPROPERTY_REG(PlayerMappableKeySettings, AssetFlags | CPF_InstancedReference);
}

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
	return Action == Other.Action && Key == Other.Key && Triggers == Other.Triggers && Modifiers == Other.Modifiers &&
		SettingBehavior == Other.SettingBehavior && PlayerMappableKeySettings == Other.PlayerMappableKeySettings;
}

IMPLEMENT_STRUCT(FInputMappingContextMappingData)
{
	UPROPERTY_REG(Mappings, AssetFlags);
}

IMPLEMENT_CLASS(UInputMappingContext)
{
	UPROPERTY_REG(ContextDescription, AssetFlags);
	UPROPERTY_REG(DefaultKeyMappings, AssetFlags);
	UPROPERTY_REG(MappingProfileOverrides, AssetFlags);
}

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

FEnhancedActionKeyMapping& UInputMappingContext::MapKey(const UInputAction* Action, FKey ToKey)
{
	return DefaultKeyMappings.Mappings.emplace_back(Action, ToKey);
}

void UInputMappingContext::UnmapKey(const UInputAction* Action, FKey Key)
{
	std::erase_if(DefaultKeyMappings.Mappings,
		[&](const FEnhancedActionKeyMapping& M) { return M.Action.Get() == Action && M.Key == Key; });
}
