/*
 * Moves whole groups of keys in a player's Enhanced Input profile: to another keyboard layout, to
 * swapped sticks or shoulder buttons, or to another preset profile. Rows of the active profile are
 * flattened into records, a proposed key is worked out for each record, ResolveKeyMoves takes back
 * the moves that would clash, and ApplyKeyChanges writes the rest. The record, key and move arrays
 * are matched by index alone, so they must come from the same record list. StoredKeyboardLayout
 * and the per-profile swap state remember what is already applied, so that a later change can
 * start from it.
 */
#include "Controls/NorvaSettingsControls.h"

#include "Controls/NorvaSettingsControlsPrivate.h"
#include "Engine/LocalPlayer.h"
#include "EnhancedInputSubsystems.h"
#include "EnhancedPlayerInput.h"
#include "InputMappingContext.h"
#include "Kismet/GameplayStatics.h"
#include "NorvaSettingsCoreKeyboardLayout.h"
#include "PlayerMappableKeySettings.h"

#include "Algo/Sort.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsLayoutBindings"

namespace
{
// The enum values double as indexes into DesiredSwaps and as bit positions in SwapMask.
// WriteSwapText stores the mask as a number, so renumbering the enum would change what saved masks
// mean.
constexpr ENorvaSettingsKeySwap Swaps[] = {ENorvaSettingsKeySwap::Sticks, ENorvaSettingsKeySwap::ShoulderButtons};

uint8 SwapBit(ENorvaSettingsKeySwap Swap) { return uint8(1u << uint8(Swap)); }

// Only keyboard keys follow the layout: no mouse, wheel steps, gamepad, touch or analog keys.
bool IsLayoutMoveKey(const FKey& Key)
{
	return Key.IsValid() && !Key.IsGamepadKey() && !Key.IsMouseButton() && !Key.IsTouch() && !Key.IsGesture() &&
		!Key.IsAnalog() && Key != EKeys::MouseScrollUp && Key != EKeys::MouseScrollDown;
}

bool HasSavedProfile(const UEnhancedInputUserSettings* Settings, const FString& Id)
{
	return Settings && Settings->GetKeyProfileWithId(Id) != nullptr;
}
} // namespace

// Returns the id as the profile itself spells it. Without settings or without that profile the
// literal id comes back, so callers still have to check that the profile exists.
FString NorvaSettings::GetDefaultKeyProfileId(const UEnhancedInputUserSettings* UserSettings)
{
	const UEnhancedPlayerMappableKeyProfile* Profile =
		UserSettings ? UserSettings->GetKeyProfileWithId(UEnhancedInputUserSettings::GetDefaultProfileId()) : nullptr;
	return Profile ? Profile->GetProfileIdString() : FString("InputUserSettings.Profiles.Default");
}

