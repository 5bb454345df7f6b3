/*
 * Gives a primitive the box, bounds and materials of a static mesh. A material slot can be
 * overridden on the component; a slot without an override shows the mesh's own.
 */
#include "Components/StaticMeshComponent.h"

#include "Engine/StaticMesh.h"
#include "Materials/MaterialInterface.h"

UStaticMeshComponent::UStaticMeshComponent() = default;

bool UStaticMeshComponent::SetStaticMesh(UStaticMesh* NewMesh)
{
	if (NewMesh == StaticMesh)
	{
		return false;
	}
	StaticMesh = NewMesh;
	// A new mesh changes the bounds without a move, so they are recomputed here.
	UpdateBounds();
	return true;
}

int32 UStaticMeshComponent::GetNumMaterials() const
{
	const int32 MeshSlots = StaticMesh ? int32(StaticMesh->GetStaticMaterials().size()) : 0;
	return FMath::Max(MeshSlots, int32(OverrideMaterials.size()));
}

UMaterialInterface* UStaticMeshComponent::GetMaterial(int32 ElementIndex) const
{
	if (ElementIndex >= 0 && ElementIndex < int32(OverrideMaterials.size()) && OverrideMaterials[size_t(ElementIndex)])
	{
		return OverrideMaterials[size_t(ElementIndex)];
	}
	return StaticMesh ? StaticMesh->GetMaterial(ElementIndex) : nullptr;
}

void UStaticMeshComponent::SetMaterial(int32 ElementIndex, UMaterialInterface* Material)
{
	if (ElementIndex < 0)
	{
		return;
	}
	if (ElementIndex >= int32(OverrideMaterials.size()))
	{
		// Setting slot 2 of an empty list makes three entries; the null ones at 0 and 1 still fall
		// back to the mesh in GetMaterial.
		OverrideMaterials.resize(size_t(ElementIndex) + 1, nullptr);
	}
	OverrideMaterials[size_t(ElementIndex)] = Material;
}

FCollisionShape UStaticMeshComponent::GetCollisionShape(float Inflation) const
{
	if (!StaticMesh)
	{
		return FCollisionShape();
	}
	// A mirrored scale is made positive before inflating: extent 50, scale -2 and inflation 5 give
	// 105.
	return FCollisionShape::MakeBox(StaticMesh->GetBoxExtent() * GetComponentScale().GetAbs() + FVector(Inflation));
}

FBoxSphereBounds UStaticMeshComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	if (!StaticMesh)
	{
		return USceneComponent::CalcBounds(LocalToWorld);
	}
	return FBoxSphereBounds(StaticMesh->GetBoundingBox().TransformBy(LocalToWorld));
}
