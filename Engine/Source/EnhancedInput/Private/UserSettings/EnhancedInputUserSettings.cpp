/*
 * Keeps a local player's key choices in profiles, fills those profiles from registered mapping
 * contexts, and writes the choices to a save slot. LoadOrCreateSettings loads or makes the object
 * and runs Initialize, which makes the profiles; registering a context then adds its rows to each
 * profile and applies matching saved keys to new mappings. Edits go through FindRowForArgs and
 * FindSlot to a single mapping, report failures as gameplay tags and broadcast a change.
 * SaveSettings rebuilds the saved lists from the live profiles, keeping loaded keys whose rows
 * have not appeared yet.
 */
#include "UserSettings/EnhancedInputUserSettings.h"

#include "Engine/LocalPlayer.h"
#include "EnhancedInputDeveloperSettings.h"
#include "EnhancedInputSubsystems.h"
#include "EnhancedPlayerInput.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/StringUtils.h"
#include "NativeGameplayTags.h"
#include "PlayerMappableKeySettings.h"

UE_DEFINE_GAMEPLAY_TAG_STATIC(TAG_NoKeyProfile, "InputUserSettings.FailureReasons.NoKeyProfile")
UE_DEFINE_GAMEPLAY_TAG_STATIC(TAG_InvalidMappingName, "InputUserSettings.FailureReasons.InvalidMappingName")
UE_DEFINE_GAMEPLAY_TAG_STATIC(TAG_NoMatchingMappings, "InputUserSettings.FailureReasons.NoMatchingMappings")

FPlayerKeyMapping::FPlayerKeyMapping(FName InMappingName, const FText& InDisplayName, const FText& InDisplayCategory,
	EPlayerMappableKeySlot InSlot, const FKey& InDefaultKey, const UInputAction* InAction, FName InHardwareDeviceId)
	: MappingName(InMappingName), DisplayName(InDisplayName), DisplayCategory(InDisplayCategory), Slot(InSlot),
	  HardwareDeviceId(InHardwareDeviceId), DefaultKey(InDefaultKey), AssociatedInputAction(const_cast<UInputAction*>(InAction))
{
}

// With default W, choosing W stores an empty key and choosing E stores E. The mapping becomes
// dirty just when the stored key really changes, so repeating a choice has no effect.
void FPlayerKeyMapping::SetCurrentKey(const FKey& NewKey)
{
	// The default key is kept as "no choice", so a later default change still reaches it.
	const FKey Stored = NewKey == DefaultKey ? FKey() : NewKey;
	if (Stored != CurrentKey)
	{
		CurrentKey = Stored;
		bIsDirty = true;
	}
}

// Passing the default makes SetCurrentKey store the empty key, which drops the player's choice.
void FPlayerKeyMapping::ResetToDefault() { SetCurrentKey(DefaultKey); }

// Swaps the design default while keeping the player's choice. If the default was W, the player
// chose E and the new default is E, the second SetCurrentKey call stores an empty key, and the
// mapping follows the default from then on.
void FPlayerKeyMapping::UpdateDefaultKey(const FKey& NewDefault)
{
	const FKey Current = GetCurrentKey();
	DefaultKey = NewDefault;
	if (CurrentKey.IsValid())
	{
		SetCurrentKey(Current);
	}
}

const FKeyMappingRow* UEnhancedPlayerMappableKeyProfile::FindKeyMappingRow(FName MappingName) const
{
	return PlayerMappedKeys.Find(MappingName);
}

FKeyMappingRow* UEnhancedPlayerMappableKeyProfile::FindKeyMappingRow(FName MappingName)
{
	return PlayerMappedKeys.Find(MappingName);
}

void UEnhancedPlayerMappableKeyProfile::ResetMappingToDefault(FName MappingName)
{
	if (FKeyMappingRow* Row = FindKeyMappingRow(MappingName))
	{
		for (FPlayerKeyMapping& Mapping : Row->Mappings)
		{
			Mapping.ResetToDefault();
		}
	}
}

// Sends no broadcast itself; ResetKeyProfileIdToDefault does so once the whole profile is reset.
void UEnhancedPlayerMappableKeyProfile::ResetToDefault()
{
	for (auto& [Name, Row] : PlayerMappedKeys)
	{
		for (FPlayerKeyMapping& Mapping : Row.Mappings)
		{
			Mapping.ResetToDefault();
		}
	}
}

const FString& UEnhancedInputUserSettings::GetDefaultProfileId()
{
	static const FString Id = "InputUserSettings.Profiles.Default";
	return Id;
}

