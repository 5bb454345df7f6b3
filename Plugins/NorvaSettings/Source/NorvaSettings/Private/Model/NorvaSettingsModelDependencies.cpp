// The model's dependency tracking: while a setting's binding computes
// something (its default, options, lock reason), every value it reads
// through the model is recorded, so that a change of that value checks the
// reader again.
#include "Model/NorvaSettingsModel.h"

#include "Definitions/NorvaSetting.h"
#include "NorvaSettingsCoreSetupProblem.h"

namespace
{
/** Deeper re-checks than this stop with the DependencyDepth warning. */
constexpr int32 MaxDependencyChainDepth = 3;
} // namespace

// ---------------------------------------------------------------------------
// Value source

void FNorvaSettingsModel::RecordDependency(int32 Index)
{
	// DependencyRecorder is INDEX_NONE while no binding's computation is being tracked, so an
	// ordinary read leaves no trace. A setting that reads its own value is skipped too, or its own
	// change would check it again.
	if (DependencyRecorder == INDEX_NONE || Index == INDEX_NONE || Index == DependencyRecorder)
	{
		return;
	}
	// Stored from the value read to its readers, the direction CheckDependents looks it up in. If
	// setting 5 reads setting 2, 5 joins the list under 2, once however often it reads.
	TArray<int32>& Readers = Dependents.FindOrAdd(Index);
	Readers.AddUnique(DependencyRecorder);
}

// The value source: Value and Applied are known once an entry is loaded; the
// running value may be known before (kept in storage).
bool FNorvaSettingsModel::ReadSourceText(int32 Index, FString FNorvaSettingsModelEntry::*Text, FString& OutValue) const
{
	if (!ValueSettingAt(Index))
	{
		return false;
	}
	const FNorvaSettingsModelEntry& Entry = Entries[Index];
	if (!Entry.bLoaded && !(Text == &FNorvaSettingsModelEntry::Running && Entry.bRunningKnown))
	{
		return false;
	}
	OutValue = Entry.*Text;
	return true;
}

bool FNorvaSettingsModel::GetValue(const FGameplayTag& SettingTag, FString& OutValue)
{
	const int32 Index = FindIndexByTag(SettingTag);
	RecordDependency(Index);
	return ReadSourceText(Index, &FNorvaSettingsModelEntry::Value, OutValue);
}

bool FNorvaSettingsModel::GetValueByBinding(const UClass* BindingClass, FString& OutValue)
{
	const int32 Index = FindIndexByBinding(BindingClass);
	RecordDependency(Index);
	return ReadSourceText(Index, &FNorvaSettingsModelEntry::Value, OutValue);
}

bool FNorvaSettingsModel::GetRunningValue(const FGameplayTag& SettingTag, FString& OutValue)
{
	// Reads of the running or applied value are not recorded: just the two reads of Value make the
	// reader a dependent.
	return ReadSourceText(FindIndexByTag(SettingTag), &FNorvaSettingsModelEntry::Running, OutValue);
}

bool FNorvaSettingsModel::GetRunningValueByBinding(const UClass* BindingClass, FString& OutValue)
{
	return ReadSourceText(FindIndexByBinding(BindingClass), &FNorvaSettingsModelEntry::Running, OutValue);
}

bool FNorvaSettingsModel::GetAppliedValue(const FGameplayTag& SettingTag, FString& OutValue)
{
	return ReadSourceText(FindIndexByTag(SettingTag), &FNorvaSettingsModelEntry::Applied, OutValue);
}

bool FNorvaSettingsModel::GetAppliedValueByBinding(const UClass* BindingClass, FString& OutValue)
{
	return ReadSourceText(FindIndexByBinding(BindingClass), &FNorvaSettingsModelEntry::Applied, OutValue);
}

// ---------------------------------------------------------------------------
// Dependencies

void FNorvaSettingsModel::CheckDependents(int32 Index)
{
	auto* Found = Dependents.Find(Index);
	if (!Found || (*Found).IsEmpty())
	{
		return;
	}
	// Copied because the normalizing and the reset below can run bindings whose reads record new
	// dependencies, which may move the map's arrays under the loop.
	const TArray<int32> ToCheck = *Found;
	const int32 Depth = DependencyChainDepth;
	++DependencyChainDepth;
	for (int32 Dependent : ToCheck)
	{
		UNorvaSetting* Setting = ValueSettingAt(Dependent);
		if (!Setting || !Entries[Dependent].bLoaded)
		{
			continue;
		}
		FString Normal;
		// A value that still normalizes stays as it is; the normalized text itself is not used.
		if (Normalize(Dependent, Entries[Dependent].Value, Normal))
		{
			continue;
		}
		// Counted from 0: with A changed and B to F each following the one before, B, C, D and E
		// are reset at depths 0 to 3, and F, at depth 4, brings the warning. Leaving by break
		// still restores the depth below.
		if (Depth > MaxDependencyChainDepth)
		{
			ReportDependencyDepth(Index);
			break;
		}
		// The default is asked for now, so it can follow the change too. This set can lead back
		// into CheckDependents one level deeper.
		SetValue(Setting, GetDefaultValue(Setting));
	}
	DependencyChainDepth = Depth;
}

void FNorvaSettingsModel::ReportDependencyDepth(int32 Index)
{
	const UNorvaSetting* Setting = Settings[Index];
	NorvaSettingsCore::ReportSetupProblem(Setting, EMessageSeverity::Warning,
		FText::Format(NSLOCTEXT("NorvaSettingsModel", "DependencyDepth",
						  "Norva Settings: the settings that follow '{0}' were not all checked again: more than {1} settings follow each other "
						  "in a chain or a circle, so a setting can keep a value its options no longer offer."),
			Setting ? Setting->GetDisplayNameOrTag() : FText::GetEmpty(), FText::AsNumber(MaxDependencyChainDepth + 1)),
		NSLOCTEXT("NorvaSettingsModel", "DependencyDepthFix",
			"Check the bindings whose options or default read other settings (Get Other Setting Value): two settings whose options read "
			"each other can never settle."));
}
