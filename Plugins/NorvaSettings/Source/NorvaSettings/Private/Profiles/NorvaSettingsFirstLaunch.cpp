/*
 * Records which version of the first-launch setup a player has been through and works out which
 * setup steps have something to show. The version is one entry in the shared meta section, so
 * writes read the section, change that entry and put the whole back. IsDue compares the stored
 * version with the project's, and the step functions filter each step's rows through the player's
 * view.
 */
#include "Profiles/NorvaSettingsFirstLaunch.h"

#include "Misc/StringUtils.h"
#include "Definitions/NorvaSetting.h"
#include "Bindings/NorvaSettingBindingClasses.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Module/NorvaSettingsProjectSettings.h"
#include "Storage/NorvaSettingsStorage.h"


namespace
{
const FName VersionKey("FirstLaunchVersion");

/** The shared ".Meta" section, the record's home. */
FNorvaSettingsStorageKey RecordKey()
{
	return FNorvaSettingsStorageKey().ToMeta();
}

TMap<FName, FString> ReadRecordSection(UNorvaSettingsStorage* Storage)
{
	TMap<FName, FString> Section;
	// A failed read may leave entries behind, so the map is emptied; a null storage also gives an
	// empty map.
	if (Storage && !Storage->ReadSection(RecordKey(), Section))
	{
		Section.Empty();
	}
	return Section;
}
} // namespace

int32 FNorvaSettingsFirstLaunchRecord::ReadVersion(UNorvaSettingsStorage* Storage)
{
	const TMap<FName, FString> Section = ReadRecordSection(Storage);
	auto* Found = Section.Find(VersionKey);
	int64 Version = 0;
	// Missing, unreadable or out-of-range text counts as version 0: "3" gives 3, while "-1" and
	// "3000000000" give 0.
	if (!Found || !StringUtils::ParseInteger(*Found, Version) || Version < 0 || Version > MAX_int32)
	{
		return 0;
	}
	return int32(Version);
}

bool FNorvaSettingsFirstLaunchRecord::IsDue(UNorvaSettingsStorage* Storage)
{
	return ReadVersion(Storage) < UNorvaSettingsProjectSettings::Get()->FirstLaunchVersion;
}

void FNorvaSettingsFirstLaunchRecord::WriteVersion(UNorvaSettingsStorage* Storage, int32 Version)
{
	if (!Storage)
	{
		return;
	}
	TMap<FName, FString> Section = ReadRecordSection(Storage);
	Section.Add(VersionKey, FString::FromInt(Version));
	Storage->WriteSection(RecordKey(), Section);
	Storage->Flush();
}

void FNorvaSettingsFirstLaunchRecord::Reset(UNorvaSettingsStorage* Storage)
{
	TMap<FName, FString> Section = ReadRecordSection(Storage);
	// A null storage stops here too, because its section is empty and nothing is removed, so
	// Storage is not dereferenced below.
	if (Section.Remove(VersionKey) == 0)
	{
		return;
	}
	Storage->WriteSection(RecordKey(), Section);
	Storage->Flush();
}

void FNorvaSettingsFirstLaunchStep::GetSettingsToShow(
	const FNorvaSettingsFirstLaunchStep& Step, const FNorvaSettingsPlayerView& View, TArray<UNorvaSetting*>& InOutSettings)
{
	for (const FNorvaSettingsFirstLaunchRow& Row : Step.Rows)
	{
		if (!Row.Setting.IsValid())
		{
			continue;
		}
		UNorvaSetting* Setting = View.FindSetting(Row.Setting);
		if (!Setting || (Setting->GetBinding() && Setting->GetBinding()->IsA(UNorvaSettingAccessibilitySetupBinding::StaticClass())))
		{
			continue;
		}
		if (!Setting->HasValue() || !View.IsSettingVisible(Setting))
		{
			continue;
		}
		// Adds to what the caller passed in, so a setting listed in two rows appears once.
		InOutSettings.AddUnique(Setting);
	}
}

TArray<int32> NorvaSettings::GetFirstLaunchStepsToShow(const FNorvaSettingsPlayerView& View, const TArray<FNorvaSettingsFirstLaunchStep>& Steps)
{
	TArray<int32> Indexes;
	for (int32 Index = 0; Index < Steps.Num(); ++Index)
	{
		// A fresh list per step lets a setting shared by two steps count for both.
		TArray<UNorvaSetting*> Shown;
		FNorvaSettingsFirstLaunchStep::GetSettingsToShow(Steps[Index], View, Shown);
		if (!Shown.IsEmpty())
		{
			Indexes.Add(Index);
		}
	}
	return Indexes;
}

TArray<int32> NorvaSettings::GetFirstLaunchStepsToShow(const FNorvaSettingsPlayerView& View)
{
	return GetFirstLaunchStepsToShow(View, UNorvaSettingsProjectSettings::Get()->FirstLaunchSteps);
}
