/*
 * Looks up settings and categories in a collection, lists the ones shared over the network, and
 * decides which collection is used: the configured asset or the built-in library. Lookups walk the
 * categories in their stored order, so the first match wins when a tag occurs twice. Empty slots
 * in a category are skipped when settings are gathered, which lets callers of GetAllSettings use
 * its entries without a null check.
 */
#include "Definitions/NorvaSettingsCollection.h"

#include "NorvaSettingsCoreSetupProblem.h"
#include "Library/NorvaSettingsDefaultLibrary.h"

namespace
{

/** Where the framework's icon set is registered; the UI module may not be loaded at all. */
constexpr const TCHAR* IconEnumPath = TEXT("/Script/NorvaSettingsCoreUI.ENorvaSettingsCoreUIIcon");
} // namespace

UNorvaSetting* UNorvaSettingsCollection::FindSetting(FGameplayTag SettingTag) const
{
	// Without this test an empty tag would match the first setting that has no tag.
	if (!SettingTag.IsValid())
	{
		return nullptr;
	}
	for (const FNorvaSettingsCategory& Category : Categories)
	{
		for (UNorvaSetting* Setting : Category.Settings)
		{
			if (Setting && Setting->Tag == SettingTag)
			{
				return Setting;
			}
		}
	}
	return nullptr;
}

TArray<FName> UNorvaSettingsCollection::GetIconOptions()
{
	TArray<FName> Names{NAME_None};
	// This finds the enum only if it is already in memory and does not load it. Without the UI
	// module the list holds just None.
	const UEnum* Icons = FindObject<UEnum>(nullptr, IconEnumPath);
	if (!Icons)
	{
		return Names;
	}
	for (int32 Index = 0; Index < Icons->NumEnums(); ++Index)
	{
		if (Icons->IsHiddenByIndex(Index))
		{
			continue;
		}
		const FName Name(Icons->GetNameStringByIndex(Index));
		if (!Name.IsNone())
		{
			Names.Add(Name);
		}
	}
	return Names;
}

TArray<UNorvaSetting*> UNorvaSettingsCollection::GetNetworkSharedSettings() const
{
	TArray<UNorvaSetting*> Shared;
	for (UNorvaSetting* Setting : GetAllSettings())
	{
		// One setting per tag is kept, the first that is shared. An earlier setting with the same
		// tag that is not shared does not claim the tag, since only Shared is searched.
		const bool bTagTaken = Shared.ContainsByPredicate([Setting](const UNorvaSetting* S) { return S->Tag == Setting->Tag; });
		if (Setting->IsNetworkShared() && !bTagTaken)
		{
			Shared.Add(Setting);
		}
	}
	return Shared;
}

TArray<UNorvaSetting*> UNorvaSettingsCollection::GetAllSettings() const
{
	TArray<UNorvaSetting*> All;
	for (const FNorvaSettingsCategory& Category : Categories)
	{
		for (UNorvaSetting* Setting : Category.Settings)
		{
			if (Setting)
			{
				All.Add(Setting);
			}
		}
	}
	return All;
}

int32 UNorvaSettingsCollection::FindCategoryIndex(const FGameplayTag& CategoryTag) const
{
	if (!CategoryTag.IsValid())
	{
		return INDEX_NONE;
	}
	return Categories.IndexOfByPredicate([&CategoryTag](const FNorvaSettingsCategory& Category) { return Category.Tag == CategoryTag; });
}

int32 UNorvaSettingsCollection::FindCategoryIndexOfSetting(const UNorvaSetting* Setting) const
{
	// A null pointer would otherwise match an empty slot in a category.
	if (!Setting)
	{
		return INDEX_NONE;
	}
	return Categories.IndexOfByPredicate([Setting](const FNorvaSettingsCategory& Category) {
		// Compares the object itself, not its tag, so another setting with the same tag does not
		// count.
		return Category.Settings.ContainsByPredicate([Setting](const TObjectPtr<UNorvaSetting>& Held) { return Held.Get() == Setting; });
	});
}

// ---------------------------------------------------------------------------

UNorvaSettingsCollection* FNorvaSettingsCollectionSource::GetCollection(const TSoftObjectPtr<UNorvaSettingsCollection>& CollectionReference,
	UObject* Outer, const UObject* ProblemContext, bool& bOutUsingBuiltInLibrary)
{
	// An unset reference is a deliberate choice of the built-in library and reports no problem.
	if (!CollectionReference.IsNull())
	{
		// An asset already in memory is used directly, without looking for its package.
		if (UNorvaSettingsCollection* Loaded = CollectionReference.Get())
		{
			bOutUsingBuiltInLibrary = false;
			return Loaded;
		}
		// Checked first so that a load is not attempted for a package that does not exist. The
		// load itself blocks until it is done.
		if (FPackageName::DoesPackageExist(CollectionReference.GetLongPackageName()))
		{
			if (UNorvaSettingsCollection* Loaded = CollectionReference.LoadSynchronous())
			{
				bOutUsingBuiltInLibrary = false;
				return Loaded;
			}
		}
		// A missing asset, or one of another class, never stops the game: the built-in library stands in.
		NorvaSettingsCore::ReportSetupProblem(ProblemContext, EMessageSeverity::Error,
			FText::Format(NSLOCTEXT("NorvaSettingsCollectionSource", "MissingCollection",
							  "Norva Settings: the collection {0} named in Project Settings > Plugins > Norva Settings could not be loaded, so the "
							  "built-in library is used instead."),
				FText::FromString(CollectionReference.ToString())),
			NSLOCTEXT("NorvaSettingsCollectionSource", "MissingCollectionFix",
				"Assign an existing Norva Settings Collection asset, or clear the field to use the built-in library on purpose. In a packaged "
				"game, check that the asset was cooked: the Norva Settings editor module adds it to every cook."));
	}
	// Reached both by an unset reference and by a failed load; the flag alone does not tell the
	// two apart.
	bOutUsingBuiltInLibrary = true;
	return FNorvaSettingsDefaultLibrary::BuildCollection(Outer, NAME_None, RF_NoFlags);
}
