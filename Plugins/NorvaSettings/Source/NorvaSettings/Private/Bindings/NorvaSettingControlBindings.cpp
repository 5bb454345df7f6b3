/*
 * Settings about keys, controller prompts, control presets and key swaps are connected to a
 * player's input here. Each call looks up the player's input object from the context and, from
 * that, the controls that hold the key rows and profiles; every step may yield null, and the
 * binding then does nothing or reports no value. Changes to keys, presets and swaps wait until the
 * controls are ready. The setup checks run first on the setting's kind and its per-player scope,
 * and then on what is particular to each binding.
 */
#include "Bindings/NorvaSettingControlBindings.h"

#include "Controls/NorvaSettingsControls.h"
#include "Controls/NorvaSettingsPlayerInput.h"
#include "EnhancedInputDeveloperSettings.h"
#include "Misc/StringUtils.h"
#include "Definitions/NorvaSettingKinds.h"
#include "NorvaSettingsCoreKeyNames.h"
#include "Definitions/NorvaSettingsValueText.h"

namespace
{

// Two macros because this code uses two text namespaces. The same key, such as ChoiceKind, can
// therefore appear once in each without a clash.
#define INPUT_TEXT(Key, Text) NSLOCTEXT("NorvaSettingsInputBindings", Key, Text)
#define LAYOUT_TEXT(Key, Text) NSLOCTEXT("NorvaSettingsLayoutBindings", Key, Text)

INorvaSettingsPlayerInput* FindPlayerInput(const FNorvaSettingContext& Context)
{
	return NorvaSettings::FindPlayerInput(Context.LocalPlayer.Get());
}

// The controls may be returned before they are ready. Code that changes something uses
// FindReadyControls instead.
FNorvaSettingsControls* FindControls(const FNorvaSettingContext& Context)
{
	INorvaSettingsPlayerInput* PlayerInput = FindPlayerInput(Context);
	return PlayerInput ? PlayerInput->GetPlayerControls() : nullptr;
}

// Null covers three cases alike: no player input, no controls, and controls that are still
// starting.
FNorvaSettingsControls* FindReadyControls(const FNorvaSettingContext& Context)
{
	FNorvaSettingsControls* Controls = FindControls(Context);
	return Controls && Controls->IsReady() ? Controls : nullptr;
}

UEnhancedInputUserSettings* FindUserSettings(const FNorvaSettingContext& Context)
{
	FNorvaSettingsControls* Controls = FindControls(Context);
	return Controls ? Controls->GetUserSettings() : nullptr;
}

/** The slot of the mapping's column when the controls have the row and the column has a key in some context. */
bool FindAvailableSlot(const FNorvaSettingsControls* Controls, FName MappingName, ENorvaSettingsKeyColumn Column, FNorvaSettingsKeySlot& OutSlot)
{
	FNorvaSettingsControlRow Row;
	// OutSlot is written only on success. Null controls are accepted, so callers can pass the
	// result of a lookup straight in.
	if (!Controls || !Controls->FindControlRow(MappingName, Row) || !Row.GetSlot(Column).bAvailable)
	{
		return false;
	}
	OutSlot = Row.GetSlot(Column);
	return true;
}

// Read from the project's Enhanced Input settings, so the answer is the same for every player.
bool AreUserSettingsEnabled() { return GetDefault<UEnhancedInputDeveloperSettings>()->bEnableUserSettings; }

/** The kind check, then the per-player check. */
void CheckKindAndScope(const UNorvaSetting* Setting, const FText& SettingName, const UClass* RequiredClass, const FText& KindText,
	const FText& TargetText, TArray<FNorvaSettingsCoreSetupProblem>& Problems)
{
	// The result of the kind check is not used on purpose: the scope is checked as well, and a
	// setting with both mistakes shows both. Setting must not be null here, which the callers test
	// first.
	Setting->CheckBindingKind(SettingName, RequiredClass, KindText, TargetText, Problems);
	Setting->CheckPerPlayerScope(SettingName, TargetText, Problems);
}

// The pointer leads into the given array, so it is valid only as long as that array lives and is
// not changed.
const FNorvaSettingsControlPreset* FindPreset(const TArray<FNorvaSettingsControlPreset>& Presets, const FString& ProfileId)
{
	for (const FNorvaSettingsControlPreset& Preset : Presets)
	{
		// Letter case is ignored, so a value saved with other capitals still finds its preset.
		if (Preset.ProfileId.Equals(ProfileId, ESearchCase::IgnoreCase))
		{
			return &Preset;
		}
	}
	return nullptr;
}
} // namespace