// Builds the list in three steps: project presets in their configured order, the default profile
// in front if the project did not list it, then the remaining saved profiles by name. With project
// presets B and C, default D and saved profiles A to D, the result is D, B, C, A. Null settings
// give an empty list.
TArray<FNorvaSettingsControlPreset> NorvaSettings::GetOfferedControlPresets(const UEnhancedInputUserSettings* UserSettings)
{
	TArray<FNorvaSettingsControlPreset> Offered;
	if (!UserSettings)
	{
		return Offered;
	}
	// Ids are compared without case here and in the steps below, so a profile is offered once even
	// if the project spells its id differently.
	auto IsListed = [&](const FString& Id) {
		return Offered.ContainsByPredicate([&](const FNorvaSettingsControlPreset& P) { return P.ProfileId.Equals(Id, ESearchCase::IgnoreCase); });
	};
	for (const FNorvaSettingsControlPreset& Preset : UNorvaSettingsProjectSettings::Get()->ControlPresets)
	{
		// A project preset without a matching key profile is left out, as there would be nothing
		// to switch to.
		const UEnhancedPlayerMappableKeyProfile* Profile = UserSettings->GetKeyProfileWithId(Preset.ProfileId);
		if (Profile && !IsListed(Profile->GetProfileIdString()))
		{
			FNorvaSettingsControlPreset& Copy = Offered.Add_GetRef(Preset);
			if (Copy.DisplayName.IsEmpty())
			{
				Copy.DisplayName = FText::FromString(Preset.ProfileId);
			}
		}
	}
	const FString DefaultId = GetDefaultKeyProfileId(UserSettings);
	// Position 0 matters: GetDefaultControlPresetId takes the first entry. A project that lists
	// the default profile itself therefore decides which preset comes first.
	if (HasSavedProfile(UserSettings, DefaultId) && !IsListed(DefaultId))
	{
		FNorvaSettingsControlPreset Standard;
		Standard.ProfileId = DefaultId;
		Standard.DisplayName = LOCTEXT("StandardPreset", "Standard");
		Offered.Insert(Standard, 0);
	}
	TArray<FString> Others;
	for (const auto& [Id, Profile] : UserSettings->GetAllSavedKeyProfiles())
	{
		if (Profile && !IsListed(Profile->GetProfileIdString()))
		{
			Others.Add(Profile->GetProfileIdString());
		}
	}
	// Map order is no order to show a player, so the leftover ids are sorted by name.
	Algo::Sort(Others, [](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::IgnoreCase) < 0; });
	for (const FString& Id : Others)
	{
		FNorvaSettingsControlPreset Preset;
		Preset.ProfileId = Id;
		Preset.DisplayName = FText::FromString(Id);
		Offered.Add(Preset);
	}
	return Offered;
}

FString NorvaSettings::GetDefaultControlPresetId(const UEnhancedInputUserSettings* UserSettings)
{
	const TArray<FNorvaSettingsControlPreset> Offered = GetOfferedControlPresets(UserSettings);
	return Offered.IsEmpty() ? GetDefaultKeyProfileId(UserSettings) : Offered[0].ProfileId;
}

// Returns true only if it switched the active profile. The flag is set before the checks, so every
// later call returns false whatever the first one found.
bool FNorvaSettingsControls::PrepareOnce()
{
	if (bPrepared)
	{
		return false;
	}
	bPrepared = true;
	UEnhancedInputUserSettings* Settings = UserSettings.Get();
	const ULocalPlayer* Player = LocalPlayer.Get();
	const UEnhancedInputLocalPlayerSubsystem* Subsystem = Player ? Player->GetSubsystem<UEnhancedInputLocalPlayerSubsystem>() : nullptr;
	const UEnhancedPlayerInput* PlayerInput = Subsystem ? Subsystem->GetPlayerInput() : nullptr;
	// Only a player whose key settings were never saved starts on the default preset.
	if (!Settings || !PlayerInput ||
		UGameplayStatics::DoesSaveGameExist(PlayerInput->GetUserSettingsSaveSlotName(), Settings->GetSaveUserIndex()))
	{
		return false;
	}
	const FString PresetId = NorvaSettings::GetDefaultControlPresetId(Settings);
	if (!PresetId.Equals(Settings->GetActiveKeyProfileId(), ESearchCase::IgnoreCase) && HasSavedProfile(Settings, PresetId))
	{
		Settings->SetActiveKeyProfile(PresetId);
		return true;
	}
	return false;
}

// Flattens the active profile into one record per mapping, in the order of the summaries. A row
// with two slots gives two records with the same name and conflict groups. Summaries without a row
// add nothing, and no active profile gives an empty list.
TArray<FNorvaSettingsControls::FKeyRecord> FNorvaSettingsControls::CollectKeyRecords(const TArray<FNorvaSettingsMappingSummary>& Summaries) const
{
	TArray<FKeyRecord> Records;
	const UEnhancedInputUserSettings* Settings = UserSettings.Get();
	const UEnhancedPlayerMappableKeyProfile* Profile = Settings ? Settings->GetActiveKeyProfile() : nullptr;
	if (!Profile)
	{
		return Records;
	}
	for (const FNorvaSettingsMappingSummary& Summary : Summaries)
	{
		if (const FKeyMappingRow* Row = Profile->FindKeyMappingRow(Summary.MappingName))
		{
			for (const FPlayerKeyMapping& Mapping : Row->Mappings)
			{
				Records.Add({Summary.MappingName, Mapping.GetSlot(), Mapping.GetHardwareDeviceId(), Mapping.GetDefaultKey(),
					Mapping.GetCurrentKey(), Summary.ConflictGroups});
			}
		}
	}
	return Records;
}

