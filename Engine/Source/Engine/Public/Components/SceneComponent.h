#pragma once
// Components with a place in the world: a transform relative to the parent
// they are attached to (or to the world), and the world transform that follows.

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "Engine/EngineTypes.h"
#include "Engine/HitResult.h"
#include "SceneComponent.generated.h"

UCLASS()
class USceneComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	USceneComponent();

	/** Movable components may move during play; static ones only before it (the engine's rule is not enforced). */
	EComponentMobility::Type Mobility = EComponentMobility::Movable;
	void SetMobility(EComponentMobility::Type NewMobility) { Mobility = NewMobility; }
	/** The world-space bounds, kept up to date as the component moves (UpdateBounds). */
	FBoxSphereBounds Bounds;

	// Attachment -------------------------------------------------------------------
	/** For constructors: attaches to Parent with the relative transform kept (the engine's default attachment). */
	void SetupAttachment(USceneComponent* InParent, FName InSocketName = NAME_None);
	/** False when Parent is null, is this component, or is attached (somewhere) to it. */
	bool AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules, FName InSocketName = NAME_None);
	void DetachFromComponent(const FDetachmentTransformRules& DetachmentRules);
	USceneComponent* GetAttachParent() const { return AttachParent; }
	const TArray<USceneComponent*>& GetAttachChildren() const { return AttachChildren; }
	FName GetAttachSocketName() const { return AttachSocketName; }
	/** Whether Parent is somewhere above this component. */
	bool IsAttachedTo(const USceneComponent* Parent) const;
	/** This component and everything below it, depth first. */
	void GetChildrenComponents(bool bIncludeAllDescendants, TArray<USceneComponent*>& Children) const;

	// Relative transform -------------------------------------------------------------
	FVector GetRelativeLocation() const { return RelativeLocation; }
	FRotator GetRelativeRotation() const { return RelativeRotation; }
	FVector GetRelativeScale3D() const { return RelativeScale3D; }
	FTransform GetRelativeTransform() const { return FTransform(RelativeRotation, RelativeLocation, RelativeScale3D); }
	void SetRelativeLocation(const FVector& NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void SetRelativeRotation(const FRotator& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void SetRelativeLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation, bool bSweep = false,
		FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetRelativeScale3D(const FVector& NewScale3D);
	void SetRelativeTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);

	// World transform ------------------------------------------------------------------
	const FTransform& GetComponentTransform() const { return ComponentToWorld; }
	const FTransform& GetComponentToWorld() const { return ComponentToWorld; }
	FVector GetComponentLocation() const { return ComponentToWorld.GetLocation(); }
	FRotator GetComponentRotation() const { return ComponentToWorld.Rotator(); }
	FQuat GetComponentQuat() const { return ComponentToWorld.GetRotation(); }
	FVector GetComponentScale() const { return ComponentToWorld.GetScale3D(); }
	FVector GetForwardVector() const { return ComponentToWorld.GetUnitAxis(0); }
	FVector GetRightVector() const { return ComponentToWorld.GetUnitAxis(1); }
	FVector GetUpVector() const { return ComponentToWorld.GetUnitAxis(2); }

	/** Moves the component to a world location; with bSweep a blocking primitive in the way stops it (OutSweepHitResult). */
	void SetWorldLocation(const FVector& NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void SetWorldRotation(const FRotator& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void SetWorldRotation(const FQuat& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void SetWorldLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation, bool bSweep = false,
		FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetWorldLocationAndRotation(const FVector& NewLocation, const FQuat& NewRotation, bool bSweep = false,
		FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetWorldScale3D(const FVector& NewScale);
	void SetWorldTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void AddWorldOffset(const FVector& DeltaLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void AddLocalOffset(const FVector& DeltaLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void AddWorldRotation(const FRotator& DeltaRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);

	/**
	 * Moves by Delta and turns to NewRotation. With bSweep the component's
	 * collision shape is swept from where it is (primitives only): it stops
	 * at the first blocking primitive, and OutHit tells of it. True when the
	 * component moved all the way.
	 */
	bool MoveComponent(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult* OutHit = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	bool MoveComponent(const FVector& Delta, const FRotator& NewRotation, bool bSweep, FHitResult* OutHit = nullptr,
		ETeleportType Teleport = ETeleportType::None)
	{
		return MoveComponent(Delta, NewRotation.Quaternion(), bSweep, OutHit, Teleport);
	}

	/** The component's own bounds at a transform; a scene component has none (a point at its location). */
	virtual FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const;
	void UpdateBounds();
	/** Recomputes the world transform from the parent's and the relative one, and passes it down to the children. */
	void UpdateComponentToWorld();

	void OnRegister() override;
	void OnUnregister() override;

	/** The velocity of what moves this component (its owner's movement); zero here. */
	virtual FVector GetComponentVelocity() const { return ComponentVelocity; }
	FVector ComponentVelocity;

protected:
	/** Called after the world transform changed (bounds follow; primitives refresh their collision). */
	virtual void OnUpdateTransform(ETeleportType Teleport);
	/** Sweeps for MoveComponent; a plain scene component has no shape and never hits. */
	virtual bool SweepComponentMove(const FVector& Start, const FVector& End, const FQuat& Rotation, FHitResult& OutHit) const;

private:
	void SetWorldTransformFromRelative();
	void RemoveFromParent();

	UPROPERTY(EditAnywhere)
	FVector RelativeLocation;
	UPROPERTY(EditAnywhere)
	FRotator RelativeRotation;
	UPROPERTY(EditAnywhere)
	FVector RelativeScale3D = FVector::OneVector;
	UPROPERTY(Transient)
	USceneComponent* AttachParent = nullptr;
	UPROPERTY(Transient)
	TArray<USceneComponent*> AttachChildren;
	FName AttachSocketName;
	FTransform ComponentToWorld;
};