UEnhancedInputUserSettings* UEnhancedInputUserSettings::LoadOrCreateSettings(ULocalPlayer* LocalPlayer)
{
	if (!LocalPlayer)
	{
		return nullptr;
	}
	const UEnhancedInputDeveloperSettings* Developer = GetDefault<UEnhancedInputDeveloperSettings>();
	// Without a configured class, the class of this function is used.
	UClass* Class = Developer->UserSettingsClass.Get() ? Developer->UserSettingsClass.Get() : StaticClass();

	UEnhancedInputUserSettings* Settings = nullptr;
	const UEnhancedInputLocalPlayerSubsystem* Subsystem = LocalPlayer->GetSubsystem<UEnhancedInputLocalPlayerSubsystem>();
	const UEnhancedPlayerInput* PlayerInput = Subsystem ? Subsystem->GetPlayerInput() : nullptr;
	const FString Slot = PlayerInput ? PlayerInput->GetUserSettingsSaveSlotName() : Developer->InputSettingsSaveSlotName;
	// Platform user ids can be negative for an invalid user, so the index is held at 0 or above.
	// GetSaveUserIndex applies the same rule, so loading and saving agree on the index.
	const int32 UserIndex = std::max(0, LocalPlayer->GetPlatformUserId().GetInternalId());
	if (UGameplayStatics::DoesSaveGameExist(Slot, UserIndex))
	{
		Settings = Cast<UEnhancedInputUserSettings>(UGameplayStatics::LoadGameFromSlot(Slot, UserIndex));
	}
	// A failed load and a save of a class other than the configured one both end in a fresh
	// object, so the choices in such a save are not taken over.
	if (!Settings || !Settings->IsA(Class))
	{
		Settings = NewObject<UEnhancedInputUserSettings>(LocalPlayer, Class);
	}
	else
	{
		// Moves the loaded object under the local player, the same outer that a new object gets;
		// the null name lets the engine pick one.
		Settings->Rename(nullptr, LocalPlayer);
	}
	Settings->Initialize(LocalPlayer);
	return Settings;
}

// Needs to run before contexts register, because registration fills just the profiles that exist.
// CreateNewKeyProfile covers the opposite order by replaying the registered contexts.
void UEnhancedInputUserSettings::Initialize(ULocalPlayer* InLocalPlayer)
{
	OwningLocalPlayer = InLocalPlayer;
	if (!GetKeyProfileWithId(GetDefaultProfileId()))
	{
		FPlayerMappableKeyProfileCreationArgs Args;
		Args.ProfileIdentifier = GetDefaultProfileId();
		Args.DisplayName = FText::FromString("Default");
		// An identifier that is already set is left alone, so making the default profile does not
		// override an earlier choice.
		Args.bSetAsCurrentProfile = CurrentProfileIdentifier.empty();
		CreateNewKeyProfile(Args);
	}
	// Profiles a save game named are made again; their keys follow as contexts register.
	const TArray<FPlayerMappableKeyProfileCreationArgs> Saved = SavedProfiles;
	for (FPlayerMappableKeyProfileCreationArgs Args : Saved)
	{
		// Recreating a profile must not switch to it; the current identifier already says which
		// one is active.
		Args.bSetAsCurrentProfile = false;
		CreateNewKeyProfile(Args);
	}
	// Covers an identifier that names no existing profile. It is assigned directly, so
	// OnKeyProfileChanged is not sent.
	if (!GetActiveKeyProfile())
	{
		CurrentProfileIdentifier = GetDefaultProfileId();
	}
}

// Scans the entries because ids match without regard to case, which a plain key lookup would not
// promise. Returns null for an unknown id.
UEnhancedPlayerMappableKeyProfile* UEnhancedInputUserSettings::GetKeyProfileWithId(const FString& ProfileId) const
{
	for (const auto& [Id, Profile] : SavedKeyProfiles)
	{
		if (StringUtils::EqualsIgnoreCase(Id, ProfileId))
		{
			return Profile.Get();
		}
	}
	return nullptr;
}

bool UEnhancedInputUserSettings::IsMappingContextRegistered(const UInputMappingContext* IMC) const
{
	return IMC && std::find(RegisteredMappingContexts.begin(), RegisteredMappingContexts.end(), IMC) !=
		RegisteredMappingContexts.end();
}

