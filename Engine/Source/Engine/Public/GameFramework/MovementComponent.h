#pragma once
// Movement components: move their updated component (by default the owner's
// root) each frame with a velocity.

#include "Components/ActorComponent.h"
#include "Engine/HitResult.h"
#include "MovementComponent.generated.h"

class USceneComponent;
class UPrimitiveComponent;

UCLASS(Abstract)
class UMovementComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	UMovementComponent();

	/** What this component moves. */
	UPROPERTY(Transient)
	USceneComponent* UpdatedComponent = nullptr;
	/** UpdatedComponent when it is a primitive (what sweeps). */
	UPROPERTY(Transient)
	UPrimitiveComponent* UpdatedPrimitive = nullptr;
	/** Current velocity, units per second. */
	UPROPERTY(Transient)
	FVector Velocity;
	/** Takes the owner's root as UpdatedComponent when none was set. */
	bool bAutoRegisterUpdatedComponent = true;
	/** Scales the world's gravity for this component. */
	UPROPERTY(EditAnywhere)
	float GravityScale = 1.f;

	virtual void SetUpdatedComponent(USceneComponent* NewUpdatedComponent);
	/** The world's gravity along Z times GravityScale (the default physics volume's -980). */
	virtual float GetGravityZ() const;
	virtual float GetMaxSpeed() const { return 0.f; }
	/** Moves UpdatedComponent by Delta (sweeping when asked) and turns it; true when it moved all the way. */
	bool MoveUpdatedComponent(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult* OutHit = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	/** As MoveUpdatedComponent; a move that starts inside a primitive first pushes out of it and tries again. */
	bool SafeMoveUpdatedComponent(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult& OutHit,
		ETeleportType Teleport = ETeleportType::None);
	/** Moves along the surface that was hit for the remaining share Time of Delta; returns the share travelled. */
	virtual float SlideAlongSurface(const FVector& Delta, float Time, const FVector& Normal, FHitResult& Hit, bool bHandleImpact = false);
	/** Delta with its part into the surface removed. */
	virtual FVector ComputeSlideVector(const FVector& Delta, float Time, const FVector& Normal, const FHitResult& Hit) const;
	/** Pushes UpdatedComponent out of what it started inside; true when it is free. */
	virtual bool ResolvePenetration(const FVector& Adjustment, const FHitResult& Hit, const FQuat& NewRotation);
	virtual FVector GetPenetrationAdjustment(const FHitResult& Hit) const;
	/** Velocity to zero. */
	virtual void StopMovementImmediately() { Velocity = FVector::ZeroVector; }
	/** Tells UpdatedComponent its velocity. */
	void UpdateComponentVelocity();

	void InitializeComponent() override;
	void OnRegister() override;
};
