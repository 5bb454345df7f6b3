// The settings product's content, built in code and registered in the asset
// store at the paths the product names: its collection (the built-in library
// with the showcase's own Marker Colour), its mapping context and a small
// stand-in for the Waterfront backdrop. Each asset is made when first loaded.

#include "Marker/NorvaLabSettingsMarker.h"
#include "NorvaLabSettingsProduct.h"

#include "Components/StaticMeshComponent.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Definitions/NorvaSettingsTags.h"
#include "Engine/CodeMap.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "GameFramework/PlayerStart.h"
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

/** A floor and a start until the showroom is built. */
void BuildWaterfront(UWorld& World)
{
	UStaticMesh* Floor = NewObject<UStaticMesh>(&World);
	Floor->SetBoxExtent(FVector(2000.0, 2000.0, 50.0));
	AStaticMeshActor* FloorActor = World.SpawnActor<AStaticMeshActor>(FVector(0.0, 0.0, -50.0), FRotator::ZeroRotator);
	if (FloorActor)
	{
		FloorActor->GetStaticMeshComponent()->SetStaticMesh(Floor);
	}
	World.SpawnActor<APlayerStart>(FVector(0.0, 0.0, 90.0), FRotator::ZeroRotator);
}

struct FContentRegistration
{
	FContentRegistration()
	{
		FAssetStore::Get().Register(FPackageName::ObjectPathToPackageName(NorvaLabSettings::CollectionPath), &MakeCollection,
			"/Script/NorvaSettings.NorvaSettingsCollection");
		FAssetStore::Get().Register(FPackageName::ObjectPathToPackageName(NorvaLabSettings::InputContextPath), &MakeInputContext,
			"/Script/EnhancedInput.InputMappingContext");
		NorvaMaps::RegisterMap(NorvaLabSettings::BackdropPath, &BuildWaterfront);
	}
};
const FContentRegistration ContentRegistration;
} // namespace