TArray<FNorvaSettingsControls::FKeyRecord> FNorvaSettingsControls::CollectKeyRecords() const { return CollectKeyRecords(BuildSummaries()); }

// Returns the key each record ends up with. Each pass assumes that all moves still standing
// succeed, then refuses those whose key is reserved, fixed or held in a shared conflict group. A
// refused record keeps its current key, which can block another move, so the passes repeat until
// none is refused. Example: A goes from Q to W, B from W to E, and E is reserved. Pass one refuses
// B, pass two refuses A because B still holds W, and pass three returns Q and W. Every repeat
// clears at least one move, so the loop ends.
TArray<FKey> FNorvaSettingsControls::ResolveKeyMoves(const TArray<FKeyRecord>& Records, const TArray<FKey>& Proposed, TArray<bool> Moved) const
{
	const TArray<FKey> Reserved = NorvaSettings::GetReservedKeys();
	for (;;)
	{
		TArray<FKey> Final;
		for (int32 I = 0; I < Records.Num(); ++I)
		{
			Final.Add(Moved[I] ? Proposed[I] : Records[I].CurrentKey);
		}
		bool bRefused = false;
		for (int32 I = 0; I < Records.Num(); ++I)
		{
			if (!Moved[I])
			{
				continue;
			}
			bool bTaken = Reserved.Contains(Proposed[I]) || FindFixedMapping(Records[I].ConflictGroups, Proposed[I], nullptr);
			for (int32 J = 0; J < Records.Num() && !bTaken; ++J)
			{
				// The same key is allowed twice as long as the two records share no conflict
				// group.
				bTaken = J != I && Final[J] == Proposed[I] &&
					Records[J].ConflictGroups.ContainsByPredicate([&](FName G) { return Records[I].ConflictGroups.Contains(G); });
			}
			if (bTaken)
			{
				// Final is not updated within the pass. Two records of one group that both want
				// the same key are therefore both refused, rather than the first one winning.
				Moved[I] = false;
				bRefused = true;
			}
		}
		if (!bRefused)
		{
			return Final;
		}
	}
}

// Writes only the keys that differ from the record, into the active profile. NewKeys needs one
// entry for each record. Returns true if at least one change went through, and false without
// settings.
bool FNorvaSettingsControls::ApplyKeyChanges(const TArray<FKeyRecord>& Records, const TArray<FKey>& NewKeys)
{
	UEnhancedInputUserSettings* Settings = UserSettings.Get();
	bool bAnyChanged = false;
	for (int32 I = 0; Settings && I < Records.Num(); ++I)
	{
		if (NewKeys[I] == Records[I].CurrentKey)
		{
			continue;
		}
		FMapPlayerKeyArgs Args;
		Args.MappingName = Records[I].MappingName;
		Args.Slot = Records[I].Slot;
		Args.HardwareDeviceId = Records[I].HardwareDeviceId;
		Args.NewKey = NewKeys[I];
		Args.ProfileIdString = Settings->GetActiveKeyProfileId();
		FGameplayTagContainer Failure;
		Settings->MapPlayerKey(Args, Failure);
		// A key Enhanced Input refuses stays where it was; the others still move.
		bAnyChanged |= Failure.IsEmpty();
	}
	return bAnyChanged;
}