// Key mappings ---------------------------------------------------------------

void UNorvaSettingKeyMappingsBinding::ResetValues(const FNorvaSettingContext& Context)
{
	// Resets all of the player's controls, not just one row. While the controls are not ready the
	// request is dropped and not kept for later.
	if (FNorvaSettingsControls* Controls = FindReadyControls(Context))
	{
		Controls->ResetAllControls();
	}
}

bool UNorvaSettingKeyMappingsBinding::IsSupported(const FNorvaSettingContext& Context)
{
	// The key list is offered as soon as there is a player and user settings are enabled; it does
	// not wait for the controls to be ready.
	return Context.LocalPlayer && AreUserSettingsEnabled();
}

void UNorvaSettingKeyMappingsBinding::ValidateSetup(
	const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	if (Setting)
	{
		CheckKindAndScope(Setting, SettingName, UNorvaSettingKeyMappings::StaticClass(), INPUT_TEXT("KeyMappingsKind", "Key Mappings"),
			INPUT_TEXT("KeyMappingsTarget", "Key Mappings"), Problems);
	}
}

// One Enhanced Input key -----------------------------------------------------------

void UNorvaSettingEnhancedInputKeyBinding::ValidateSetup(
	const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	if (!Setting)
	{
		return;
	}
	CheckKindAndScope(Setting, SettingName, UNorvaSettingKeyBinding::StaticClass(), INPUT_TEXT("KeyKind", "Key Binding"),
		INPUT_TEXT("KeyTarget", "Enhanced Input Key"), Problems);
	// Without a name no row can be found, so the key could be neither read nor changed.
	if (MappingName.IsNone())
	{
		NorvaSettingsCore::AddSetupError(Problems,
			FText::Format(INPUT_TEXT("NoMappingName", "{0} uses an Enhanced Input Key binding without a mapping name."), SettingName),
			INPUT_TEXT("NoMappingNameFix", "Fill in Mapping Name with the Name of the action's Player Mappable Key Settings."), Setting);
	}
	// Only the pair of confirmation and On Apply is reported here, so either one alone passes this
	// check.
	if (Setting->bNeedsConfirmation && Setting->ApplyMode == ENorvaSettingApplyMode::OnApply)
	{
		NorvaSettingsCore::AddSetupError(Problems,
			FText::Format(INPUT_TEXT("KeyNeedsConfirmation",
							  "{0} needs confirmation, but its Enhanced Input Key binding saves the key the moment it changes, so after a "
							  "crash during the countdown the previous key could not be put back."),
				SettingName),
			INPUT_TEXT("KeyNeedsConfirmationFix", "Untick Needs Confirmation. A wrong key can always be changed again in the key list."), Setting);
	}
	const UNorvaSettingKeyBinding* KeySetting = Cast<UNorvaSettingKeyBinding>(Setting);
	// The cast gives null for a setting of the wrong kind, which was already reported above. Its
	// platform defaults are still checked.
	if ((KeySetting && KeySetting->DefaultKey.IsValid()) || !Setting->PlatformDefaults.IsEmpty())
	{
		NorvaSettingsCore::AddSetupWarning(Problems,
			FText::Format(INPUT_TEXT("OwnDefault",
							  "{0} has a Default Key or Platform Defaults, but its Enhanced Input Key binding takes the default from the "
							  "mapping context, so they are not used."),
				SettingName),
			INPUT_TEXT("OwnDefaultFix", "Clear Default Key and Platform Defaults, and change the default in the mapping context."), Setting);
	}
}

