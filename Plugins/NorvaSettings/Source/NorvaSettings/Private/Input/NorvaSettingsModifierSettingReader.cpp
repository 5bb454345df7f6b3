/*
 * Scans input mapping contexts and records which settings their modifiers and triggers use.
 * Rebuild starts from empty lists and walks each mapping together with its action, gathering the
 * used tags, one stick entry per mapping with a stick modifier, and one hold-mode user per setting
 * tag. The Find methods then search those lists and return pointers into them, so a pointer must
 * not be kept across the next Rebuild.
 */
#include "Input/NorvaSettingsModifierSettingReader.h"

#include "EnhancedActionKeyMapping.h"
#include "Input/NorvaSettingsHoldOrToggle.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "InputTriggers.h"
#include "PlayerMappableKeySettings.h"

namespace
{
/** The first object of class T among the mapping's list, then the action's. */
template <class T, class TList>
T* FindFirst(const TList& MappingList, const TList* ActionList)
{
	// The mapping's own objects come first, so they take precedence over those of the action.
	for (const auto& Object : MappingList)
	{
		if (T* Found = Cast<T>(Object.Get()))
		{
			return Found;
		}
	}
	if (ActionList)
	{
		for (const auto& Object : *ActionList)
		{
			if (T* Found = Cast<T>(Object.Get()))
			{
				return Found;
			}
		}
	}
	return nullptr;
}

template <class TList>
void CollectUsedTags(const TList& List, TArray<FGameplayTag>& InOutTags)
{
	// Objects that do not implement the interface, such as the engine's own modifiers, are
	// skipped.
	for (const auto& Object : List)
	{
		if (const INorvaSettingsInputSettingsUser* User = Cast<INorvaSettingsInputSettingsUser>(Object.Get()))
		{
			User->GetUsedSettingTags(InOutTags);
		}
	}
}

bool IsRightStickKey(const FKey& Key)
{
	return Key == EKeys::Gamepad_Right2D || Key == EKeys::Gamepad_RightX || Key == EKeys::Gamepad_RightY;
}
} // namespace

bool FNorvaSettingsModifierSettingReader::Rebuild(const TArray<const UInputMappingContext*>& Contexts)
{
	// Kept to tell at the end whether the set of tags changed.
	const TSet<FGameplayTag> Before = UsedTags;
	UsedTags.Empty();
	StickEntries.Empty();
	Users.Empty();

	TArray<FGameplayTag> Tags;
	for (const UInputMappingContext* Context : Contexts)
	{
		if (!Context)
		{
			continue;
		}
		for (const FEnhancedActionKeyMapping& Mapping : Context->GetMappings())
		{
			const UInputAction* Action = Mapping.Action.Get();
			CollectUsedTags(Mapping.Modifiers, Tags);
			CollectUsedTags(Mapping.Triggers, Tags);
			if (Action)
			{
				CollectUsedTags(Action->Modifiers, Tags);
				CollectUsedTags(Action->Triggers, Tags);
			}

			const auto* ActionModifiers = Action ? &Action->Modifiers : nullptr;
			// Only the first stick modifier and the first invert modifier are recorded, even if
			// the mapping has more.
			if (const UNorvaSettingsStickModifier* Stick = FindFirst<UNorvaSettingsStickModifier>(Mapping.Modifiers, ActionModifiers))
			{
				FNorvaSettingsStickEntry& Entry = StickEntries.AddDefaulted_GetRef();
				Entry.Job = Stick->Job;
				Entry.DeadZoneTag = Stick->DeadZoneTag;
				Entry.OuterDeadZoneTag = Stick->OuterDeadZoneTag;
				Entry.CurveTag = Stick->CurveTag;
				// Without an invert modifier the entry's invert tags stay at their defaults. The Z
				// tag is not recorded.
				if (const UNorvaSettingsInvertModifier* Invert = FindFirst<UNorvaSettingsInvertModifier>(Mapping.Modifiers, ActionModifiers))
				{
					Entry.InvertXTag = Invert->InvertXTag;
					Entry.InvertYTag = Invert->InvertYTag;
				}
				Entry.bRightStickKey = IsRightStickKey(Mapping.Key);
				Entry.MappingName = Mapping.GetMappingName();
			}
			AddHoldModeUsers(Mapping);
		}
	}
	UsedTags.Append(Tags);
	// Compares the tags alone: a rebuild that changes just the stick entries or hold-mode users
	// returns false.
	return UsedTags != Before;
}

// When several mappings have the same job, the first one in context and mapping order wins.
const FNorvaSettingsStickEntry* FNorvaSettingsModifierSettingReader::FindStickEntry(ENorvaSettingsStickJob Job) const
{
	for (const FNorvaSettingsStickEntry& Entry : StickEntries)
	{
		if (Entry.Job == Job)
		{
			return &Entry;
		}
	}
	return nullptr;
}

// Finds an action only if it was the first to use its setting tag; a later action sharing that tag
// has no entry of its own.
const FNorvaSettingsHoldModeUser* FNorvaSettingsModifierSettingReader::FindUser(const UInputAction* Action) const
{
	// Users can be stored without an action, so a null argument would otherwise match one of them.
	if (!Action)
	{
		return nullptr;
	}
	for (const FNorvaSettingsHoldModeUser& User : Users)
	{
		if (User.Action.Get() == Action)
		{
			return &User;
		}
	}
	return nullptr;
}

const FNorvaSettingsHoldModeUser* FNorvaSettingsModifierSettingReader::FindSettingEntry(const FGameplayTag& SettingTag) const
{
	if (!SettingTag.IsValid())
	{
		return nullptr;
	}
	return Users.FindByPredicate([&](const FNorvaSettingsHoldModeUser& User) { return User.SettingTag == SettingTag; });
}

void FNorvaSettingsModifierSettingReader::AddHoldModeUsers(const FEnhancedActionKeyMapping& Mapping)
{
	UInputAction* Action = Mapping.Action.Get();
	const auto AddFrom = [&](const TArray<TObjectPtr<UInputTrigger>>& Triggers) {
		for (const TObjectPtr<UInputTrigger>& Trigger : Triggers)
		{
			const UNorvaSettingsHoldOrToggleTrigger* HoldOrToggle = Cast<UNorvaSettingsHoldOrToggleTrigger>(Trigger.Get());
			// The first trigger found for a tag supplies the action, hold time and name for that
			// setting; later ones with the same tag are skipped.
			if (!HoldOrToggle || !HoldOrToggle->SettingTag.IsValid() ||
				Users.ContainsByPredicate([HoldOrToggle](const FNorvaSettingsHoldModeUser& User) {
					return User.SettingTag == HoldOrToggle->SettingTag;
				}))
			{
				continue;
			}
			FNorvaSettingsHoldModeUser& User = Users.AddDefaulted_GetRef();
			User.SettingTag = HoldOrToggle->SettingTag;
			User.Action = Action;
			User.HoldTime = HoldOrToggle->HoldTime;
			User.bAllowToggle = HoldOrToggle->bAllowToggle;
			const UPlayerMappableKeySettings* KeySettings = Mapping.GetPlayerMappableKeySettings();
			// The mapping's display name comes first, then the action's description; with neither,
			// the name stays empty.
			User.DisplayName = KeySettings && !KeySettings->DisplayName.IsEmpty() ? KeySettings->DisplayName
				: Action ? Action->ActionDescription : FText();
		}
	};
	// The mapping's triggers go first, so their hold time wins over an action trigger with the
	// same tag.
	AddFrom(Mapping.Triggers);
	if (Action)
	{
		AddFrom(Action->Triggers);
	}
}