// Example: a context maps one name to Space, a gamepad button and Enter, in that order. Their
// ordinals are 0 in column 0, 0 in column 1 and 1 in column 0, and an empty row gives them slot
// values 0, 1 and 2. A later context mapping the name to F has ordinal 0 in column 0, so F
// replaces Space as the default.
void UEnhancedInputUserSettings::AddContextMappingsToProfile(const UInputMappingContext* IMC, UEnhancedPlayerMappableKeyProfile* Profile)
{
	// Within the context the n-th mapping of a name in one device column is
	// that column's n-th slot of the row; a later context with the same name
	// sets that slot's design default (the context registered last wins).
	std::unordered_map<FName, int32> Ordinals[2];
	for (const FEnhancedActionKeyMapping& Mapping : IMC->GetMappingsForProfile(Profile->GetProfileIdString()))
	{
		const UPlayerMappableKeySettings* KeySettings = Mapping.GetPlayerMappableKeySettings();
		const FName Name = Mapping.GetMappingName();
		// Skipped before the ordinal is taken, so an unusable mapping does not shift the slots of
		// those after it.
		if (!KeySettings || Name.IsNone() || !Mapping.Key.IsValid())
		{
			continue;
		}
		const int32 Column = Mapping.Key.IsGamepadKey() ? 1 : 0;
		const int32 Ordinal = Ordinals[Column][Name]++;
		FKeyMappingRow& Row = Profile->GetPlayerMappingRows().FindOrAdd(Name);
		int32 Seen = 0;
		FPlayerKeyMapping* Existing = nullptr;
		for (FPlayerKeyMapping& PlayerMapping : Row.Mappings)
		{
			// The column test comes first, so Seen counts just the mappings of this column. The
			// default key decides the column, not the player's choice, so putting a gamepad key on
			// a keyboard slot does not move it.
			if ((PlayerMapping.GetDefaultKey().IsGamepadKey() ? 1 : 0) == Column && Seen++ == Ordinal)
			{
				Existing = &PlayerMapping;
				break;
			}
		}
		if (Existing)
		{
			Existing->UpdateDefaultKey(Mapping.Key);
			continue;
		}
		// The slot follows the row's size over both columns, and is capped at Seventh.
		const EPlayerMappableKeySlot Slot = EPlayerMappableKeySlot(std::min<size_t>(Row.Mappings.size(), size_t(EPlayerMappableKeySlot::Seventh)));
		FPlayerKeyMapping& Added = Row.Mappings.emplace_back(Name, KeySettings->DisplayName, KeySettings->DisplayCategory, Slot,
			Mapping.Key, Mapping.Action.Get());
		// Saved keys are applied just to a newly added mapping. One that already exists keeps its
		// live choice, which may be newer than the save.
		for (const FEnhancedInputSavedKey& SavedKey : SavedKeys)
		{
			if (SavedKey.MappingName == Name && SavedKey.Slot == Slot && SavedKey.HardwareDeviceId == Added.HardwareDeviceId &&
				StringUtils::EqualsIgnoreCase(SavedKey.ProfileId, Profile->GetProfileIdString()))
			{
				Added.SetCurrentKey(SavedKey.Key);
			}
		}
	}
}

// Returns false for null and for a context that is already registered, so its mappings are not
// added twice.
bool UEnhancedInputUserSettings::RegisterInputMappingContext(const UInputMappingContext* IMC)
{
	if (!IMC || IsMappingContextRegistered(IMC))
	{
		return false;
	}
	// Listed as well as applied, so that a profile created later can replay it.
	RegisteredMappingContexts.emplace_back(const_cast<UInputMappingContext*>(IMC));
	for (const auto& [Id, Profile] : SavedKeyProfiles)
	{
		if (Profile)
		{
			AddContextMappingsToProfile(IMC, Profile.Get());
		}
	}
	// Sent after the profiles are filled, so listeners find the new rows.
	OnMappingContextRegistered.Broadcast(const_cast<UInputMappingContext*>(IMC));
	return true;
}

// Takes the context off the list but leaves its rows and the player's choices in the existing
// profiles. Profiles created afterwards no longer get its mappings.
bool UEnhancedInputUserSettings::UnregisterInputMappingContext(const UInputMappingContext* IMC)
{
	const auto Found = std::find(RegisteredMappingContexts.begin(), RegisteredMappingContexts.end(), IMC);
	if (!IMC || Found == RegisteredMappingContexts.end())
	{
		return false;
	}
	RegisteredMappingContexts.erase(Found);
	return true;
}