bool UNorvaSettingEnhancedInputKeyBinding::ReadValue(const FNorvaSettingContext& Context, FString& OutValue)
{
	FNorvaSettingsKeySlot Slot;
	// Reading asks only for an available slot and does not test IsReady, unlike ApplyValue below.
	// A slot without a key in any context has no value to report.
	if (!FindAvailableSlot(FindControls(Context), MappingName, Column, Slot))
	{
		return false;
	}
	OutValue = NorvaSettings::KeyToText(Slot.CurrentKey);
	return true;
}

void UNorvaSettingEnhancedInputKeyBinding::ApplyValue(const FNorvaSettingContext& Context, const FString& Value)
{
	FNorvaSettingsControls* Controls = FindReadyControls(Context);
	FKey Key;
	// Text that does not parse as a key is ignored, so the present binding stays.
	if (Controls && NorvaSettings::ParseKeyText(Value, Key))
	{
		// A refused key leaves Enhanced Input as it was; ReadValue then reports the key still bound.
		Controls->RebindKey(MappingName, Column, Key, false);
	}
}

bool UNorvaSettingEnhancedInputKeyBinding::GetDefaultValue(const FNorvaSettingContext& Context, FString& OutValue)
{
	FNorvaSettingsKeySlot Slot;
	// The player's own slot is asked first. When it is missing or has no valid default, the lookup
	// goes on to the project's mapping, which works without a player and before the controls
	// exist.
	if (FindAvailableSlot(FindControls(Context), MappingName, Column, Slot) && Slot.DefaultKey.IsValid())
	{
		OutValue = NorvaSettings::KeyToText(Slot.DefaultKey);
		return true;
	}
	// The design default is the project's, the same for every player.
	FKey Key;
	if (!MappingName.IsNone() && NorvaSettings::FindMappingDefaultKey(MappingName, Column, Key))
	{
		OutValue = NorvaSettings::KeyToText(Key);
		return true;
	}
	// No default is known from either place, and OutValue has not been touched.
	return false;
}

bool UNorvaSettingEnhancedInputKeyBinding::IsSupported(const FNorvaSettingContext& Context)
{
	if (!Context.LocalPlayer || !AreUserSettingsEnabled())
	{
		return false;
	}
	FNorvaSettingsControls* Controls = FindReadyControls(Context);
	if (!Controls)
	{
		// Input is still starting: hiding the setting now would make it flicker into view later.
		return true;
	}
	// Once the controls are ready the answer is final: a mapping without an available slot, or one
	// that is read-only, is not offered.
	FNorvaSettingsKeySlot Slot;
	return FindAvailableSlot(Controls, MappingName, Column, Slot) && !Slot.bReadOnly;
}

// Controller prompts ---------------------------------------------------------------

void UNorvaSettingControllerPromptsBinding::ValidateSetup(
	const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	if (!Setting)
	{
		return;
	}
	CheckKindAndScope(Setting, SettingName, UNorvaSettingChoice::StaticClass(), INPUT_TEXT("ChoiceKind", "Choice"),
		INPUT_TEXT("PromptsTarget", "Controller Prompts"), Problems);
	// Only a warning, because the setting still works with the options listed by hand.
	if (!Setting->UsesBindingOptions())
	{
		NorvaSettingsCore::AddSetupWarning(Problems,
			FText::Format(INPUT_TEXT("OptionsNotFromBinding",
							  "{0}: the Controller Prompts binding supplies the options itself, but Options From Binding is not ticked, so "
							  "the listed options are used."),
				SettingName),
			INPUT_TEXT("OptionsNotFromBindingFix", "Tick Options From Binding."), Setting);
	}
}

void UNorvaSettingControllerPromptsBinding::ApplyValue(const FNorvaSettingContext& Context, const FString& Value)
{
	// Goes to the player input itself and not to the controls, so this does not depend on the key
	// rows being ready.
	if (INorvaSettingsPlayerInput* PlayerInput = FindPlayerInput(Context))
	{
		PlayerInput->ApplyControllerPrompts(Value);
	}
}