// Works out where the default keys would sit on a layout if the player had changed nothing. The
// records are copied and put back on their defaults first, so that ResolveKeyMoves looks for
// clashes among defaults and not with the player's own keys.
TArray<FKey> FNorvaSettingsControls::GetLayoutKeys(const TArray<FKeyRecord>& Records, const FString& LayoutId) const
{
	TArray<FKeyRecord> AtDefaults = Records;
	TArray<FKey> Proposed;
	TArray<bool> Moved;
	for (FKeyRecord& Record : AtDefaults)
	{
		Record.CurrentKey = Record.DefaultKey;
		FKey OnLayout = Record.DefaultKey;
		// OnLayout is filled by GetKeyForLayout. A key the layout leaves in place, or has no valid
		// key for, does not count as a move and stays on its default.
		const bool bMoves = IsLayoutMoveKey(Record.DefaultKey) && NorvaSettingsCore::GetKeyForLayout(Record.DefaultKey, LayoutId, OnLayout) &&
			OnLayout.IsValid() && OnLayout != Record.DefaultKey;
		Proposed.Add(bMoves ? OnLayout : Record.DefaultKey);
		Moved.Add(bMoves);
	}
	return ResolveKeyMoves(AtDefaults, Proposed, Moved);
}

// Plans the step from one layout to another without writing anything. An empty FromLayout means
// that no layout was matched yet, so the plain defaults are taken as the starting point.
TArray<FKey> FNorvaSettingsControls::PlanLayoutMove(const TArray<FKeyRecord>& Records, const FString& FromLayout, const FString& ToLayout) const
{
	TArray<FKey> Before;
	if (FromLayout.IsEmpty())
	{
		for (const FKeyRecord& Record : Records)
		{
			Before.Add(Record.DefaultKey);
		}
	}
	else
	{
		Before = GetLayoutKeys(Records, FromLayout);
	}
	const TArray<FKey> After = GetLayoutKeys(Records, ToLayout);
	TArray<bool> Moved;
	for (int32 I = 0; I < Records.Num(); ++I)
	{
		// Keys the player chose are never moved.
		const FKey& Current = Records[I].CurrentKey;
		// Say the default is W, the old layout leaves it there and the new one gives Z. A record
		// on W moves to Z, one the player set to T stays. On the way back Z equals Before, so it
		// returns to W.
		Moved.Add((Current == Records[I].DefaultKey || Current == Before[I]) && Current != After[I]);
	}
	// After was only checked against other defaults. This second check runs against the keys
	// really in use, including those the player chose.
	return ResolveKeyMoves(Records, After, Moved);
}

bool FNorvaSettingsControls::ApplyLayoutMoves(const FString& FromLayout, const FString& ToLayout)
{
	const TArray<FKeyRecord> Records = CollectKeyRecords();
	return ApplyKeyChanges(Records, PlanLayoutMove(Records, FromLayout, ToLayout));
}

// Changes only what the summaries show, not the mappings. Default keys of the keyboard column are
// displayed as the stored layout places them; without a stored layout nothing is touched.
void FNorvaSettingsControls::ApplyLayoutDisplayKeys(TArray<FNorvaSettingsMappingSummary>& Summaries) const
{
	if (StoredKeyboardLayout.IsEmpty())
	{
		return;
	}
	const TArray<FKeyRecord> Records = CollectKeyRecords(Summaries);
	const TArray<FKey> LayoutKeys = GetLayoutKeys(Records, StoredKeyboardLayout);
	for (int32 I = 0; I < Records.Num(); ++I)
	{
		// The records were built from these same summaries, so the name is found and the index
		// needs no check.
		const int32 Index = NorvaSettings::FindSummary(Summaries, Records[I].MappingName);
		FNorvaSettingsColumnSummary& Keyboard = Summaries[Index].Column(ENorvaSettingsKeyColumn::KeyboardMouse);
		// The column shows a single slot, so records of other slots, or with a default other than
		// the column's context key, must not overwrite it.
		if (Keyboard.PlayerMappingCount > 0 && Keyboard.Slot == Records[I].Slot && Keyboard.ContextKey == Records[I].DefaultKey)
		{
			Keyboard.DisplayKey = LayoutKeys[I];
		}
	}
}