// Returns the existing profile when the id is taken, keeping its display name and keys, though it
// can still become the current one. An empty id gives null.
UEnhancedPlayerMappableKeyProfile* UEnhancedInputUserSettings::CreateNewKeyProfile(const FPlayerMappableKeyProfileCreationArgs& InArgs)
{
	if (InArgs.ProfileIdentifier.empty())
	{
		return nullptr;
	}
	UEnhancedPlayerMappableKeyProfile* Profile = GetKeyProfileWithId(InArgs.ProfileIdentifier);
	if (!Profile)
	{
		Profile = NewObject<UEnhancedPlayerMappableKeyProfile>(this);
		Profile->ProfileIdentifier = InArgs.ProfileIdentifier;
		Profile->DisplayName = InArgs.DisplayName;
		SavedKeyProfiles.Add(InArgs.ProfileIdentifier, Profile);
		// Replays the contexts in registration order, so the last registered default wins here
		// just as it does for older profiles.
		for (const TObjectPtr<UInputMappingContext>& IMC : RegisteredMappingContexts)
		{
			if (IMC)
			{
				AddContextMappingsToProfile(IMC.Get(), Profile);
			}
		}
	}
	if (InArgs.bSetAsCurrentProfile)
	{
		SetActiveKeyProfile(Profile->GetProfileIdString());
	}
	return Profile;
}

// Returns true if the profile exists, even when it was already active; the broadcast goes out just
// on a real switch.
bool UEnhancedInputUserSettings::SetActiveKeyProfile(const FString& InProfileId)
{
	UEnhancedPlayerMappableKeyProfile* Profile = GetKeyProfileWithId(InProfileId);
	if (!Profile)
	{
		return false;
	}
	// Compares and stores the profile's own spelling, so asking for the active profile in other
	// letter case is not taken as a switch.
	if (CurrentProfileIdentifier != Profile->GetProfileIdString())
	{
		CurrentProfileIdentifier = Profile->GetProfileIdString();
		OnKeyProfileChanged.Broadcast(Profile);
	}
	return true;
}

// An empty profile id means the active profile. A missing profile and a missing or empty row add
// different tags, and both return null, so callers need no tag of their own for these cases.
FKeyMappingRow* UEnhancedInputUserSettings::FindRowForArgs(const FMapPlayerKeyArgs& InArgs, FGameplayTagContainer& FailureReason) const
{
	UEnhancedPlayerMappableKeyProfile* Profile = InArgs.ProfileIdString.empty() ? GetActiveKeyProfile() : GetKeyProfileWithId(InArgs.ProfileIdString);
	FKeyMappingRow* Row = Profile ? Profile->FindKeyMappingRow(InArgs.MappingName) : nullptr;
	if (!Row || !Row->HasAnyMappings())
	{
		FailureReason.AddTag(Profile ? TAG_InvalidMappingName : TAG_NoKeyProfile);
		return nullptr;
	}
	return Row;
}

namespace
{
FPlayerKeyMapping* FindSlot(FKeyMappingRow& Row, const FMapPlayerKeyArgs& InArgs)
{
	for (FPlayerKeyMapping& Mapping : Row.Mappings)
	{
		if (Mapping.GetSlot() == InArgs.Slot && Mapping.GetHardwareDeviceId() == InArgs.HardwareDeviceId)
		{
			return &Mapping;
		}
	}
	return nullptr;
}
} // namespace

void UEnhancedInputUserSettings::BroadcastChangeUnlessDeferred(const FMapPlayerKeyArgs& InArgs)
{
	if (!InArgs.bDeferOnSettingsChangedBroadcast)
	{
		OnSettingsChanged.Broadcast(this);
	}
}

// Changes one slot of a row. If the slot is absent, it is created on request; otherwise the call
// fails with a tag and sends no broadcast.
void UEnhancedInputUserSettings::MapPlayerKey(const FMapPlayerKeyArgs& InArgs, FGameplayTagContainer& FailureReason)
{
	FKeyMappingRow* Row = FindRowForArgs(InArgs, FailureReason);
	if (!Row)
	{
		return;
	}
	FPlayerKeyMapping* Target = FindSlot(*Row, InArgs);
	if (!Target && InArgs.bCreateMatchingSlotIfNeeded)
	{
		// FindRowForArgs rejects rows without mappings, so there is a first entry to take the
		// name, texts and action from. The new slot gets an empty default key, so resetting it
		// later leaves it without a key.
		const FPlayerKeyMapping& First = Row->Mappings.front();
		Target = &Row->Mappings.emplace_back(First.GetMappingName(), First.GetDisplayName(), First.GetDisplayCategory(),
			InArgs.Slot, FKey(), First.GetAssociatedInputAction(), InArgs.HardwareDeviceId);
	}
	if (!Target)
	{
		FailureReason.AddTag(TAG_NoMatchingMappings);
		return;
	}
	Target->SetCurrentKey(InArgs.NewKey);
	BroadcastChangeUnlessDeferred(InArgs);
}