bool UNorvaSettingControllerPromptsBinding::GetOptions(const FNorvaSettingContext& /*Context*/, TArray<FNorvaSettingOption>& OutOptions)
{
	// The first part of each entry is the option's fixed name and the second the localized text
	// the player sees. The context plays no part, so every player gets the same five.
	const FNorvaSettingOption Options[] = {
		{"Auto", INPUT_TEXT("PromptsAuto", "Auto")},
		{"Xbox", INPUT_TEXT("PromptsXbox", "Xbox")},
		{"PlayStation", INPUT_TEXT("PromptsPlayStation", "PlayStation")},
		{"Nintendo", INPUT_TEXT("PromptsNintendo", "Nintendo")},
		{"Generic", INPUT_TEXT("PromptsGeneric", "Generic")},
	};
	// Emptied first, so options already in the array do not mix with these.
	OutOptions.Reset();
	OutOptions.Append(Options, UE_ARRAY_COUNT(Options));
	return true;
}

// Control preset ---------------------------------------------------------------------

void UNorvaSettingControlPresetBinding::ValidateSetup(
	const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	if (!Setting)
	{
		return;
	}
	CheckKindAndScope(Setting, SettingName, UNorvaSettingChoice::StaticClass(), LAYOUT_TEXT("ChoiceKind", "Choice"),
		LAYOUT_TEXT("PresetTarget", "Control Preset"), Problems);
	// The kind is tested again so that a setting that is no Choice gets only the kind error and
	// not a warning about options as well.
	if (Setting->IsA(UNorvaSettingChoice::StaticClass()) && !Setting->UsesBindingOptions())
	{
		NorvaSettingsCore::AddSetupWarning(Problems,
			FText::Format(LAYOUT_TEXT("PresetsNotFromBinding",
							  "{0}: the Control Preset binding offers the presets that exist, but Options From Binding is not ticked, so "
							  "the listed options are used."),
				SettingName),
			LAYOUT_TEXT("PresetsNotFromBindingFix", "Tick Options From Binding."), Setting);
	}
}

bool UNorvaSettingControlPresetBinding::ReadValue(const FNorvaSettingContext& Context, FString& OutValue)
{
	FNorvaSettingsControls* Controls = FindReadyControls(Context);
	if (!Controls)
	{
		// While the controls are starting there is no active profile to trust, so no value is
		// reported instead of a passing one.
		return false;
	}
	OutValue = Controls->GetActiveProfileId();
	return true;
}

void UNorvaSettingControlPresetBinding::ApplyValue(const FNorvaSettingContext& Context, const FString& Value)
{
	if (FNorvaSettingsControls* Controls = FindReadyControls(Context))
	{
		// An id that is no profile of the player: the controls refuse it and the active profile stays.
		Controls->SetActiveProfile(Value);
	}
}

bool UNorvaSettingControlPresetBinding::GetDefaultValue(const FNorvaSettingContext& Context, FString& OutValue)
{
	// Always succeeds, even before the player's user settings exist; the lookup is then given null
	// in their place.
	OutValue = NorvaSettings::GetDefaultControlPresetId(FindUserSettings(Context));
	return true;
}

bool UNorvaSettingControlPresetBinding::IsSupported(const FNorvaSettingContext& Context)
{
	// With a single preset there is nothing to choose, so the setting appears from two presets on.
	return NorvaSettings::GetOfferedControlPresets(FindUserSettings(Context)).Num() >= 2;
}

bool UNorvaSettingControlPresetBinding::GetOptions(const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& OutOptions)
{
	const UEnhancedInputUserSettings* UserSettings = FindUserSettings(Context);
	for (const FNorvaSettingsControlPreset& Preset : NorvaSettings::GetOfferedControlPresets(UserSettings))
	{
		OutOptions.Add({FName(Preset.ProfileId), Preset.DisplayName});
	}
	// The result depends on the user settings and not on how many options were added, so a caller
	// should go by it and not by the array's length.
	return UserSettings != nullptr;
}

