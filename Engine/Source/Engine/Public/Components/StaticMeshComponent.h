#pragma once
// A primitive showing a static mesh; its collision is the mesh's shape.

#include "Components/PrimitiveComponent.h"
#include "StaticMeshComponent.generated.h"

class UStaticMesh;

UCLASS()
class UStaticMeshComponent : public UPrimitiveComponent
{
	GENERATED_BODY()

public:
	UStaticMeshComponent();

	/** False when the mesh is already this one. */
	virtual bool SetStaticMesh(UStaticMesh* NewMesh);
	UStaticMesh* GetStaticMesh() const { return StaticMesh; }

	/** The mesh's slots, or the overrides when there are more of them. */
	int32 GetNumMaterials() const override;
	/** The override of the slot, else the mesh's material of it. */
	UMaterialInterface* GetMaterial(int32 ElementIndex) const override;
	void SetMaterial(int32 ElementIndex, UMaterialInterface* Material) override;

	FCollisionShape GetCollisionShape(float Inflation = 0.0f) const override;

	/** Per-slot materials that replace the mesh's. */
	UPROPERTY(EditAnywhere)
	TArray<UMaterialInterface*> OverrideMaterials;

protected:
	FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;

private:
	UPROPERTY(EditAnywhere)
	UStaticMesh* StaticMesh = nullptr;
};
