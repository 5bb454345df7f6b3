/*
 * Changes, swaps and resets single controls in the active key profile, and tracks the dialog in
 * which a player presses a new key. RebindKey checks a key first, then writes it through ApplyKey,
 * which rereads the rows to see whether it took. The dialog runs from Begin to Finish, and on to
 * ConfirmSwap if the key belongs to another row that can trade. Its closing paths go through End,
 * which resets the state and tells listeners. The resets also clear swap bookkeeping, since
 * restored defaults no longer contain the swaps.
 */
#include "Controls/NorvaSettingsControls.h"

#include "Controls/NorvaSettingsControlsPrivate.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsControls"

// Ids match without regard to case. The pointer leads into the SwapState map and may not be kept
// across adding or removing entries; null means the profile has no state yet.
FNorvaSettingsProfileSwapState* FNorvaSettingsControls::FindSwapState(const FString& ProfileId)
{
	for (auto& [Id, State] : SwapState)
	{
		if (Id.Equals(ProfileId, ESearchCase::IgnoreCase))
		{
			return &State;
		}
	}
	return nullptr;
}

FNorvaSettingsProfileSwapState& FNorvaSettingsControls::FindOrAddSwapState(const FString& ProfileId)
{
	if (FNorvaSettingsProfileSwapState* Found = FindSwapState(ProfileId))
	{
		return *Found;
	}
	return SwapState.FindOrAdd(ProfileId);
}

// Success means that the column shows the key afterwards. Slot and device come from the summary,
// so it must describe the rows as they are now.
bool FNorvaSettingsControls::ApplyKey(const FNorvaSettingsMappingSummary& Summary, ENorvaSettingsKeyColumn Column, const FKey& Key)
{
	UEnhancedInputUserSettings* Settings = UserSettings.Get();
	if (!Settings)
	{
		return false;
	}
	const FNorvaSettingsColumnSummary& C = Summary.Column(Column);
	FMapPlayerKeyArgs Args;
	Args.MappingName = Summary.MappingName;
	Args.Slot = C.Slot;
	Args.NewKey = Key;
	Args.HardwareDeviceId = C.HardwareDeviceId;
	Args.ProfileIdString = Settings->GetActiveKeyProfileId();
	FGameplayTagContainer Failure;
	Settings->MapPlayerKey(Args, Failure);
	// Enhanced Input's verdict is read from the rows: the column must now have the key.
	const TArray<FNorvaSettingsMappingSummary> After = BuildSummaries();
	const int32 Index = NorvaSettings::FindSummary(After, Summary.MappingName);
	return Index != INDEX_NONE && After[Index].Column(Column).CurrentKey == Key;
}

// Writes an accepted key and saves at once. A key taken by another row is traded only if
// bSwapWhenTaken is set; otherwise the conflict is returned with nothing changed, so that the
// caller can ask the player first. An unknown mapping returns whatever CheckKey said.
FNorvaSettingsKeyCheckResult FNorvaSettingsControls::RebindKey(FName MappingName, ENorvaSettingsKeyColumn Column, const FKey& Key, bool bSwapWhenTaken)
{
	const TArray<FNorvaSettingsMappingSummary> Summaries = BuildSummaries();
	FNorvaSettingsKeyCheckResult Result = CheckKey(Summaries, MappingName, Column, Key, NAME_None, true);
	const int32 Index = NorvaSettings::FindSummary(Summaries, MappingName);
	if (Index == INDEX_NONE)
	{
		return Result;
	}
	const FNorvaSettingsMappingSummary& Summary = Summaries[Index];
	if (Result.Result == ENorvaSettingsKeyCheck::Accepted)
	{
		if (ApplyKey(Summary, Column, Key))
		{
			SaveKeySettings();
			return Result;
		}
		Result.Result = ENorvaSettingsKeyCheck::NotRebindable;
		Result.Reason = LOCTEXT("MapFailed", "This key cannot be changed.");
		return Result;
	}
	if (Result.Result != ENorvaSettingsKeyCheck::Conflict || !Result.bCanSwap || !bSwapWhenTaken)
	{
		return Result;
	}

	const FKey OldKey = Summary.Column(Column).CurrentKey;
	++BatchDepth;
	bool bDone = false;
	// The other row is moved first, which frees the wanted key. With Jump on Space and Crouch on
	// C, asking for C on Jump puts Crouch on Space and then Jump on C. Only the first conflicting
	// row takes part.
	const int32 OtherIndex = NorvaSettings::FindSummary(Summaries, Result.ConflictingRows[0]);
	if (OtherIndex != INDEX_NONE && ApplyKey(Summaries[OtherIndex], Column, OldKey))
	{
		bDone = ApplyKey(Summary, Column, Key);
		if (!bDone)
		{
			// The second change failed: the other row gets its key back, so both stay as they were.
			ApplyKey(Summaries[OtherIndex], Column, Key);
		}
	}
	SaveKeySettings();
	EndBatch();
	Result.Result = bDone ? ENorvaSettingsKeyCheck::Accepted : ENorvaSettingsKeyCheck::NotRebindable;
	Result.Reason = bDone ? FText() : LOCTEXT("SwapFailed", "The keys could not be swapped.");
	return Result;
}

