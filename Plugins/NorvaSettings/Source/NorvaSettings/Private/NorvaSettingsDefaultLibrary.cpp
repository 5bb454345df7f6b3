/*
 * Builds a settings collection in code and fills it with the built-in categories. The category
 * table is turned into entries of the new collection one by one, so the table's order becomes the
 * collection's order.
 */
#include "NorvaSettingsDefaultLibrary.h"

#include "NorvaSettingsCollection.h"
#include "NorvaSettingsTags.h"

namespace
{
struct FBuiltInCategory
{
	FText DisplayName;
	FGameplayTag Tag;
	const char* Icon;
	// Set for Graphics alone among the built-in rows.
	bool bShowVideoMemory;
};

/** The categories in display order; each icon is the category's English word, an icon of the framework's set. */
TArray<FBuiltInCategory> GetBuiltInCategories()
{
	// Built anew on each call, so the tags are read when the function runs.
	return {
		{NSLOCTEXT("NorvaSettingsDefaultLibrary", "DisplayCategory", "Display"), NorvaSettingsTags::Category_Display, "Display", false},
		{NSLOCTEXT("NorvaSettingsDefaultLibrary", "GraphicsCategory", "Graphics"), NorvaSettingsTags::Category_Graphics, "Graphics", true},
		{NSLOCTEXT("NorvaSettingsDefaultLibrary", "PictureCategory", "Picture"), NorvaSettingsTags::Category_Picture, "Picture", false},
		{NSLOCTEXT("NorvaSettingsDefaultLibrary", "AudioCategory", "Audio"), NorvaSettingsTags::Category_Audio, "Audio", false},
		{NSLOCTEXT("NorvaSettingsDefaultLibrary", "LanguageCategory", "Language"), NorvaSettingsTags::Category_Language, "Language", false},
		{NSLOCTEXT("NorvaSettingsDefaultLibrary", "ControlsCategory", "Controls"), NorvaSettingsTags::Category_Controls, "Controls", false},
		{NSLOCTEXT("NorvaSettingsDefaultLibrary", "CameraCategory", "Camera"), NorvaSettingsTags::Category_Camera, "Camera", false},
		{NSLOCTEXT("NorvaSettingsDefaultLibrary", "AccessibilityCategory", "Accessibility"), NorvaSettingsTags::Category_Accessibility,
			"Accessibility", false},
		{NSLOCTEXT("NorvaSettingsDefaultLibrary", "GameplayCategory", "Gameplay"), NorvaSettingsTags::Category_Gameplay, "Gameplay", false},
	};
}
} // namespace

// Never returns null. An empty name is replaced by a unique one and a null outer by the transient
// package.
UNorvaSettingsCollection* FNorvaSettingsDefaultLibrary::BuildCollection(UObject* Outer, FName Name, EObjectFlags Flags)
{
	if (!Outer)
	{
		Outer = GetTransientPackage();
	}
	const FName BaseName("NorvaSettingsDefaultLibrary");
	UNorvaSettingsCollection* Collection = NewObject<UNorvaSettingsCollection>(
		Outer, UNorvaSettingsCollection::StaticClass(), Name.IsNone() ? MakeUniqueObjectName(Outer, UNorvaSettingsCollection::StaticClass(), BaseName) : Name, Flags);
	if (!Collection)
	{
		// A name already taken, or an outer on its way out: callers rely on getting a collection.
		UObject* Fallback = GetTransientPackage();
		// The fallback lives in the transient package under a unique name, so a caller that asked
		// for a certain outer and name must not assume it got them. The flags are passed on
		// unchanged.
		Collection = NewObject<UNorvaSettingsCollection>(
			Fallback, UNorvaSettingsCollection::StaticClass(), MakeUniqueObjectName(Fallback, UNorvaSettingsCollection::StaticClass(), BaseName), Flags);
	}
	check(Collection);

	for (FBuiltInCategory& BuiltIn : GetBuiltInCategories())
	{
		// The reference points into the array and may dangle once a further category is added, so
		// it is used only within this pass.
		FNorvaSettingsCategory& Category = Collection->Categories.emplace_back();
		Category.DisplayName = BuiltIn.DisplayName;
		Category.Tag = BuiltIn.Tag;
		Category.Icon = FName(BuiltIn.Icon);
		Category.bShowVideoMemory = BuiltIn.bShowVideoMemory;
	}
	return Collection;
}
