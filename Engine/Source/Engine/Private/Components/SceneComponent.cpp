/*
 * Keeps a tree of components placed relative to their parents. The relative location, rotation and
 * scale are the source, and ComponentToWorld and Bounds are derived from them, parent before
 * child. The location and rotation setters turn their request into a world delta and a world
 * rotation for MoveComponent, which may sweep, stores the relative result and refreshes the
 * subtree. Attaching and detaching keep AttachParent and the parent's AttachChildren in step, and
 * attaching refuses a link that would close a loop.
 */
#include "Components/SceneComponent.h"

#include "GameFramework/Actor.h"

#include <algorithm>

USceneComponent::USceneComponent() = default;

void USceneComponent::SetupAttachment(USceneComponent* InParent, FName InSocketName)
{
	// Without this test the parent chain could loop, and IsAttachedTo and UpdateComponentToWorld
	// might never end. A null parent is let through and just detaches.
	if (InParent == this || (InParent && InParent->IsAttachedTo(this)))
	{
		return;
	}
	RemoveFromParent();
	AttachParent = InParent;
	AttachSocketName = InSocketName;
	if (InParent)
	{
		InParent->AttachChildren.push_back(this);
	}
	// The relative values were kept, so the component moves in the world to fit its new parent.
	UpdateComponentToWorld();
}

bool USceneComponent::AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules, FName InSocketName)
{
	if (!Parent || Parent == this || Parent->IsAttachedTo(this))
	{
		return false;
	}
	// Copied before the links change, as the KeepWorld rules need the old world transform.
	const FTransform OldWorld = ComponentToWorld;
	RemoveFromParent();
	AttachParent = Parent;
	AttachSocketName = InSocketName;
	Parent->AttachChildren.push_back(this);
	// The old world transform as seen from the new parent: with an unrotated, unscaled parent at X
	// 100 and this component at X 130, the kept location is X 30.
	const FTransform KeptRelative = OldWorld.GetRelativeTransform(Parent->GetComponentTransform());
	// Location, rotation and scale each follow their own rule; a rule that is neither KeepRelative
	// nor KeepWorld snaps to zero, or to one for scale.
	auto Pick = [](EAttachmentRule Rule, auto Relative, auto World, auto Snapped) { return Rule == EAttachmentRule::KeepRelative ? Relative : (Rule == EAttachmentRule::KeepWorld ? World : Snapped); };
	RelativeLocation = Pick(AttachmentRules.LocationRule, RelativeLocation, KeptRelative.GetLocation(), FVector::ZeroVector);
	RelativeRotation = Pick(AttachmentRules.RotationRule, RelativeRotation, KeptRelative.Rotator(), FRotator::ZeroRotator);
	RelativeScale3D = Pick(AttachmentRules.ScaleRule, RelativeScale3D, KeptRelative.GetScale3D(), FVector::OneVector);
	UpdateComponentToWorld();
	return true;
}

void USceneComponent::DetachFromComponent(const FDetachmentTransformRules& DetachmentRules)
{
	if (!AttachParent)
	{
		return;
	}
	const FTransform World = ComponentToWorld;
	RemoveFromParent();
	// Without a parent, relative values are world values, so keeping the world place means copying
	// it over. A part under another rule keeps its old relative number, now read as a world one.
	if (DetachmentRules.LocationRule == EDetachmentRule::KeepWorld)
	{
		RelativeLocation = World.GetLocation();
	}
	if (DetachmentRules.RotationRule == EDetachmentRule::KeepWorld)
	{
		RelativeRotation = World.Rotator();
	}
	if (DetachmentRules.ScaleRule == EDetachmentRule::KeepWorld)
	{
		RelativeScale3D = World.GetScale3D();
	}
	UpdateComponentToWorld();
}

