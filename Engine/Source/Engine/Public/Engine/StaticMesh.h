#pragma once
// A mesh asset. Meshes are built in code here (no importer): a box of given
// half extents around the mesh's origin, with material slots.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "StaticMesh.generated.h"

class UMaterialInterface;

/** One material slot of a mesh. */
struct FStaticMaterial
{
	UMaterialInterface* MaterialInterface = nullptr;
	FName MaterialSlotName;

	FStaticMaterial() = default;
	FStaticMaterial(UMaterialInterface* InMaterialInterface, FName InMaterialSlotName = NAME_None)
		: MaterialInterface(InMaterialInterface), MaterialSlotName(InMaterialSlotName)
	{
	}
};

UCLASS()
class UStaticMesh : public UObject
{
	GENERATED_BODY()

public:
	/** Makes the mesh a box of these half extents (negative ones count as their size). */
	void SetBoxExtent(const FVector& InHalfExtent) { BoxExtent = InHalfExtent.GetAbs(); }
	FVector GetBoxExtent() const { return BoxExtent; }
	/** The mesh's local bounding box. */
	FBox GetBoundingBox() const { return FBox(-BoxExtent, BoxExtent); }
	FBoxSphereBounds GetBounds() const { return FBoxSphereBounds(GetBoundingBox()); }

	const TArray<FStaticMaterial>& GetStaticMaterials() const { return StaticMaterials; }
	void SetStaticMaterials(const TArray<FStaticMaterial>& InMaterials);
	/** Adds a slot; returns its index. */
	int32 AddMaterial(UMaterialInterface* Material, FName SlotName = NAME_None);
	UMaterialInterface* GetMaterial(int32 MaterialIndex) const;
	int32 GetMaterialIndex(FName MaterialSlotName) const;

	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

private:
	FVector BoxExtent = FVector(50.0);
	TArray<FStaticMaterial> StaticMaterials;
};
