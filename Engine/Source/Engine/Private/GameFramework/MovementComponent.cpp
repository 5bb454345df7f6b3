/*
 * Moves one scene component for its owner, with helpers for leaving penetrations and sliding along
 * walls. Registration and initialization pick the component, by default the owner's root, and
 * store it through SetUpdatedComponent. SafeMoveUpdatedComponent wraps MoveUpdatedComponent: when
 * a move starts inside geometry it computes an adjustment, resolves it and repeats the move.
 * SlideAlongSurface builds on that safe move and reports how much of the slide was used. Each move
 * overwrites the hit result it is given, so values needed later are copied first.
 */
#include "GameFramework/MovementComponent.h"

#include "Components/PrimitiveComponent.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"

namespace
{
// How far a penetration is resolved beyond its depth, so the next move starts free.
constexpr float PenetrationPullbackDistance = 0.125f;
} // namespace

UMovementComponent::UMovementComponent()
{
	PrimaryComponentTick.bCanEverTick = true;
	bWantsInitializeComponent = true;
}

void UMovementComponent::SetUpdatedComponent(USceneComponent* NewUpdatedComponent)
{
	UpdatedComponent = NewUpdatedComponent;
	// The cast gives null for a scene component that is not a primitive, so UpdatedPrimitive can
	// be null while UpdatedComponent is set.
	UpdatedPrimitive = Cast<UPrimitiveComponent>(NewUpdatedComponent);
}

void UMovementComponent::OnRegister()
{
	Super::OnRegister();
	USceneComponent* Target = UpdatedComponent;
	if (!Target && bAutoRegisterUpdatedComponent && GetOwner())
	{
		Target = GetOwner()->GetRootComponent();
	}
	SetUpdatedComponent(Target);
}

void UMovementComponent::InitializeComponent()
{
	Super::InitializeComponent();
	// The owner's root may have been set after this component registered.
	SetUpdatedComponent(UpdatedComponent ? UpdatedComponent : (GetOwner() ? GetOwner()->GetRootComponent() : nullptr));
}

float UMovementComponent::GetGravityZ() const { return -980.f * GravityScale; }

bool UMovementComponent::MoveUpdatedComponent(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult* OutHit, ETeleportType Teleport)
{
	if (!UpdatedComponent)
	{
		// Reset so that the caller does not read a hit left from an earlier move.
		if (OutHit)
		{
			*OutHit = FHitResult();
		}
		return false;
	}
	return UpdatedComponent->MoveComponent(Delta, NewRotation, bSweep, OutHit, Teleport);
}

bool UMovementComponent::SafeMoveUpdatedComponent(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult& OutHit, ETeleportType Teleport)
{
	if (!UpdatedComponent)
	{
		OutHit = FHitResult();
		return false;
	}
	bool bMoveResult = MoveUpdatedComponent(Delta, NewRotation, bSweep, &OutHit, Teleport);
	// Started inside something: out of it first, then the move once more.
	if (OutHit.bStartPenetrating && UpdatedComponent)
	{
		const FVector RequestedAdjustment = GetPenetrationAdjustment(OutHit);
		if (ResolvePenetration(RequestedAdjustment, OutHit, NewRotation))
		{
			// The full Delta is tried again, and OutHit now describes this second move instead of
			// the penetration.
			bMoveResult = MoveUpdatedComponent(Delta, NewRotation, bSweep, &OutHit, Teleport);
		}
	}
	return bMoveResult;
}

FVector UMovementComponent::GetPenetrationAdjustment(const FHitResult& Hit) const
{
	if (!Hit.bStartPenetrating)
	{
		return FVector::ZeroVector;
	}
	// A depth of 2 along normal (0, 0, 1) gives (0, 0, 2.125); a negative depth counts as 0 and
	// still gives the pullback.
	return Hit.Normal * double(FMath::Max(0.f, Hit.PenetrationDepth) + PenetrationPullbackDistance);
}

