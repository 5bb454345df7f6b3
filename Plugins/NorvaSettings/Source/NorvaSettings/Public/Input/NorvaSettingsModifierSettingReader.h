#pragma once
// What a player's mapping contexts read of the settings: the tags any
// modifier or trigger reads (the input bindings offer only those settings),
// the stick modifiers with the settings of each stick, and the actions that
// have a hold-or-toggle trigger. The per-player settings owner rebuilds it as
// mapping contexts come and go. Game thread only.

#include "CoreMinimal.h"
#include "GameplayTagContainer.h"
#include "Input/NorvaSettingsInputModifiers.h"
#include "Internationalization/Text.h"

struct FEnhancedActionKeyMapping;
class UInputAction;
class UInputMappingContext;

/** One key mapping that has a stick modifier. */
struct FNorvaSettingsStickEntry
{
	ENorvaSettingsStickJob Job = ENorvaSettingsStickJob::Movement;
	FGameplayTag DeadZoneTag;
	FGameplayTag OuterDeadZoneTag;
	FGameplayTag CurveTag;
	/** From an invert modifier on the same mapping; none without one. */
	FGameplayTag InvertXTag;
	FGameplayTag InvertYTag;
	/** The mapping's key is the right stick (2-D, X or Y). */
	bool bRightStickKey = false;
	/** The mapping's player-mappable name; None when it is not player-mappable. */
	FName MappingName;
};

/** An action with a hold-or-toggle trigger, one per hold-mode setting. */
struct FNorvaSettingsHoldModeUser
{
	FGameplayTag SettingTag;
	TWeakObjectPtr<UInputAction> Action;
	FText DisplayName;
	float HoldTime = 0.0f;
	bool bAllowToggle = false;
};

class FNorvaSettingsModifierSettingReader
{
public:
	/** Reads the contexts in order; true when the set of used tags changed. Null contexts are skipped. */
	bool Rebuild(const TArray<const UInputMappingContext*>& Contexts);

	/** The first stick entry of that job in mapping-context order; null when none. */
	const FNorvaSettingsStickEntry* FindStickEntry(ENorvaSettingsStickJob Job) const;
	/** The hold-or-toggle entry of an action; null when the action has none. */
	const FNorvaSettingsHoldModeUser* FindUser(const UInputAction* Action) const;
	/** The hold-or-toggle entry of a hold-mode setting; null when no trigger reads the tag. */
	const FNorvaSettingsHoldModeUser* FindSettingEntry(const FGameplayTag& SettingTag) const;
	/** Some modifier or trigger of the player's mappings reads the setting. */
	bool IsTagUsed(const FGameplayTag& Tag) const { return UsedTags.Contains(Tag); }

	TSet<FGameplayTag> UsedTags;
	TArray<FNorvaSettingsStickEntry> StickEntries;
	TArray<FNorvaSettingsHoldModeUser> Users;

private:
	void AddHoldModeUsers(const FEnhancedActionKeyMapping& Mapping);
};
