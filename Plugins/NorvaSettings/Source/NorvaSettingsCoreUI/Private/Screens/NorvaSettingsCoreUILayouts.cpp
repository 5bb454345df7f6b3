#include "Screens/NorvaSettingsCoreUILayouts.h"

#include "Algo/Sort.h"
#include "NorvaSettingsCoreUISettings.h"
#include "Templates/NorvaSettingsCoreUITemplate.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"

namespace
{
const FName HubId("Hub");

/** The project's template class for an extra id; null for built-in ids, none and ids without a class. */
const TSoftClassPtr<UUserWidget>* FindExtraTemplateClass(FName LayoutId)
{
	if (LayoutId.IsNone() || NorvaSettingsCoreUI::GetBuiltInLayoutIds().Contains(LayoutId))
	{
		return nullptr;
	}
	const TSoftClassPtr<UUserWidget>* Class = UNorvaSettingsCoreUISettings::Get()->TemplateClasses.Find(LayoutId);
	return Class && !Class->IsNull() ? Class : nullptr;
}

/** What one extra id's class gave, for one theme generation. */
struct FLayoutDensityEntry
{
	FSoftObjectPath ClassPath;
	int32 Generation = 0;
	ENorvaSettingsCoreUIDensity Density = ENorvaSettingsCoreUIDensity::Standard;
};

TMap<FName, FLayoutDensityEntry>& LayoutDensityCache()
{
	// Never destroyed, as the ids below.
	static TMap<FName, FLayoutDensityEntry>* const Cache = new TMap<FName, FLayoutDensityEntry>();
	return *Cache;
}
} // namespace

namespace NorvaSettingsCoreUI
{
const TArray<FName>& GetBuiltInLayoutIds()
{
	// Never destroyed: a theme change while an engine is torn down by the program's statics still resolves layouts.
	static const TArray<FName>* const Ids = new TArray<FName>{FName("Tabs"), FName("Rail"), FName("Panel"), HubId, FName("Drawer")};
	return *Ids;
}

bool IsKnownLayout(FName LayoutId)
{
	return !LayoutId.IsNone() && (GetBuiltInLayoutIds().Contains(LayoutId) || FindExtraTemplateClass(LayoutId));
}

TArray<FName> GetLayoutOptions()
{
	TArray<FName> Extra;
	for (const auto& Entry : UNorvaSettingsCoreUISettings::Get()->TemplateClasses)
	{
		if (FindExtraTemplateClass(Entry.Key) && !Extra.Contains(Entry.Key))
		{
			Extra.Add(Entry.Key);
		}
	}
	Algo::Sort(Extra, [](FName A, FName B) { return FString(A.ToString()).Compare(B.ToString(), ESearchCase::IgnoreCase) < 0; });
	TArray<FName> Options = GetBuiltInLayoutIds();
	Options.Append(Extra);
	return Options;
}

void ReportMissingTemplateClass(FName LayoutId, const FString& ClassPath)
{
	ReportMissingClass(UNorvaSettingsCoreUISettings::Get(), ClassPath,
		FText::Format(NSLOCTEXT("NorvaSettingsCoreUILayouts", "TemplateClassField", "Plugins > Norva Settings Core UI > Template Classes > {0}"),
			FText::FromName(LayoutId)));
}

ENorvaSettingsCoreUIDensity GetLayoutDensity(FName LayoutId)
{
	if (LayoutId == HubId)
	{
		return ENorvaSettingsCoreUIDensity::Large;
	}
	const TSoftClassPtr<UUserWidget>* ClassRef = FindExtraTemplateClass(LayoutId);
	if (!ClassRef)
	{
		return ENorvaSettingsCoreUIDensity::Standard;
	}
	// Every restyle asks; the class is loaded (or found missing and reported) once per theme generation.
	const UNorvaSettingsCoreUIThemeSubsystem* Subsystem = UNorvaSettingsCoreUIThemeSubsystem::Get();
	const int32 Generation = Subsystem ? Subsystem->GetGeneration() : 0;
	if (const FLayoutDensityEntry* Cached = LayoutDensityCache().Find(LayoutId);
		Cached && Cached->Generation == Generation && Cached->ClassPath == ClassRef->ToSoftObjectPath())
	{
		return Cached->Density;
	}
	FLayoutDensityEntry Entry;
	Entry.ClassPath = ClassRef->ToSoftObjectPath();
	Entry.Generation = Generation;
	UClass* Loaded = ClassRef->LoadSynchronous();
	if (Loaded && Loaded->IsChildOf(UNorvaSettingsCoreUITemplate::StaticClass()))
	{
		Entry.Density = GetDefault<UNorvaSettingsCoreUITemplate>(Loaded)->GetPreferredDensity();
	}
	else
	{
		ReportMissingTemplateClass(LayoutId, ClassRef->ToString());
	}
	LayoutDensityCache().Add(LayoutId, Entry);
	return Entry.Density;
}
} // namespace NorvaSettingsCoreUI