bool UMovementComponent::ResolvePenetration(const FVector& ProposedAdjustment, const FHitResult& Hit, const FQuat& NewRotation)
{
	(void)Hit;
	if (!UpdatedComponent || ProposedAdjustment.IsZero())
	{
		return false;
	}
	const UWorld* World = GetWorld();
	AActor* Owner = GetOwner();
	const FVector Start = UpdatedComponent->GetComponentLocation();
	// Free at the proposed spot: go there. Otherwise sweep out as far as it goes.
	if (World && Owner && !World->EncroachingBlockingGeometry(Owner, Start + ProposedAdjustment, NewRotation.Rotator()))
	{
		// No sweep here, because the destination has just been tested.
		MoveUpdatedComponent(ProposedAdjustment, NewRotation, false, nullptr, ETeleportType::TeleportPhysics);
		return true;
	}
	FHitResult SweepOutHit;
	MoveUpdatedComponent(ProposedAdjustment, NewRotation, true, &SweepOutHit, ETeleportType::TeleportPhysics);
	return !SweepOutHit.bStartPenetrating;
}

FVector UMovementComponent::ComputeSlideVector(const FVector& Delta, float Time, const FVector& Normal, const FHitResult& Hit) const
{
	(void)Hit;
	// Removes the part of Delta along Normal, then scales: Delta (10, 0, -10), Normal (0, 0, 1)
	// and Time 0.5 give (5, 0, 0).
	return (Delta - Normal * (Delta | Normal)) * double(Time);
}

float UMovementComponent::SlideAlongSurface(const FVector& Delta, float Time, const FVector& Normal, FHitResult& Hit, bool bHandleImpact)
{
	(void)bHandleImpact;
	if (!Hit.bBlockingHit || !UpdatedComponent)
	{
		return 0.f;
	}
	// Normal may refer to Hit.Normal, which the move below overwrites, so the first wall's normal
	// is copied.
	const FVector OldHitNormal = Normal;
	FVector SlideDelta = ComputeSlideVector(Delta, Time, Normal, Hit);
	if ((SlideDelta | Delta) <= 0.0)
	{
		return 0.f;
	}
	const FQuat Rotation = UpdatedComponent->GetComponentQuat();
	SafeMoveUpdatedComponent(SlideDelta, Rotation, true, Hit);
	const float FirstHitPercent = Hit.Time;
	float PercentTimeApplied = FirstHitPercent;
	if (Hit.IsValidBlockingHit())
	{
		// A second wall: along the crease of the two, or along the new wall.
		const FVector HitNormal = Hit.Normal;
		if ((OldHitNormal | HitNormal) <= 0.0)
		{
			const FVector Crease = (OldHitNormal ^ HitNormal).GetSafeNormal();
			// Keeps the unspent share of the slide that runs along the crease. Exactly opposed
			// normals give a zero crease, which the near-zero test below turns away.
			SlideDelta = Crease * ((SlideDelta | Crease) * (1.0 - Hit.Time));
		}
		else
		{
			SlideDelta = ComputeSlideVector(SlideDelta, 1.f - Hit.Time, HitNormal, Hit);
		}
		if (!SlideDelta.IsNearlyZero(1e-3) && (SlideDelta | Delta) > 0.0)
		{
			SafeMoveUpdatedComponent(SlideDelta, Rotation, true, Hit);
			// The second move covers only what the first left: 0.5, then 0.5 of the rest, gives
			// 0.5 + 0.5 * 0.5 = 0.75.
			PercentTimeApplied += Hit.Time * (1.f - FirstHitPercent);
		}
	}
	return FMath::Clamp(PercentTimeApplied, 0.f, 1.f);
}

void UMovementComponent::UpdateComponentVelocity()
{
	if (UpdatedComponent)
	{
		UpdatedComponent->ComponentVelocity = Velocity;
	}
}