// Puts the slot back to its default key rather than leaving it empty.
void UEnhancedInputUserSettings::UnMapPlayerKey(const FMapPlayerKeyArgs& InArgs, FGameplayTagContainer& FailureReason)
{
	FKeyMappingRow* Row = FindRowForArgs(InArgs, FailureReason);
	FPlayerKeyMapping* Target = Row ? FindSlot(*Row, InArgs) : nullptr;
	// When the row itself is missing, FindRowForArgs has already added the reason.
	if (Row && !Target)
	{
		FailureReason.AddTag(TAG_NoMatchingMappings);
	}
	if (Target)
	{
		Target->ResetToDefault();
		BroadcastChangeUnlessDeferred(InArgs);
	}
}

void UEnhancedInputUserSettings::ResetAllPlayerKeysInRow(const FMapPlayerKeyArgs& InArgs, FGameplayTagContainer& FailureReason)
{
	if (FKeyMappingRow* Row = FindRowForArgs(InArgs, FailureReason))
	{
		for (FPlayerKeyMapping& Mapping : Row->Mappings)
		{
			Mapping.ResetToDefault();
		}
		// One broadcast covers the whole row.
		BroadcastChangeUnlessDeferred(InArgs);
	}
}

void UEnhancedInputUserSettings::ResetKeyProfileIdToDefault(const FString& ProfileId, FGameplayTagContainer& FailureReason)
{
	UEnhancedPlayerMappableKeyProfile* Profile = GetKeyProfileWithId(ProfileId);
	if (!Profile)
	{
		FailureReason.AddTag(TAG_NoKeyProfile);
		return;
	}
	Profile->ResetToDefault();
	// There are no mapping arguments here that could defer the broadcast, so it is sent directly.
	OnSettingsChanged.Broadcast(this);
}

// An empty result means there is no live player input to name the slot, and SaveSettings then does
// nothing.
FString UEnhancedInputUserSettings::GetSaveSlotName() const
{
	const ULocalPlayer* Player = OwningLocalPlayer.Get();
	const UEnhancedInputLocalPlayerSubsystem* Subsystem = Player ? Player->GetSubsystem<UEnhancedInputLocalPlayerSubsystem>() : nullptr;
	const UEnhancedPlayerInput* PlayerInput = Subsystem ? Subsystem->GetPlayerInput() : nullptr;
	return PlayerInput ? PlayerInput->GetUserSettingsSaveSlotName() : FString();
}

int32 UEnhancedInputUserSettings::GetSaveUserIndex() const
{
	const ULocalPlayer* Player = OwningLocalPlayer.Get();
	return Player ? std::max(0, Player->GetPlatformUserId().GetInternalId()) : 0;
}

void UEnhancedInputUserSettings::SaveSettings()
{
	const FString Slot = GetSaveSlotName();
	// Leaves before the saved lists are touched, so a skipped save loses nothing from them.
	if (Slot.empty())
	{
		return;
	}
	SavedProfiles.clear();
	// Keys of rows whose context is not registered in this run are kept as they were loaded.
	std::erase_if(SavedKeys, [&](const FEnhancedInputSavedKey& Saved) {
		// Entries of live rows are removed here and written again below if still customized. A key
		// that was reset therefore disappears from the save, and a customized one is not stored
		// twice. Entries of profiles that no longer exist are dropped.
		const UEnhancedPlayerMappableKeyProfile* Profile = GetKeyProfileWithId(Saved.ProfileId);
		return !Profile || Profile->FindKeyMappingRow(Saved.MappingName);
	});
	for (const auto& [Id, Profile] : SavedKeyProfiles)
	{
		if (!Profile)
		{
			continue;
		}
		// Initialize makes the default profile without help from this list, so just the others
		// need recording.
		if (!StringUtils::EqualsIgnoreCase(Id, GetDefaultProfileId()))
		{
			FPlayerMappableKeyProfileCreationArgs Args;
			Args.ProfileIdentifier = Profile->GetProfileIdString();
			Args.DisplayName = Profile->GetProfileDisplayName();
			SavedProfiles.push_back(Args);
		}
		for (const auto& [Name, Row] : Profile->GetPlayerMappingRows())
		{
			for (const FPlayerKeyMapping& Mapping : Row.Mappings)
			{
				// Mappings on their default are not written, so they pick up a changed default in
				// a later run.
				if (Mapping.IsCustomized())
				{
					SavedKeys.push_back({Profile->GetProfileIdString(), Name, Mapping.GetSlot(), Mapping.GetHardwareDeviceId(),
						Mapping.GetCurrentKey()});
				}
			}
		}
	}
	UGameplayStatics::SaveGameToSlot(this, Slot, GetSaveUserIndex());
}
