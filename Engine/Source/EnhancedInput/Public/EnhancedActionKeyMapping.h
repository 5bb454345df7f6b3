#pragma once
// One key of one action in a mapping context, with the triggers and
// modifiers of that key and whether (and as what) the player may change it.

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "UObject/Object.h"
#include "EnhancedActionKeyMapping.generated.h"

class UInputAction;
class UInputTrigger;
class UInputModifier;
class UPlayerMappableKeySettings;

UENUM(BlueprintType)
enum class EPlayerMappableKeySettingBehaviors : uint8
{
	/** The action's player-mappable key settings apply. */
	InheritSettingsFromAction,
	/** The mapping's own settings apply. */
	OverrideSettings,
	/** The mapping is never player-mappable. */
	IgnoreSettings,
};

USTRUCT(BlueprintType)
struct FEnhancedActionKeyMapping
{
	GENERATED_BODY()

	FEnhancedActionKeyMapping() = default;
	FEnhancedActionKeyMapping(const UInputAction* InAction, const FKey InKey);

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TObjectPtr<UInputAction> Action;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FKey Key;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
	TArray<TObjectPtr<UInputTrigger>> Triggers;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
	TArray<TObjectPtr<UInputModifier>> Modifiers;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	EPlayerMappableKeySettingBehaviors SettingBehavior = EPlayerMappableKeySettingBehaviors::InheritSettingsFromAction;

	/** Used when SettingBehavior is OverrideSettings. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
	TObjectPtr<UPlayerMappableKeySettings> PlayerMappableKeySettings;

	/** The settings that apply: the mapping's, the action's, or none (IgnoreSettings or none set). */
	UPlayerMappableKeySettings* GetPlayerMappableKeySettings() const;
	/** The settings' mapping name; None when the mapping is not player-mappable. */
	FName GetMappingName() const;
	bool IsPlayerMappable() const { return GetPlayerMappableKeySettings() != nullptr; }

	/** Its key was held as the mapping came in and has not been released since: it gives nothing. */
	bool bShouldBeIgnored = false;

	bool operator==(const FEnhancedActionKeyMapping& Other) const;
};