// Cuts the link on both sides but recomputes nothing, so callers finish with
// UpdateComponentToWorld.
void USceneComponent::RemoveFromParent()
{
	if (AttachParent)
	{
		TArray<USceneComponent*>& Siblings = AttachParent->AttachChildren;
		Siblings.erase(std::remove(Siblings.begin(), Siblings.end(), this), Siblings.end());
	}
	AttachParent = nullptr;
	AttachSocketName = NAME_None;
}

bool USceneComponent::IsAttachedTo(const USceneComponent* Parent) const
{
	// The walk starts at the parent, so a component is not attached to itself; attaching tests
	// that case separately.
	for (const USceneComponent* Above = AttachParent; Above; Above = Above->AttachParent)
	{
		if (Above == Parent)
		{
			return true;
		}
	}
	return false;
}

void USceneComponent::GetChildrenComponents(bool bIncludeAllDescendants, TArray<USceneComponent*>& Children) const
{
	Children.clear();
	// Works through a queue, so children come level by level, nearest first. Null entries are
	// skipped, and this component itself is not in the result.
	TArray<const USceneComponent*> Pending{this};
	while (!Pending.empty())
	{
		const USceneComponent* Next = Pending.front();
		Pending.erase(Pending.begin());
		for (USceneComponent* Child : Next->AttachChildren)
		{
			if (Child)
			{
				Children.push_back(Child);
				if (bIncludeAllDescendants)
				{
					Pending.push_back(Child);
				}
			}
		}
	}
}