void UNorvaSettingControlPresetBinding::GetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts)
{
	FNorvaSettingsControls* Controls = FindReadyControls(Context);
	if (!Controls)
	{
		return;
	}
	const UEnhancedInputUserSettings* UserSettings = Controls->GetUserSettings();
	// Kept in a local array because Preset and Standard below point into it until the end of the
	// function.
	const TArray<FNorvaSettingsControlPreset> Offered = NorvaSettings::GetOfferedControlPresets(UserSettings);
	const FNorvaSettingsControlPreset* Preset = FindPreset(Offered, Value);
	if (!Preset)
	{
		// A value that is no longer among the offered presets gets no facts at all.
		return;
	}
	const FNorvaSettingsControlPreset* Standard = FindPreset(Offered, NorvaSettings::GetDefaultControlPresetId(UserSettings));
	if (!Preset->Description.IsEmpty())
	{
		InOutFacts.Add({ENorvaSettingFactStyle::Plain, Preset->Description});
	}
	// Comparing pointers is enough: both come from the same search over the same array, so equal
	// ids lead to the same entry. The standard preset is not compared with itself.
	if (Standard && Standard != Preset)
	{
		const TArray<FText> Names = Controls->GetProfileDifferences(Preset->ProfileId, Standard->ProfileId);
		// At most three names are spelled out. Five differences read as the first three and "2
		// more", while exactly three go to the other branch and are listed in full.
		constexpr int32 Listed = 3;
		if (Names.Num() > Listed)
		{
			FString First = Names[0].ToString();
			for (int32 Index = 1; Index < Listed; ++Index)
			{
				First += LAYOUT_TEXT("ListSeparator", ", ").ToString() + Names[Index].ToString();
			}
			InOutFacts.Add({ENorvaSettingFactStyle::Plain,
				FText::Format(LAYOUT_TEXT("DiffersMore", "Differs from {0}: {1} and {2} more."), Standard->DisplayName,
					FText::FromString(First), Names.Num() - Listed)});
		}
		else if (!Names.IsEmpty())
		{
			InOutFacts.Add({ENorvaSettingFactStyle::Plain,
				FText::Format(LAYOUT_TEXT("Differs", "Differs from {0}: {1}."), Standard->DisplayName, NorvaSettings::FormatNameList(Names))});
		}
	}
	// The count of changed keys is taken from the controls without naming a profile, so it is
	// shown only when the preset looked at is the active one.
	if (Preset->ProfileId.Equals(Controls->GetActiveProfileId(), ESearchCase::IgnoreCase))
	{
		const int32 Changed = Controls->CountCustomizedKeys();
		if (Changed > 0)
		{
			InOutFacts.Add({ENorvaSettingFactStyle::Plain,
				FText::Format(LAYOUT_TEXT("ChangedKeys", "{0} {0}|plural(one=key,other=keys) changed in this preset."), Changed)});
		}
	}
}

// Key swap -------------------------------------------------------------------------

void UNorvaSettingKeySwapBinding::ValidateSetup(
	const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	if (Setting)
	{
		CheckKindAndScope(Setting, SettingName, UNorvaSettingToggle::StaticClass(), LAYOUT_TEXT("ToggleKind", "Toggle"),
			LAYOUT_TEXT("SwapTarget", "Key Swap"), Problems);
	}
}

void UNorvaSettingKeySwapBinding::ApplyValue(const FNorvaSettingContext& Context, const FString& Value)
{
	FNorvaSettingsControls* Controls = FindReadyControls(Context);
	bool bOn = false;
	// Text that is neither on nor off leaves the swap as it is, instead of counting as off.
	if (Controls && NorvaSettings::ParseBoolText(Value, bOn))
	{
		Controls->SetKeySwap(Swap, bOn);
	}
}

bool UNorvaSettingKeySwapBinding::IsSupported(const FNorvaSettingContext& Context)
{
	FNorvaSettingsControls* Controls = FindReadyControls(Context);
	// Hidden until the controls are ready, and also when they say this swap cannot be done.
	return Controls && Controls->CanSwapKeys(Swap);
}