// Restores the defaults of one row in the active profile, in all its slots. Returns false if the
// row is not found.
bool FNorvaSettingsControls::ResetControlRow(FName MappingName)
{
	UEnhancedInputUserSettings* Settings = UserSettings.Get();
	FNorvaSettingsControlRow Row;
	if (!Settings || !FindControlRow(MappingName, Row))
	{
		return false;
	}
	++BatchDepth;
	FMapPlayerKeyArgs Args;
	Args.MappingName = MappingName;
	Args.ProfileIdString = Settings->GetActiveKeyProfileId();
	FGameplayTagContainer Failure;
	Settings->ResetAllPlayerKeysInRow(Args, Failure);
	// The row's restored defaults have the player's swaps to come again.
	if (FNorvaSettingsProfileSwapState* State = FindSwapState(Settings->GetActiveKeyProfileId()))
	{
		// ComputeSwapKeys treats an uncovered mapping on its default key as new and applies the
		// swaps in the mask to it. If the name stayed listed, the row would keep its unswapped
		// defaults.
		State->CoveredMappings.Remove(MappingName);
	}
	Refresh();
	EndBatch();
	SaveKeySettings();
	return true;
}

// Resets the active profile only; other profiles keep their keys and swap state.
bool FNorvaSettingsControls::ResetAllControls()
{
	UEnhancedInputUserSettings* Settings = UserSettings.Get();
	if (!Settings)
	{
		return false;
	}
	++BatchDepth;
	const FString ProfileId = Settings->GetActiveKeyProfileId();
	FGameplayTagContainer Failure;
	Settings->ResetKeyProfileIdToDefault(ProfileId, Failure);
	// The whole entry goes, because a leftover mask would claim that the fresh defaults are
	// already swapped. Removing through the iterator keeps the loop valid.
	for (auto It = SwapState.CreateIterator(); It; ++It)
	{
		if (It.Key().Equals(ProfileId, ESearchCase::IgnoreCase))
		{
			It.RemoveCurrent();
		}
	}
	Refresh();
	EndBatch();
	SaveKeySettings();
	return true;
}

// Starts waiting for a key. Returns false if the row is unknown or its slot is missing or
// read-only.
bool FNorvaSettingsKeyRebind::Begin(FName InMappingName, ENorvaSettingsKeyColumn InColumn)
{
	if (bActive)
	{
		// Runs before the checks, so a running attempt is over even if the new one is refused.
		End();
	}
	FNorvaSettingsControlRow Row;
	if (!Controls.FindControlRow(InMappingName, Row))
	{
		return false;
	}
	const FNorvaSettingsKeySlot& Slot = Row.GetSlot(InColumn);
	if (!Slot.bAvailable || Slot.bReadOnly)
	{
		return false;
	}
	MappingName = InMappingName;
	Column = InColumn;
	LastResult = FNorvaSettingsKeyCheckResult();
	bActive = true;
	OnRebindStateChanged.Broadcast();
	return true;
}

// Takes the pressed key. Outside an attempt, or while a swap waits for confirmation, it is refused
// and LastResult stays as it was.
FNorvaSettingsKeyCheckResult FNorvaSettingsKeyRebind::Finish(const FKey& Key)
{
	if (!bActive || bAwaitingSwap)
	{
		FNorvaSettingsKeyCheckResult Refused;
		Refused.Result = ENorvaSettingsKeyCheck::NotRebindable;
		return Refused;
	}
	LastResult = Controls.RebindKey(MappingName, Column, Key, false);
	switch (LastResult.Result)
	{
	case ENorvaSettingsKeyCheck::Conflict:
		// The key is held in PendingKey until ConfirmSwap or Cancel. A conflict that cannot be
		// swapped leaves the attempt open, so another key can be tried.
		if (LastResult.bCanSwap)
		{
			bAwaitingSwap = true;
			PendingKey = Key;
			OnRebindStateChanged.Broadcast();
		}
		break;
	case ENorvaSettingsKeyCheck::Accepted:
	case ENorvaSettingsKeyCheck::Unchanged:
	case ENorvaSettingsKeyCheck::NotRebindable:
	case ENorvaSettingsKeyCheck::NotReady:
		End();
		break;
	default:
		// The player may press another key.
		break;
	}
	return LastResult;
}

bool FNorvaSettingsKeyRebind::ConfirmSwap()
{
	if (!bActive || !bAwaitingSwap)
	{
		return false;
	}
	// RebindKey checks the key again, so changes made since the question was asked are taken into
	// account. End has to wait until afterwards, because it clears the mapping name and the
	// pending key.
	LastResult = Controls.RebindKey(MappingName, Column, PendingKey, true);
	End();
	return LastResult.Result == ENorvaSettingsKeyCheck::Accepted || LastResult.Result == ENorvaSettingsKeyCheck::Unchanged;
}

// Nothing is written while an attempt is open, so there is no key to restore.
void FNorvaSettingsKeyRebind::Cancel()
{
	if (bActive)
	{
		End();
	}
}

// LastResult is left alone, so the outcome can still be read after the attempt. The flags are
// cleared before the broadcast, so listeners see the finished state.
void FNorvaSettingsKeyRebind::End()
{
	bActive = false;
	bAwaitingSwap = false;
	MappingName = NAME_None;
	PendingKey = FKey();
	OnRebindStateChanged.Broadcast();
}

#undef LOCTEXT_NAMESPACE
