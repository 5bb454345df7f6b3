/*
 * Gives a scene component collision settings, shape queries and material access. While registered,
 * it is listed in its world's collision primitives, and RegisteredWorld remembers which world that
 * is until it is removed. Line and overlap tests turn the component into an FSolid and hand that
 * to the geometry code; swept moves go through the world instead. The shape and materials here are
 * empty defaults for derived components to override.
 */
#include "Components/PrimitiveComponent.h"

#include "Collision/CollisionGeometry.h"
#include "Collision/WorldCollision.h"
#include "CollisionQueryParams.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "EngineLogs.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Materials/MaterialInterface.h"
#include "PhysicalMaterials/PhysicalMaterial.h"

UPrimitiveComponent::UPrimitiveComponent() = default;

// Unlike the response setters, this leaves the profile name as it is.
void UPrimitiveComponent::SetCollisionEnabled(ECollisionEnabled::Type NewType) { CollisionEnabled = NewType; }

void UPrimitiveComponent::SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse)
{
	Responses.SetResponse(Channel, NewResponse);
	// Responses set by hand need not match a named preset any more, so the name must not claim
	// one.
	CollisionProfileName = FName("Custom");
}

void UPrimitiveComponent::SetCollisionResponseToAllChannels(ECollisionResponse NewResponse)
{
	Responses.SetAllChannels(NewResponse);
	CollisionProfileName = FName("Custom");
}

void UPrimitiveComponent::SetCollisionResponseToChannels(const FCollisionResponseContainer& NewResponses)
{
	Responses = NewResponses;
	CollisionProfileName = FName("Custom");
}

bool UPrimitiveComponent::SetCollisionProfileName(FName InCollisionProfileName)
{
	const FString Name = InCollisionProfileName.ToString();
	// The starting values are those of BlockAll, which is why its branch is empty; the other
	// branches change only what differs.
	FCollisionResponseContainer NewResponses(ECR_Block);
	ECollisionEnabled::Type NewEnabled = ECollisionEnabled::QueryAndPhysics;
	ECollisionChannel NewType = ECC_WorldStatic;
	if (Name == "BlockAll")
	{
	}
	else if (Name == "BlockAllDynamic")
	{
		NewType = ECC_WorldDynamic;
	}
	else if (Name == "OverlapAll")
	{
		NewResponses.SetAllChannels(ECR_Overlap);
		NewEnabled = ECollisionEnabled::QueryOnly;
	}
	else if (Name == "NoCollision")
	{
		NewResponses.SetAllChannels(ECR_Ignore);
		NewEnabled = ECollisionEnabled::NoCollision;
	}
	else if (Name == "Pawn")
	{
		NewType = ECC_Pawn;
		NewResponses.SetResponse(ECC_Visibility, ECR_Ignore);
		NewResponses.SetResponse(ECC_Camera, ECR_Ignore);
	}
	else
	{
		// An unknown name changes nothing, since the members are written only after a match.
		return false;
	}
	CollisionEnabled = NewEnabled;
	ObjectType = NewType;
	Responses = NewResponses;
	CollisionProfileName = InCollisionProfileName;
	return true;
}

UPhysicalMaterial* UPrimitiveComponent::GetPhysicalMaterial() const { return BodyInstance.PhysMaterialOverride.Get(); }

UMaterialInterface* UPrimitiveComponent::GetMaterial(int32) const { return nullptr; }
void UPrimitiveComponent::SetMaterial(int32, UMaterialInterface*) {}