// Returns the key for each record and updates the profile's swap state in the same call. SwapMask
// tells which swaps the keys already contain, DesiredSwaps which ones the player wants, and only
// the difference is applied. With mask 1 and both swaps wanted, only the swap of bit 2 runs and
// the mask becomes 3. Turning a swap off runs SwapKey again, which relies on a second swap undoing
// the first.
TArray<FKey> FNorvaSettingsControls::ComputeSwapKeys(const TArray<FKeyRecord>& Records)
{
	// This reference points into the SwapState map, so no other profile may be added while it is
	// in use.
	FNorvaSettingsProfileSwapState& State = FindOrAddSwapState(GetActiveProfileId());
	TArray<FKey> NewKeys;
	for (const FKeyRecord& Record : Records)
	{
		FKey Key = Record.CurrentKey;
		// Mappings that appeared after the swaps were applied join them.
		if (State.SwapMask != 0 && !State.CoveredMappings.Contains(Record.MappingName) && Record.CurrentKey == Record.DefaultKey)
		{
			// Brings a newcomer to the state the mask describes, so that the next loop can treat
			// all keys alike. If that swap is being turned off in this call, the key is swapped
			// here and swapped back below, ending on its default.
			for (const ENorvaSettingsKeySwap Swap : Swaps)
			{
				if (State.SwapMask & SwapBit(Swap))
				{
					Key = NorvaSettings::SwapKey(Swap, Key);
				}
			}
		}
		NewKeys.Add(Key);
	}
	for (const ENorvaSettingsKeySwap Swap : Swaps)
	{
		if (DesiredSwaps[int32(Swap)] != ((State.SwapMask & SwapBit(Swap)) != 0))
		{
			for (FKey& Key : NewKeys)
			{
				Key = NorvaSettings::SwapKey(Swap, Key);
			}
			State.SwapMask ^= SwapBit(Swap);
		}
	}
	if (State.SwapMask != 0)
	{
		for (const FKeyRecord& Record : Records)
		{
			State.CoveredMappings.Add(Record.MappingName);
		}
	}
	else
	{
		// A name left here would count as covered by a later swap even if its mapping was not
		// among the records when that swap was applied.
		State.CoveredMappings.Empty();
	}
	return NewKeys;
}

// Brings the active profile in line with DesiredSwaps and returns whether a key was changed.
bool FNorvaSettingsControls::ReapplySwaps()
{
	if (!IsReady())
	{
		return false;
	}
	const TArray<FKeyRecord> Records = CollectKeyRecords();
	// Taken before ComputeSwapKeys, which edits the state in place. Comparing the texts is how a
	// change of mask or covered names is noticed, even if no key moves.
	const FString TextBefore = WriteSwapText();
	const TArray<FKey> Swapped = ComputeSwapKeys(Records);
	if (!WriteSwapText().Equals(TextBefore, ESearchCase::IgnoreCase))
	{
		NotifyStateChanged();
	}
	// A swap never puts a key onto a reserved key, a fixed mapping or another moved key of the group.
	TArray<bool> Moved;
	for (int32 I = 0; I < Records.Num(); ++I)
	{
		Moved.Add(Swapped[I] != Records[I].CurrentKey);
	}
	return ApplyKeyChanges(Records, ResolveKeyMoves(Records, Swapped, Moved));
}

// The wish is stored first and stays stored when the controls are not ready or are refreshing;
// only the rewriting of keys is skipped then. Key settings are saved only if a key really changed.
void FNorvaSettingsControls::SetKeySwap(ENorvaSettingsKeySwap Swap, bool bOn)
{
	if (DesiredSwaps[int32(Swap)] == bOn)
	{
		return;
	}
	DesiredSwaps[int32(Swap)] = bOn;
	if (!IsReady() || bRefreshing)
	{
		return;
	}
	++BatchDepth;
	const bool bChanged = ReapplySwaps();
	EndBatch();
	if (bChanged)
	{
		SaveKeySettings();
	}
}

