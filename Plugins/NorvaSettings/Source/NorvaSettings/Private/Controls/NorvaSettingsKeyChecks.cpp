/*
 * Decides whether a key may be given to a control row and finds rows that already use the same
 * key. CheckKey runs from the cheapest refusals to the comparison with other rows, and for a
 * single conflict calls itself once to see whether the two rows could trade keys. FindKeyConflicts
 * compares all rows for clashes that already exist. Both rely on summaries from BuildSummaries,
 * and rows clash only within the same column and a shared conflict group.
 */
#include "Controls/NorvaSettingsControls.h"

#include "Controls/NorvaSettingsControlsPrivate.h"
#include "InputAction.h"
#include "NorvaSettingsCoreKeyNames.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsControls"

namespace
{

FNorvaSettingsKeyCheckResult Answer(ENorvaSettingsKeyCheck Result, const FText& Reason = FText())
{
	FNorvaSettingsKeyCheckResult Out;
	Out.Result = Result;
	Out.Reason = Reason;
	return Out;
}
} // namespace

// Stricter than IsRowKey: an axis such as Gamepad_LeftX can appear in a row but cannot be chosen
// as a new key.
bool NorvaSettings::IsBindableKey(const FKey& Key)
{
	return Key.IsValid() && Key != EKeys::AnyKey && !Key.IsVirtual() && Key.IsBindableToActions() && !Key.IsDeprecated() &&
		!Key.IsTouch() && !Key.IsGesture() && !Key.IsAnalog();
}

bool NorvaSettings::IsKeyForColumn(const FKey& Key, ENorvaSettingsKeyColumn Column)
{
	return IsRowKey(Key) && GetKeyColumn(Key) == Column;
}

// Covers the stick's axes only; its press and its four direction keys give false.
bool NorvaSettings::IsRightStickKey(const FKey& Key)
{
	return Key == EKeys::Gamepad_Right2D || Key == EKeys::Gamepad_RightX || Key == EKeys::Gamepad_RightY;
}

FText NorvaSettings::FormatNameList(const TArray<FText>& Names)
{
	if (Names.IsEmpty())
	{
		return FText();
	}
	if (Names.Num() == 1)
	{
		return Names[0];
	}
	FText Joined = Names[0];
	// Stops before the last name, which is joined with "and" below. For A, B and C the loop runs
	// once to make "A, B", and the result is "A, B and C".
	for (int32 I = 1; I + 1 < Names.Num(); ++I)
	{
		Joined = FText::Format(FText::FromString("{0}{1}{2}"), Joined, LOCTEXT("NameSeparator", ", "), Names[I]);
	}
	return FText::Format(LOCTEXT("NamesAnd", "{0} and {1}"), Joined, Names.Last());
}

// Reserved keys count as taken even before user settings exist, and in that case OutAction is not
// written.
bool FNorvaSettingsControls::IsKeyTakenByFixedMapping(const TArray<FName>& ConflictGroups, const FKey& Key, const UInputAction** OutAction) const
{
	if (NorvaSettings::GetReservedKeys().Contains(Key))
	{
		return true;
	}
	return IsReady() && FindFixedMapping(ConflictGroups, Key, OutAction);
}

FNorvaSettingsKeyCheckResult FNorvaSettingsControls::CheckKey(FName MappingName, ENorvaSettingsKeyColumn Column, const FKey& Key) const
{
	return CheckKey(BuildSummaries(), MappingName, Column, Key, NAME_None, true);
}