UMaterialInstanceDynamic* UPrimitiveComponent::CreateDynamicMaterialInstance(int32 ElementIndex, UMaterialInterface* SourceMaterial, FName OptionalName)
{
	if (SourceMaterial)
	{
		SetMaterial(ElementIndex, SourceMaterial);
	}
	// The base GetMaterial gives null, so this works only in a class that overrides the material
	// accessors.
	UMaterialInterface* Current = GetMaterial(ElementIndex);
	if (!Current)
	{
		UE_LOG(LogEngine, Warning, "CreateDynamicMaterialInstance on %s: Material index %d is invalid.", *GetPathName(), ElementIndex);
		return nullptr;
	}
	// Repeated calls without a source material get the same instance, and OptionalName then has no
	// effect.
	if (UMaterialInstanceDynamic* Existing = Cast<UMaterialInstanceDynamic>(Current))
	{
		return Existing;
	}
	UMaterialInstanceDynamic* Instance = UMaterialInstanceDynamic::Create(Current, this, OptionalName);
	SetMaterial(ElementIndex, Instance);
	return Instance;
}

FCollisionShape UPrimitiveComponent::GetCollisionShape(float) const { return FCollisionShape(); }

bool UPrimitiveComponent::LineTraceComponent(FHitResult& OutHit, const FVector& Start, const FVector& End, const FCollisionQueryParams& Params) const
{
	NorvaCollision::FSolid Solid;
	if (!NorvaCollision::MakeSolidOf(this, Solid))
	{
		// OutHit is untouched on a miss.
		return false;
	}
	NorvaCollision::FLineHit LineHit;
	if (!NorvaCollision::LineSolid(Start, End, Solid, LineHit))
	{
		return false;
	}
	NorvaCollision::FillLineHit(OutHit, Start, End, LineHit, this, Params.bReturnPhysicalMaterial);
	return true;
}

bool UPrimitiveComponent::OverlapComponent(const FVector& Pos, const FQuat& Rot, const FCollisionShape& CollisionShape) const
{
	NorvaCollision::FSolid Solid;
	NorvaCollision::FSolid Query;
	// A line query has no solid and so never overlaps.
	if (!NorvaCollision::MakeSolidOf(this, Solid) || !NorvaCollision::MakeSolidOfShape(CollisionShape, Pos, Rot, Query))
	{
		return false;
	}
	return NorvaCollision::Overlaps(Query, Solid);
}

void UPrimitiveComponent::OnRegister()
{
	// The base call updates the world transform and bounds first, so the world gets a primitive
	// already in place.
	Super::OnRegister();
	if (UWorld* World = GetWorld())
	{
		World->AddCollisionPrimitive(this);
		RegisteredWorld = World;
	}
}

void UPrimitiveComponent::OnUnregister()
{
	// The stored world is used rather than GetWorld, so removal reaches the world that was added
	// to, even one already unreachable. The reset below keeps BeginDestroy from removing it again.
	if (UWorld* World = RegisteredWorld.GetEvenIfUnreachable())
	{
		World->RemoveCollisionPrimitive(this);
	}
	RegisteredWorld.Reset();
	Super::OnUnregister();
}

void UPrimitiveComponent::BeginDestroy()
{
	// The world keeps no reference that would keep a primitive alive; it must not keep a dead one either.
	if (UWorld* World = RegisteredWorld.GetEvenIfUnreachable())
	{
		World->RemoveCollisionPrimitive(this);
	}
	RegisteredWorld.Reset();
	Super::BeginDestroy();
}

FBoxSphereBounds UPrimitiveComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	// Bounds come from the solid at the given transform; without a shape they shrink to the base's
	// point.
	NorvaCollision::FSolid Solid;
	if (NorvaCollision::MakeSolidAt(this, LocalToWorld, Solid))
	{
		return FBoxSphereBounds(Solid.GetBounds());
	}
	return Super::CalcBounds(LocalToWorld);
}

bool UPrimitiveComponent::SweepComponentMove(const FVector& Start, const FVector& End, const FQuat& Rotation, FHitResult& OutHit) const
{
	const UWorld* World = GetWorld();
	// False tells MoveComponent that nothing blocks, so without a world or query collision the
	// move runs its full length.
	if (!World || !IsQueryCollisionEnabled())
	{
		return false;
	}
	return NorvaCollision::SweepPrimitive(*World, this, Start, End, Rotation, OutHit);
}