void USceneComponent::SetRelativeLocation(const FVector& NewLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	SetRelativeLocationAndRotation(NewLocation, RelativeRotation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetRelativeRotation(const FRotator& NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	SetRelativeLocationAndRotation(RelativeLocation, NewRotation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetRelativeLocationAndRotation(
	const FVector& NewLocation, const FRotator& NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	const FTransform ParentWorld = AttachParent ? AttachParent->GetComponentTransform() : FTransform::Identity;
	// The left transform applies first: relative, then parent. The difference from the current
	// world place becomes the delta, so a relative move can sweep like a world one.
	const FTransform NewWorld = FTransform(NewRotation, NewLocation, RelativeScale3D) * ParentWorld;
	MoveComponent(NewWorld.GetLocation() - ComponentToWorld.GetLocation(), NewWorld.GetRotation(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetRelativeScale3D(const FVector& NewScale3D)
{
	RelativeScale3D = NewScale3D;
	UpdateComponentToWorld();
}

void USceneComponent::SetRelativeTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	// The scale is only stored here; UpdateComponentToWorld at the end of the move applies it.
	RelativeScale3D = NewTransform.GetScale3D();
	SetRelativeLocationAndRotation(NewTransform.GetLocation(), NewTransform.Rotator(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldLocation(const FVector& NewLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	MoveComponent(NewLocation - GetComponentLocation(), GetComponentQuat(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldRotation(const FRotator& NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	MoveComponent(FVector::ZeroVector, NewRotation.Quaternion(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldRotation(const FQuat& NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	MoveComponent(FVector::ZeroVector, NewRotation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldLocationAndRotation(
	const FVector& NewLocation, const FRotator& NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	MoveComponent(NewLocation - GetComponentLocation(), NewRotation.Quaternion(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldLocationAndRotation(
	const FVector& NewLocation, const FQuat& NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	MoveComponent(NewLocation - GetComponentLocation(), NewRotation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldScale3D(const FVector& NewScale)
{
	FVector Scale = NewScale;
	if (AttachParent)
	{
		const FVector ParentScale = AttachParent->GetComponentScale();
		// Divides out the parent's scale: a wanted 3 under a parent of 2 stores 1.5. A parent axis
		// of about zero gives 0 instead of a division by zero.
		auto Div = [](double A, double B) { return FMath::Abs(B) > UE_DOUBLE_SMALL_NUMBER ? A / B : 0.0; };
		Scale = FVector(Div(NewScale.X, ParentScale.X), Div(NewScale.Y, ParentScale.Y), Div(NewScale.Z, ParentScale.Z));
	}
	SetRelativeScale3D(Scale);
}

void USceneComponent::SetWorldTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	// Scale goes first because MoveComponent carries on the current scale and writes only location
	// and rotation.
	SetWorldScale3D(NewTransform.GetScale3D());
	MoveComponent(NewTransform.GetLocation() - GetComponentLocation(), NewTransform.GetRotation(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::AddWorldOffset(const FVector& DeltaLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	MoveComponent(DeltaLocation, GetComponentQuat(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::AddLocalOffset(const FVector& DeltaLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	MoveComponent(GetComponentQuat().RotateVector(DeltaLocation), GetComponentQuat(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::AddWorldRotation(const FRotator& DeltaRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	// The right-hand rotation applies first, so the delta turns about the world axes.
	MoveComponent(FVector::ZeroVector, DeltaRotation.Quaternion() * GetComponentQuat(), bSweep, OutSweepHitResult, Teleport);
}

bool USceneComponent::MoveComponent(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult* OutHit, ETeleportType Teleport)
{
	const FVector Start = GetComponentLocation();
	FVector End = Start + Delta;
	FHitResult Hit(Start, End);
	bool bMovedAllTheWay = true;
	// A move of almost no length isn't swept, so a pure rotation is never blocked.
	if (bSweep && !Delta.IsNearlyZero(1e-6) && SweepComponentMove(Start, End, NewRotation, Hit))
	{
		// Hit.Time is the fraction of the path covered: a delta of 100 blocked at 0.25 moves 25.
		// The new rotation is still applied in full.
		End = Start + Delta * Hit.Time;
		bMovedAllTheWay = false;
	}
	else
	{
		// A sweep that found nothing may have written to Hit, so it is rebuilt as a clear move
		// with time 1.
		Hit = FHitResult(Start, End);
		Hit.Time = 1.f;
	}
	if (OutHit)
	{
		*OutHit = Hit;
	}
	// New world transform, kept as the relative one to the parent (or the world).
	const FTransform NewWorld(NewRotation, End, ComponentToWorld.GetScale3D());
	const FTransform ParentWorld = AttachParent ? AttachParent->GetComponentTransform() : FTransform::Identity;
	const FTransform NewRelative = NewWorld.GetRelativeTransform(ParentWorld);
	// Scale is not written back, so RelativeScale3D stays exactly as its setter left it.
	RelativeLocation = NewRelative.GetLocation();
	RelativeRotation = NewRelative.Rotator();
	UpdateComponentToWorld();
	(void)Teleport;
	return bMovedAllTheWay;
}

FBoxSphereBounds USceneComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	return FBoxSphereBounds(LocalToWorld.GetLocation(), FVector::ZeroVector, 0.0);
}

void USceneComponent::UpdateBounds() { Bounds = CalcBounds(ComponentToWorld); }

void USceneComponent::SetWorldTransformFromRelative()
{
	const FTransform Relative(RelativeRotation, RelativeLocation, RelativeScale3D);
	ComponentToWorld = AttachParent ? Relative * AttachParent->GetComponentTransform() : Relative;
}

void USceneComponent::UpdateComponentToWorld()
{
	// Children read this component's ComponentToWorld, so it must be current before they update.
	SetWorldTransformFromRelative();
	OnUpdateTransform(ETeleportType::None);
	for (USceneComponent* Child : AttachChildren)
	{
		if (Child)
		{
			Child->UpdateComponentToWorld();
		}
	}
}

void USceneComponent::OnUpdateTransform(ETeleportType) { UpdateBounds(); }

// By default nothing blocks a move; UPrimitiveComponent overrides this.
bool USceneComponent::SweepComponentMove(const FVector&, const FVector&, const FQuat&, FHitResult&) const { return false; }

void USceneComponent::OnRegister()
{
	Super::OnRegister();
	UpdateComponentToWorld();
}

void USceneComponent::OnUnregister() { Super::OnUnregister(); }