// The first failing test decides the answer, so the order sets which reason the player sees.
// IgnoredRow is left out of the comparison, and bDetectSwap must be false in the nested call to
// end the recursion.
FNorvaSettingsKeyCheckResult FNorvaSettingsControls::CheckKey(const TArray<FNorvaSettingsMappingSummary>& Summaries, FName MappingName,
	ENorvaSettingsKeyColumn Column, const FKey& Key, FName IgnoredRow, bool bDetectSwap) const
{
	using ECheck = ENorvaSettingsKeyCheck;
	if (!IsReady())
	{
		return Answer(ECheck::NotReady, LOCTEXT("NotReady", "The controls are not available yet."));
	}
	const int32 Index = NorvaSettings::FindSummary(Summaries, MappingName);
	if (Index == INDEX_NONE || !Summaries[Index].Column(Column).IsRebindable())
	{
		return Answer(ECheck::NotRebindable, LOCTEXT("NotRebindable", "This key cannot be changed."));
	}
	const FNorvaSettingsMappingSummary& Summary = Summaries[Index];
	const FNorvaSettingsColumnSummary& Own = Summary.Column(Column);
	const FText KeyName = NorvaSettingsCore::GetKeyDisplayNameForPlayer(Key, LocalPlayer.Get());
	if (!NorvaSettings::IsBindableKey(Key))
	{
		return Answer(ECheck::NotBindable, FText::Format(LOCTEXT("NotBindable", "{0} cannot be bound."), KeyName));
	}
	if (!NorvaSettings::IsKeyForColumn(Key, Column))
	{
		return Answer(ECheck::WrongColumn, Column == ENorvaSettingsKeyColumn::Gamepad
				? FText::Format(LOCTEXT("WrongColumnPad", "{0} is not a gamepad button."), KeyName)
				: FText::Format(LOCTEXT("WrongColumnKeyboard", "{0} is not a keyboard key or mouse button."), KeyName));
	}
	// Tested before the reserved and conflict checks, so choosing the key a row already has is
	// never refused for those reasons.
	if (Key == Own.CurrentKey)
	{
		return Answer(ECheck::Unchanged);
	}
	if (NorvaSettings::GetReservedKeys().Contains(Key))
	{
		return Answer(ECheck::Reserved, FText::Format(LOCTEXT("Reserved", "{0} is reserved."), KeyName));
	}
	const UInputAction* FixedAction = nullptr;
	if (FindFixedMapping(Summary.ConflictGroups, Key, &FixedAction))
	{
		const FText ActionName = FixedAction && !FixedAction->ActionDescription.IsEmpty() ? FixedAction->ActionDescription
																						  : LOCTEXT("AnotherAction", "another action");
		return Answer(FixedAction && FixedAction->bReserveAllMappings ? ECheck::TakenByReservedAction : ECheck::TakenByFixedMapping,
			FText::Format(LOCTEXT("TakenByFixed", "{0} is used by {1}, which cannot be changed."), KeyName, ActionName));
	}

	FNorvaSettingsKeyCheckResult Result;
	for (int32 Other = 0; Other < Summaries.Num(); ++Other)
	{
		const FNorvaSettingsMappingSummary& O = Summaries[Other];
		if (Other == Index || O.MappingName == IgnoredRow || !O.Column(Column).ContextKey.IsValid() ||
			!O.Column(Column).GetUsedKeys().Contains(Key) || !O.SharesGroupWith(Summary.ConflictGroups))
		{
			continue;
		}
		// A reserving action outranks ordinary conflicts: it returns at once with itself as the
		// only conflicting row, dropping those collected so far.
		if (O.Action && O.Action->bReserveAllMappings)
		{
			FNorvaSettingsKeyCheckResult Reserved =
				Answer(ECheck::TakenByReservedAction, FText::Format(LOCTEXT("TakenByReserved", "{0} is reserved for {1}."), KeyName, O.DisplayName));
			Reserved.ConflictingRows = {O.MappingName};
			return Reserved;
		}
		Result.ConflictingRows.Add(O.MappingName);
	}
	if (Result.ConflictingRows.IsEmpty())
	{
		return Answer(ECheck::Accepted);
	}
	Result.Result = ECheck::Conflict;
	if (bDetectSwap && Result.ConflictingRows.Num() == 1)
	{
		const int32 OtherIndex = NorvaSettings::FindSummary(Summaries, Result.ConflictingRows[0]);
		// If Jump has Space and Crouch has C, giving C to Jump asks whether Crouch would accept
		// Space with Jump ignored. Jump has to be ignored because it still holds Space at this
		// point. Any answer but Accepted rules the swap out.
		Result.bCanSwap = OtherIndex != INDEX_NONE && Summaries[OtherIndex].Column(Column).IsRebindable() &&
			NorvaSettings::IsKeyForColumn(Own.CurrentKey, Column) &&
			CheckKey(Summaries, Result.ConflictingRows[0], Column, Own.CurrentKey, MappingName, false).Result == ECheck::Accepted;
	}
	FText Names;
	for (int32 I = 0; I < Result.ConflictingRows.Num(); ++I)
	{
		const int32 Found = NorvaSettings::FindSummary(Summaries, Result.ConflictingRows[I]);
		const FText Name = Found != INDEX_NONE ? Summaries[Found].DisplayName : LOCTEXT("AnotherRow", "another action");
		Names = I == 0 ? Name : FText::Format(FText::FromString("{0}{1}{2}"), Names, LOCTEXT("RowSeparator", ", "), Name);
	}
	Result.Reason = FText::Format(LOCTEXT("Conflict", "{0} is already used by {1}."), KeyName, Names);
	return Result;
}

// Compares each row with the later ones, per column and per used key, so a conflict lists its rows
// in display order. A row using several keys can appear in several conflicts.
TArray<FNorvaSettingsKeyConflict> FNorvaSettingsControls::FindKeyConflicts() const
{
	TArray<FNorvaSettingsKeyConflict> Conflicts;
	const TArray<FNorvaSettingsMappingSummary> Summaries = BuildSummaries();
	for (const ENorvaSettingsKeyColumn Column : {ENorvaSettingsKeyColumn::KeyboardMouse, ENorvaSettingsKeyColumn::Gamepad})
	{
		// Rows already listed as later rows of a conflict over a key, by key.
		TMap<FKey, TArray<int32>> Listed;
		for (int32 First = 0; First < Summaries.Num(); ++First)
		{
			const FNorvaSettingsColumnSummary& C = Summaries[First].Column(Column);
			if (!C.ContextKey.IsValid())
			{
				continue;
			}
			for (const FKey& Key : C.GetUsedKeys())
			{
				// If rows 0, 1 and 2 share a group and all use F, row 0 reports all three; rows 1
				// and 2 are then skipped for F, so the clash isn't repeated.
				if (Listed.FindOrAdd(Key).Contains(First))
				{
					continue;
				}
				FNorvaSettingsKeyConflict Conflict;
				Conflict.Key = Key;
				Conflict.Column = Column;
				Conflict.Rows = {Summaries[First].MappingName};
				for (int32 Later = First + 1; Later < Summaries.Num(); ++Later)
				{
					const FNorvaSettingsColumnSummary& L = Summaries[Later].Column(Column);
					if (L.ContextKey.IsValid() && L.GetUsedKeys().Contains(Key) &&
						Summaries[Later].SharesGroupWith(Summaries[First].ConflictGroups))
					{
						Conflict.Rows.Add(Summaries[Later].MappingName);
						Listed.FindOrAdd(Key).Add(Later);
					}
				}
				if (Conflict.Rows.Num() >= 2)
				{
					Conflicts.Add(Conflict);
				}
			}
		}
	}
	return Conflicts;
}

#undef LOCTEXT_NAMESPACE
