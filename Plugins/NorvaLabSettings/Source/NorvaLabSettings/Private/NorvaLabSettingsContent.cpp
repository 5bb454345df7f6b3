// The settings product's content, built in code and registered in the asset
// store at the paths the product names: its collection (the built-in library
// with the showcase's own Marker Colour) and its mapping context (the
// Waterfront backdrop is the showroom's). Each asset is made when first loaded.

#include "Marker/NorvaLabSettingsMarker.h"
#include "NorvaLabSettingsProduct.h"

#include "Definitions/NorvaSettingsCollection.h"
#include "Definitions/NorvaSettingsTags.h"
#include "InputMappingContext.h"
#include "Library/NorvaSettingsDefaultLibrary.h"
#include "UObject/Internal/SoftObject.h"
#include "UObject/Package.h"

namespace
{
UObject* MakeCollection(UPackage* Package, FName AssetName)
{
	UNorvaSettingsCollection* Collection = FNorvaSettingsDefaultLibrary::BuildCollection(Package, AssetName);
	const int32 Gameplay = Collection->FindCategoryIndex(NorvaSettingsTags::Category_Gameplay);
	if (Collection->Categories.IsValidIndex(Gameplay))
	{
		Collection->Categories[Gameplay].Settings.Add(NewObject<UNorvaLabSettingsMarkerSetting>(Collection));
	}
	return Collection;
}

UObject* MakeInputContext(UPackage* Package, FName AssetName)
{
	UInputMappingContext* Context = NewObject<UInputMappingContext>(Package, UInputMappingContext::StaticClass(), AssetName);
	Context->ContextDescription = NSLOCTEXT("NorvaLabSettingsContent", "InputContext", "Norva Settings");
	return Context;
}

struct FContentRegistration
{
	FContentRegistration()
	{
		FAssetStore::Get().Register(FPackageName::ObjectPathToPackageName(NorvaLabSettings::CollectionPath), &MakeCollection,
			"/Script/NorvaSettings.NorvaSettingsCollection");
		FAssetStore::Get().Register(FPackageName::ObjectPathToPackageName(NorvaLabSettings::InputContextPath), &MakeInputContext,
			"/Script/EnhancedInput.InputMappingContext");
	}
};
const FContentRegistration ContentRegistration;
} // namespace
