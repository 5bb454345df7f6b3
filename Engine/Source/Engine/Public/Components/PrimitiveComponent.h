#pragma once
// Components with a shape: collision settings (enabled, object type,
// response per channel), bounds, materials. The world's traces and overlap
// tests see the registered ones whose collision answers queries.

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "CollisionQueryParams.h"
#include "CollisionShape.h"
#include "PhysicalMaterials/PhysicalMaterial.h"
#include "PrimitiveComponent.generated.h"

class UMaterialInterface;
class UMaterialInstanceDynamic;

/** The collision body of a primitive: its settings and surface material. */
struct FBodyInstance
{
	/** The surface's material, overriding its materials' (what hits report). */
	TWeakObjectPtr<UPhysicalMaterial> PhysMaterialOverride;
	void SetPhysMaterialOverride(UPhysicalMaterial* NewPhysMaterial) { PhysMaterialOverride = NewPhysMaterial; }
};

UCLASS(Abstract)
class UPrimitiveComponent : public USceneComponent
{
	GENERATED_BODY()

public:
	UPrimitiveComponent();

	FBodyInstance BodyInstance;
	/** A hidden primitive still collides. */
	bool bHiddenInGame = false;
	/** Pawns may stand on it (the movement's floor check asks). */
	bool bCanCharacterStepUpOn = true;

	// Collision settings ------------------------------------------------------------
	void SetCollisionEnabled(ECollisionEnabled::Type NewType);
	ECollisionEnabled::Type GetCollisionEnabled() const { return CollisionEnabled; }
	bool IsCollisionEnabled() const { return CollisionEnabled != ECollisionEnabled::NoCollision; }
	bool IsQueryCollisionEnabled() const { return CollisionEnabledHasQuery(CollisionEnabled); }
	void SetCollisionObjectType(ECollisionChannel Channel) { ObjectType = Channel; }
	ECollisionChannel GetCollisionObjectType() const { return ObjectType; }
	void SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse);
	void SetCollisionResponseToAllChannels(ECollisionResponse NewResponse);
	void SetCollisionResponseToChannels(const FCollisionResponseContainer& NewResponses);
	ECollisionResponse GetCollisionResponseToChannel(ECollisionChannel Channel) const { return Responses.GetResponse(Channel); }
	const FCollisionResponseContainer& GetCollisionResponseToChannels() const { return Responses; }
	/**
	 * The engine's built-in profiles: "BlockAll", "BlockAllDynamic",
	 * "OverlapAll", "NoCollision", "Pawn" (blocks all but visibility and the
	 * camera). False for another name (nothing changes).
	 */
	bool SetCollisionProfileName(FName InCollisionProfileName);
	FName GetCollisionProfileName() const { return CollisionProfileName; }

	/** The surface material hits on this primitive report: the override, else none. */
	UPhysicalMaterial* GetPhysicalMaterial() const;

	// Materials -----------------------------------------------------------------------
	virtual int32 GetNumMaterials() const { return 0; }
	virtual UMaterialInterface* GetMaterial(int32 ElementIndex) const;
	virtual void SetMaterial(int32 ElementIndex, UMaterialInterface* Material);
	/**
	 * A dynamic instance in the slot, to recolour this slot alone: SourceMaterial
	 * (when given) is set first; a slot that already holds a dynamic instance
	 * keeps it and returns it; otherwise a new instance of the slot's material
	 * replaces it. Null, with a warning, for a slot without a material.
	 */
	UMaterialInstanceDynamic* CreateDynamicMaterialInstance(int32 ElementIndex, UMaterialInterface* SourceMaterial = nullptr, FName OptionalName = NAME_None);

	// Shape -------------------------------------------------------------------------
	/** The shape of the primitive at its world scale (a line for none), placed at the component's transform. */
	virtual FCollisionShape GetCollisionShape(float Inflation = 0.0f) const;
	/** Line against this primitive alone (its collision settings are not asked). */
	bool LineTraceComponent(FHitResult& OutHit, const FVector& Start, const FVector& End, const FCollisionQueryParams& Params) const;
	/** Whether the shape at Pos overlaps this primitive (its collision settings are not asked). */
	bool OverlapComponent(const FVector& Pos, const FQuat& Rot, const FCollisionShape& CollisionShape) const;

	void OnRegister() override;
	void OnUnregister() override;
	void BeginDestroy() override;

protected:
	FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;
	bool SweepComponentMove(const FVector& Start, const FVector& End, const FQuat& Rotation, FHitResult& OutHit) const override;

private:
	ECollisionEnabled::Type CollisionEnabled = ECollisionEnabled::QueryAndPhysics;
	ECollisionChannel ObjectType = ECC_WorldStatic;
	FCollisionResponseContainer Responses;
	FName CollisionProfileName = FName("BlockAll");
	TWeakObjectPtr<UWorld> RegisteredWorld;
};
