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
	LeftoverValues.Empty();
	for (const auto& [Key, Text] : Section)
	{
		const int32 Index = FindIndexByTag(FGameplayTag::RequestGameplayTag(Key, false));
		if (Index != INDEX_NONE)
		{
			Texts.Add(Index, Text);
		}
		else
		{
			LeftoverValues.Add(Key, Text);
		}
	}
	for (int32 Index = 0; Index < Settings.Num(); ++Index)
	{
		UNorvaSetting* Setting = ValueSettingAt(Index);
		if (!Setting || IsSavedElsewhere(Index))
		{
			continue;
		}
		FNorvaSettingsModelEntry& Entry = Entries[Index];
		Entry.DefaultValue = GetDefaultValue(Setting);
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
	TMap<FName, FString> Section = LeftoverValues;
	for (int32 Index = 0; Index < Settings.Num(); ++Index)
	{
		const UNorvaSetting* Setting = ValueSettingAt(Index);
		const FNorvaSettingsModelEntry& Entry = Entries[Index];
		if (!Setting || !Entry.bLoaded)
		{
			continue;
		}
		// Values kept elsewhere live there; values equal to the default stay out, so the default may change later.
		const bool bWrite = IsSavedElsewhere(Index) ? Entry.bKeepInStorage : Entry.Running != Entry.DefaultValue;
		if (bWrite)
		{
			Section.Add(Setting->Tag.GetTagName(), Entry.Running);
		}
	}
	Storage->WriteSection(Config.StorageKey, Section);
}
