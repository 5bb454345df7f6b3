#pragma once
// What the settings product's tour conditions share: one rule for comparing
// value texts, reading a player's toggle and current values, and the options
// a goal's setting offers.

#include "CoreMinimal.h"
#include "Definitions/NorvaSetting.h"
#include "GameplayTagContainer.h"
#include "UObject/WeakObjectPtr.h"

class ULocalPlayer;
class UNorvaSettingsSubsystem;
struct FNorvaLabSettingsGoal;
struct FNorvaLabSettingsVariant;

namespace NorvaLabSettings
{
/** Numbers within 0.001 when both texts are numeric; otherwise equal ignoring case. */
bool ValuesEqual(const FString& A, const FString& B);

/** The player's visible setting of the tag holds "true". */
bool IsToggleOn(const TWeakObjectPtr<ULocalPlayer>& Player, const FGameplayTag& SettingTag);

/** The setting's current value text; empty without a view, tag, setting or value. */
FString GetCurrentValue(const UNorvaSettingsSubsystem* Settings, const FGameplayTag& SettingTag);

/** A toggle offers "false" and "true"; any other setting the options its view reports. */
TArray<FNorvaSettingOption> GetOfferedOptions(const UNorvaSettingsSubsystem* Settings, const FNorvaLabSettingsGoal& Goal);

/** The first option whose Id equals the text ignoring case; -1 when none. */
int32 FindOptionIndex(const TArray<FNorvaSettingOption>& Options, const FString& Text);

/**
 * The offered variant farthest from the current value in the option list (the first on a tie),
 * never the current value itself; -1 when none can be chosen.
 */
int32 ChooseVariant(const TArray<FNorvaLabSettingsVariant>& Variants, const TArray<FNorvaSettingOption>& Options, const FString& CurrentValue);
} // namespace NorvaLabSettings
