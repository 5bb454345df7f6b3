// The model and its storage: the values of a section read in, and the kept
// values written back.
#include "Model/NorvaSettingsModel.h"

#include "Definitions/NorvaSetting.h"
#include "Storage/NorvaSettingsStorage.h"

void FNorvaSettingsModel::LoadValuesFromSection(const TMap<FName, FString>& Section)
{
	if (PendingConfirmation)
	{
		return;
	}
	DiscardPendingChanges();

	TMap<int32, FString> Texts;
	TMap<FName, FString> Leftovers;
	for (const auto& [Key, Text] : Section)
	{
		const int32 Index = FindIndexByTag(FGameplayTag::RequestGameplayTag(Key, false));
		if (Index != INDEX_NONE)
		{
			Texts.Add(Index, Text);
		}
		else
		{
			Leftovers.Add(Key, Text);
		}
	}
	// The section's unknown keys become this profile's.
	for (const TPair<FName, FString>& Old : LeftoverValues)
	{
		if (!Leftovers.Contains(Old.Key))
		{
			UnsavedLeftovers.Add(Old.Key, TOptional<FString>());
		}
	}
	for (const TPair<FName, FString>& New : Leftovers)
	{
		const FString* Old = LeftoverValues.Find(New.Key);
		if (!Old || *Old != New.Value)
		{
			UnsavedLeftovers.Add(New.Key, New.Value);
		}
	}
	LeftoverValues = MoveTemp(Leftovers);
	for (int32 Index = 0; Index < Settings.Num(); ++Index)
	{
		UNorvaSetting* Setting = ValueSettingAt(Index);
		if (!Setting || IsSavedElsewhere(Index))
		{
			continue;
		}
		FNorvaSettingsModelEntry& Entry = Entries[Index];
		const FString PreviousDefault = Entry.DefaultValue;
		Entry.DefaultValue = GetDefaultValue(Setting);
		if (Entry.DefaultValue != PreviousDefault)
		{
			// Whether the value is stored depends on the default.
			NoteChange(Index);
		}
		FString Normal;
		auto* Found = Texts.Find(Index);
		if (!Found || !Normalize(Index, *Found, Normal))
		{
			Normal = Entry.DefaultValue;
		}
		SetValue(Setting, Normal);
	}
	Apply(
		[this](const UNorvaSetting* Setting) {
			const int32 Index = FindIndex(Setting);
			return Index != INDEX_NONE && Setting->HasValue() && !IsSavedElsewhere(Index);
		},
		nullptr, false);
}

void FNorvaSettingsModel::WriteStorage()
{
	if (!Storage || !bHasLoaded)
	{
		return;
	}
	// Only the keys that may have changed: the section holds the rest already.
	TMap<FName, FString> Values;
	TArray<FName> Removed;
	for (const TPair<FName, TOptional<FString>>& Leftover : UnsavedLeftovers)
	{
		if (Leftover.Value.IsSet())
		{
			Values.Add(Leftover.Key, Leftover.Value.GetValue());
		}
		else
		{
			Removed.Add(Leftover.Key);
		}
	}
	UnsavedLeftovers.Empty();
	for (const int32 Index : UnsavedEntries)
	{
		States[Index].bListedUnsaved = false;
		const UNorvaSetting* Setting = Settings[Index];
		if (!Setting)
		{
			continue;
		}
		const FNorvaSettingsModelEntry& Entry = Entries[Index];
		// Values kept elsewhere live there; values equal to the default stay out, so the default may change later.
		const bool bWrite = ValueSettingAt(Index) && Entry.bLoaded && (IsSavedElsewhere(Index) ? Entry.bKeepInStorage : Entry.Running != Entry.DefaultValue);
		if (bWrite)
		{
			Values.Add(Setting->Tag.GetTagName(), Entry.Running);
		}
		else
		{
			Removed.Add(Setting->Tag.GetTagName());
		}
	}
	UnsavedEntries.Reset();
	if (!Values.IsEmpty() || !Removed.IsEmpty())
	{
		Storage->WriteKeys(Config.StorageKey, Values, Removed);
	}
}