// True if the swap would affect at least one mapping the player may change. For the sticks, a
// single fixed mapping on an affected key in the active profile rules the swap out altogether.
bool FNorvaSettingsControls::CanSwapKeys(ENorvaSettingsKeySwap Swap) const
{
	if (!IsReady())
	{
		return false;
	}
	bool bAnyMappable = false;
	for (const FNorvaSettingsContextUse& Use : CollectContextUses())
	{
		for (const FEnhancedActionKeyMapping& Mapping : Use.Context->GetMappingsForProfile(GetActiveProfileId()))
		{
			if (NorvaSettings::SwapKey(Swap, Mapping.Key) == Mapping.Key)
			{
				continue;
			}
			const bool bMappable = Mapping.IsPlayerMappable() && !Mapping.GetMappingName().IsNone();
			bAnyMappable |= bMappable;
			// A fixed mapping on a stick would end up on the other stick's keys.
			if (!bMappable && Swap == ENorvaSettingsKeySwap::Sticks)
			{
				return false;
			}
		}
	}
	return bAnyMappable;
}

// Lists the gamepad keys the swap would move that are shared by several rows, once for each key.
// If rows X and Y share a key, X adds an entry naming both and Y is then skipped.
TArray<FNorvaSettingsSwapConflict> FNorvaSettingsControls::GetSwapConflicts(ENorvaSettingsKeySwap Swap) const
{
	TArray<FNorvaSettingsSwapConflict> Conflicts;
	for (const FNorvaSettingsControlRow& Row : GetControlRows(false))
	{
		const FKey& Key = Row.Gamepad.CurrentKey;
		if (!Row.Gamepad.bAvailable || Row.Gamepad.SharedWith.IsEmpty() || NorvaSettings::SwapKey(Swap, Key) == Key ||
			Conflicts.ContainsByPredicate([&](const FNorvaSettingsSwapConflict& C) { return C.Key == Key; }))
		{
			continue;
		}
		FNorvaSettingsSwapConflict& Conflict = Conflicts.AddDefaulted_GetRef();
		Conflict.Key = Key;
		Conflict.Names.Add(Row.DisplayName);
		Conflict.Names.Append(Row.Gamepad.SharedWith);
	}
	return Conflicts;
}

// Returns whether a key moved, not whether the layout was matched. The first match, with no stored
// layout yet, starts from the defaults.
bool FNorvaSettingsControls::MatchKeyboardLayout()
{
	const FString LayoutId = NorvaSettingsCore::GetKeyboardLayoutId();
	if (!IsReady() || LayoutId.IsEmpty() || LayoutId.Equals(StoredKeyboardLayout, ESearchCase::IgnoreCase))
	{
		return false;
	}
	++BatchDepth;
	const bool bChanged = ApplyLayoutMoves(StoredKeyboardLayout, LayoutId);
	// Must come after ApplyLayoutMoves, which needs the old id to recognize keys an earlier match
	// had placed. Listeners are told even if no key moved, because the stored layout changed.
	StoredKeyboardLayout = LayoutId;
	NotifyStateChanged();
	NotifyChanged();
	EndBatch();
	SaveKeySettings();
	return bChanged;
}

// A dry run of MatchKeyboardLayout that is true only if a key would move. Unlike the real call it
// is also false while no layout is stored.
bool FNorvaSettingsControls::CanMatchKeyboardLayout() const
{
	const FString LayoutId = NorvaSettingsCore::GetKeyboardLayoutId();
	if (!IsReady() || LayoutId.IsEmpty() || StoredKeyboardLayout.IsEmpty() || LayoutId.Equals(StoredKeyboardLayout, ESearchCase::IgnoreCase))
	{
		return false;
	}
	const TArray<FKeyRecord> Records = CollectKeyRecords();
	const TArray<FKey> Planned = PlanLayoutMove(Records, StoredKeyboardLayout, LayoutId);
	for (int32 I = 0; I < Records.Num(); ++I)
	{
		if (Planned[I] != Records[I].CurrentKey)
		{
			return true;
		}
	}
	return false;
}