void UNorvaSettingKeySwapBinding::GetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts)
{
	bool bOn = false;
	// The facts describe what the swap does, so they appear only for the value that turns it on.
	// Value may be a choice that is not applied yet.
	if (!Context.LocalPlayer || !NorvaSettings::ParseBoolText(Value, bOn) || !bOn)
	{
		return;
	}
	INorvaSettingsPlayerInput* PlayerInput = FindPlayerInput(Context);
	// Button names follow the player's controller family; without player input the generic names
	// are used, so the text can still be built.
	const ENorvaSettingsCoreGamepadFamily Family = PlayerInput ? PlayerInput->GetGamepadFamily() : ENorvaSettingsCoreGamepadFamily::Generic;
	auto KeyName = [Family](const FKey& Key) { return NorvaSettingsCore::GetKeyDisplayName(Key, Family); };
	if (Swap == ENorvaSettingsKeySwap::ShoulderButtons)
	{
		InOutFacts.Add({ENorvaSettingFactStyle::Plain,
			FText::Format(LAYOUT_TEXT("ShouldersFact", "{0} and {1} swap, and {2} and {3}."), KeyName(EKeys::Gamepad_LeftShoulder),
				KeyName(EKeys::Gamepad_RightShoulder), KeyName(EKeys::Gamepad_LeftTrigger), KeyName(EKeys::Gamepad_RightTrigger))});
	}
	else
	{
		InOutFacts.Add({ENorvaSettingFactStyle::Plain,
			LAYOUT_TEXT("SticksFact", "Camera Stick settings apply to the left stick and Movement Stick settings to the right.")});
	}
	// Looked up only now, because the facts above need no ready controls. Just the conflicts are
	// left out while input is starting.
	FNorvaSettingsControls* Controls = FindReadyControls(Context);
	if (!Controls)
	{
		return;
	}
	// One warning for each key that the swap leaves with more than one user, naming the controls
	// that share it.
	for (const FNorvaSettingsSwapConflict& Conflict : Controls->GetSwapConflicts(Swap))
	{
		InOutFacts.Add({ENorvaSettingFactStyle::Warning,
			FText::Format(LAYOUT_TEXT("SwapShared", "{0} is now used by {1}. Change one in the key list."), KeyName(Conflict.Key),
				NorvaSettings::FormatNameList(Conflict.Names))});
	}
}

// Match keyboard -------------------------------------------------------------------

void UNorvaSettingMatchKeyboardBinding::ValidateSetup(
	const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	if (Setting)
	{
		CheckKindAndScope(Setting, SettingName, UNorvaSettingAction::StaticClass(), LAYOUT_TEXT("ActionKind", "Action"),
			LAYOUT_TEXT("MatchTarget", "Match Keys to Keyboard"), Problems);
	}
}

// An action has no value to apply, so the text is ignored and the call itself is the request.
void UNorvaSettingMatchKeyboardBinding::ApplyValue(const FNorvaSettingContext& Context, const FString& /*Value*/)
{
	if (FNorvaSettingsControls* Controls = FindReadyControls(Context))
	{
		Controls->MatchKeyboardLayout();
	}
}

bool UNorvaSettingMatchKeyboardBinding::IsSupported(const FNorvaSettingContext& Context)
{
	FNorvaSettingsControls* Controls = FindControls(Context);
	// Readiness is not tested here but only in ApplyValue, so the action can be on offer slightly
	// before pressing it has an effect.
	return Controls && Controls->CanMatchKeyboardLayout();
}

FText UNorvaSettingMatchKeyboardBinding::GetActionStatusText(const FNorvaSettingContext& /*Context*/)
{
	// A fixed text that is not checked against the actual keys, so it makes sense only after the
	// action has run.
	return LAYOUT_TEXT("Matched", "Keys match this keyboard.");
}

#undef INPUT_TEXT
#undef LAYOUT_TEXT
