/*
 * Holds a mesh's material slots in an ordered array, where a slot's position is the index callers
 * use, and reports the slots' materials to the garbage collector.
 */
#include "Engine/StaticMesh.h"

#include "Materials/MaterialInterface.h"

void UStaticMesh::SetStaticMaterials(const TArray<FStaticMaterial>& InMaterials) { StaticMaterials = InMaterials; }

int32 UStaticMesh::AddMaterial(UMaterialInterface* Material, FName SlotName)
{
	StaticMaterials.push_back(FStaticMaterial(Material, SlotName));
	return int32(StaticMaterials.size()) - 1;
}

UMaterialInterface* UStaticMesh::GetMaterial(int32 MaterialIndex) const
{
	// An index outside the array, negative ones included, gives null.
	return MaterialIndex >= 0 && MaterialIndex < int32(StaticMaterials.size()) ? StaticMaterials[size_t(MaterialIndex)].MaterialInterface : nullptr;
}

int32 UStaticMesh::GetMaterialIndex(FName MaterialSlotName) const
{
	// Slot names are not kept unique, so the first match wins.
	for (size_t Index = 0; Index < StaticMaterials.size(); ++Index)
	{
		if (StaticMaterials[Index].MaterialSlotName == MaterialSlotName)
		{
			return int32(Index);
		}
	}
	return INDEX_NONE;
}

void UStaticMesh::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	Super::AddReferencedObjects(InThis, Collector);
	for (FStaticMaterial& Slot : static_cast<UStaticMesh*>(InThis)->StaticMaterials)
	{
		Collector.AddReferencedObject(Slot.MaterialInterface, InThis);
	}
}