// Returns false for an unknown profile, and true without saving or notifying if the profile is
// already active.
bool FNorvaSettingsControls::SetActiveProfile(const FString& ProfileId)
{
	UEnhancedInputUserSettings* Settings = UserSettings.Get();
	if (!Settings || !HasSavedProfile(Settings, ProfileId))
	{
		return false;
	}
	if (ProfileId.Equals(Settings->GetActiveKeyProfileId(), ESearchCase::IgnoreCase))
	{
		return true;
	}
	// Saves stay suspended until the switch, the refresh and the notifications are through.
	// Refresh has to follow the switch, since records and swaps are read from the active profile.
	SuspendSaves();
	++BatchDepth;
	Settings->SetActiveKeyProfile(ProfileId);
	Refresh();
	NotifyChanged();
	EndBatch();
	SaveKeySettings();
	ResumeSaves();
	return true;
}

// Names the mappings whose keys differ between two profiles. It compares what the mapping contexts
// define, not what the player changed, and lists the names in the order of the summaries.
TArray<FText> FNorvaSettingsControls::GetProfileDifferences(const FString& ProfileIdA, const FString& ProfileIdB) const
{
	struct FNameInfo
	{
		FName Name;
		FText DisplayName;
		bool bIn[2] = {false, false};
		TArray<FKey> Keys[2];
	};
	TArray<FNameInfo> Names;
	for (const FNorvaSettingsContextUse& Use : CollectContextUses())
	{
		const FString* Ids[2] = {&ProfileIdA, &ProfileIdB};
		for (int32 Side = 0; Side < 2; ++Side)
		{
			for (const FEnhancedActionKeyMapping& Mapping : Use.Context->GetMappingsForProfile(*Ids[Side]))
			{
				const UPlayerMappableKeySettings* KeySettings = Mapping.GetPlayerMappableKeySettings();
				const FName Name = Mapping.GetMappingName();
				if (!KeySettings || Name.IsNone())
				{
					continue;
				}
				FNameInfo* Found = Names.FindByPredicate([&](const FNameInfo& Info) { return Info.Name == Name; });
				FNameInfo& Info = Found ? *Found : Names.AddDefaulted_GetRef();
				Info.Name = Name;
				if (Info.DisplayName.IsEmpty())
				{
					Info.DisplayName = KeySettings->DisplayName;
				}
				Info.bIn[Side] = true;
				if (Mapping.Key.IsValid())
				{
					// Keeping each key once makes the lists behave as sets, which the comparison
					// below depends on.
					Info.Keys[Side].AddUnique(Mapping.Key);
				}
			}
		}
	}
	const TArray<FNorvaSettingsMappingSummary> Summaries = BuildSummaries();
	auto RowPosition = [&](FName Name) {
		const int32 Index = NorvaSettings::FindSummary(Summaries, Name);
		// Names without a summary go behind all others, and the stable sort keeps them in the
		// order they were found.
		return Index == INDEX_NONE ? Summaries.Num() : Index;
	};
	Algo::StableSort(Names, [&](const FNameInfo& A, const FNameInfo& B) { return RowPosition(A.Name) < RowPosition(B.Name); });
	TArray<FText> Differences;
	for (const FNameInfo& Info : Names)
	{
		// With equal counts and no duplicates, looking in one direction is enough. W and Up
		// against W and Down have two keys each, but Up is missing from the second list, so the
		// mapping differs.
		const bool bDiffers = Info.bIn[0] != Info.bIn[1] || Info.Keys[0].Num() != Info.Keys[1].Num() ||
			Info.Keys[0].ContainsByPredicate([&](const FKey& Key) { return !Info.Keys[1].Contains(Key); });
		if (bDiffers)
		{
			Differences.Add(Info.DisplayName.IsEmpty() ? FText::FromName(Info.Name) : Info.DisplayName);
		}
	}
	return Differences;
}

#undef LOCTEXT_NAMESPACE
