/*
 * Answers the world's line traces, sweeps and overlap tests by walking its list of collision
 * primitives. A query packs its rules into an FQueryFilter, rejects primitives by bounds and
 * filter, and passes the rest as FSolid shapes to the exact geometry. Lines and sweeps keep the
 * earliest hit, while overlap tests stop at the first match. EncroachingBlockingGeometry combines
 * an overlap test with a sweep of no length to find a way out, and FindTeleportSpot repeats that
 * until the spot is free. Filters only borrow the caller's parameters, so they must not outlive
 * the query.
 */
#include "Collision/WorldCollision.h"

#include "CollisionQueryParams.h"
#include "Components/CapsuleComponent.h"
#include "Components/PrimitiveComponent.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "PhysicalMaterials/PhysicalMaterial.h"

#include <algorithm>

const FCollisionQueryParams FCollisionQueryParams::DefaultQueryParam;
const FCollisionResponseParams FCollisionResponseParams::DefaultResponseParam;
const FCollisionObjectQueryParams FCollisionObjectQueryParams::DefaultObjectQueryParam;

UPrimitiveComponent* FHitResult::GetComponent() const { return Component.Get(); }

// Null both when the hit has no component and when the component has no owner.
AActor* FHitResult::GetActor() const
{
	const UPrimitiveComponent* Hit = Component.Get();
	return Hit ? Hit->GetOwner() : nullptr;
}

// Stores the actor's unique id rather than a pointer, and each id once, since every candidate that
// reaches this check searches the list from the front. Null is skipped.
void FCollisionQueryParams::AddIgnoredActor(const AActor* InIgnoreActor)
{
	if (InIgnoreActor)
	{
		const uint32 Id = uint32(InIgnoreActor->GetUniqueID());
		if (std::find(IgnoreActors.begin(), IgnoreActors.end(), Id) == IgnoreActors.end())
		{
			IgnoreActors.push_back(Id);
		}
	}
}

void FCollisionQueryParams::AddIgnoredActors(const TArray<AActor*>& InIgnoreActors)
{
	for (const AActor* Actor : InIgnoreActors)
	{
		AddIgnoredActor(Actor);
	}
}

void FCollisionQueryParams::AddIgnoredComponent(const UPrimitiveComponent* InIgnoreComponent)
{
	if (InIgnoreComponent)
	{
		const uint32 Id = uint32(InIgnoreComponent->GetUniqueID());
		if (std::find(IgnoreComponents.begin(), IgnoreComponents.end(), Id) == IgnoreComponents.end())
		{
			IgnoreComponents.push_back(Id);
		}
	}
}

// A null actor is never ignored, so a primitive without an owner can still be hit.
bool FCollisionQueryParams::IsActorIgnored(const AActor* Actor) const
{
	return Actor && std::find(IgnoreActors.begin(), IgnoreActors.end(), uint32(Actor->GetUniqueID())) != IgnoreActors.end();
}

bool FCollisionQueryParams::IsComponentIgnored(const UPrimitiveComponent* Component) const
{
	return Component && std::find(IgnoreComponents.begin(), IgnoreComponents.end(), uint32(Component->GetUniqueID())) != IgnoreComponents.end();
}

namespace NorvaCollision
{
// Builds the solid at a given transform instead of the primitive's current one, which lets callers
// test a place before moving there. Primitive must not be null; MakeSolidOf checks that for its
// callers.
bool MakeSolidAt(const UPrimitiveComponent* Primitive, const FTransform& Transform, FSolid& OutSolid)
{
	if (const UCapsuleComponent* Capsule = Cast<UCapsuleComponent>(Primitive))
	{
		const FVector Scale = Transform.GetScale3D().GetAbs();
		// One factor for radius and height keeps the shape a true capsule. A scale of (2, 1, 3)
		// uses 1, so the smallest axis decides, and mirrored scales count by size.
		const double ShapeScale = FMath::Min3(Scale.X, Scale.Y, Scale.Z);
		OutSolid = FSolid::MakeCapsule(Transform.GetLocation(), Capsule->GetUnscaledCapsuleRadius() * ShapeScale,
			Capsule->GetUnscaledCapsuleHalfHeight() * ShapeScale);
		return true;
	}
	const FCollisionShape Shape = Primitive->GetCollisionShape();
	// Only location and rotation are passed on, so the transform's scale has no effect on shapes
	// other than capsules.
	return MakeSolidOfShape(Shape, Transform.GetLocation(), Transform.GetRotation(), OutSolid);
}

bool MakeSolidOf(const UPrimitiveComponent* Primitive, FSolid& OutSolid)
{
	return Primitive && MakeSolidAt(Primitive, Primitive->GetComponentTransform(), OutSolid);
}

// Returns false, with OutSolid untouched, for a shape type that has no solid. SweepSingleByChannel
// uses that answer to fall back to a line.
bool MakeSolidOfShape(const FCollisionShape& Shape, const FVector& Pos, const FQuat& Rot, FSolid& OutSolid)
{
	switch (Shape.ShapeType)
	{
	case ECollisionShape::Box:
		OutSolid = FSolid::MakeBox(Pos, Rot, Shape.GetBox());
		return true;
	case ECollisionShape::Sphere:
		// A half height equal to the radius leaves no inner segment, which makes the capsule a
		// sphere.
		OutSolid = FSolid::MakeCapsule(Pos, Shape.GetSphereRadius(), Shape.GetSphereRadius());
		return true;
	case ECollisionShape::Capsule:
		// Capsules stand upright here: pawns' capsules never tilt.
		OutSolid = FSolid::MakeCapsule(Pos, Shape.GetCapsuleRadius(), Shape.GetCapsuleHalfHeight());
		return true;
	default:
		return false;
	}
}

// A line has no thickness, so location and impact point are the same, as are the two normals.
// Everything in OutHit is reset first, so nothing from an earlier query remains.
void FillLineHit(FHitResult& OutHit, const FVector& Start, const FVector& End, const FLineHit& LineHit, const UPrimitiveComponent* Primitive,
	bool bReturnPhysicalMaterial)
{
	OutHit = FHitResult(Start, End);
	OutHit.bBlockingHit = true;
	OutHit.bStartPenetrating = LineHit.bStartInside;
	OutHit.Time = float(LineHit.Time);
	OutHit.Location = LineHit.Point;
	OutHit.ImpactPoint = LineHit.Point;
	OutHit.Normal = LineHit.Normal;
	OutHit.ImpactNormal = LineHit.Normal;
	OutHit.Distance = float(FVector::Dist(Start, LineHit.Point));
	OutHit.Component = const_cast<UPrimitiveComponent*>(Primitive);
	if (bReturnPhysicalMaterial && Primitive)
	{
		OutHit.PhysMaterial = Primitive->GetPhysicalMaterial();
	}
}

namespace
{
/** Which primitives a query stops at. */
struct FQueryFilter
{
	// Borrowed, like the other pointers here: the objects must live until the query ends.
	const FCollisionQueryParams* Params = nullptr;
	// Channel query: the primitive must block the channel and the query must block the primitive's type.
	bool bByChannel = true;
	ECollisionChannel Channel = ECC_Visibility;
	// Null means that the query itself blocks every type, leaving the decision to the primitive.
	const FCollisionResponseContainer* QueryResponses = nullptr;
	// Object query: the primitive's type must be one asked for.
	const FCollisionObjectQueryParams* Objects = nullptr;
	// Overlap tests may also take overlapping responses.
	bool bAnyResponse = false;
	// The primitive being moved, which must not collide with itself even when it has no owner to
	// ignore.
	const UPrimitiveComponent* Self = nullptr;

	bool Accepts(const UPrimitiveComponent* Primitive) const
	{
		if (!Primitive || Primitive == Self || !Primitive->IsQueryCollisionEnabled())
		{
			return false;
		}
		if (Params && (Params->IsComponentIgnored(Primitive) || Params->IsActorIgnored(Primitive->GetOwner())))
		{
			return false;
		}
		if (bByChannel)
		{
			const ECollisionResponse Theirs = Primitive->GetCollisionResponseToChannel(Channel);
			const ECollisionResponse Ours = QueryResponses ? QueryResponses->GetResponse(Primitive->GetCollisionObjectType()) : ECR_Block;
			// Responses are ordered ignore, overlap, block, so the smaller one is the weaker.
			// Block against overlap gives overlap, which passes only when bAnyResponse is set.
			const ECollisionResponse Both = ECollisionResponse(FMath::Min(int(Theirs), int(Ours)));
			return bAnyResponse ? Both != ECR_Ignore : Both == ECR_Block;
		}
		// Object queries look at the type alone and never at the responses.
		return Objects && Objects->HasObjectType(Primitive->GetCollisionObjectType());
	}
};

// Returns the earliest hit along the line. On a miss OutHit still carries the start and end,
// without a blocking hit.
bool LineQuery(const UWorld& World, FHitResult& OutHit, const FVector& Start, const FVector& End, const FQueryFilter& Filter)
{
	OutHit = FHitResult(Start, End);
	const FBox LineBounds = FBox(Start, Start) + End;
	FLineHit Best;
	const UPrimitiveComponent* BestPrimitive = nullptr;
	for (const UPrimitiveComponent* Primitive : World.GetCollisionPrimitives())
	{
		// The bounds first: they reject nearly everything, and cheaply.
		if (!Primitive->Bounds.GetBox().ExpandBy(0.01).Intersect(LineBounds) || !Filter.Accepts(Primitive))
		{
			continue;
		}
		FSolid Solid;
		FLineHit Hit;
		// The strict comparison keeps the primitive that comes first in the list when two are hit
		// at the same time, such as when the line starts inside both.
		if (MakeSolidOf(Primitive, Solid) && LineSolid(Start, End, Solid, Hit) && (!BestPrimitive || Hit.Time < Best.Time))
		{
			Best = Hit;
			BestPrimitive = Primitive;
		}
	}
	if (!BestPrimitive)
	{
		return false;
	}
	FillLineHit(OutHit, Start, End, Best, BestPrimitive, Filter.Params && Filter.Params->bReturnPhysicalMaterial);
	return true;
}

// Moving must already stand at Start, because the geometry uses its own centre and Start serves
// only the reported location.
bool SweepQuery(const UWorld& World, FHitResult& OutHit, const FSolid& Moving, const FVector& Start, const FVector& End, const FQueryFilter& Filter)
{
	OutHit = FHitResult(Start, End);
	const FVector Delta = End - Start;
	const FBox StartBounds = Moving.GetBounds();
	// The bounds at both ends together cover the whole straight move. The margin exceeds the
	// contact tolerance, so a solid that is just touched is not dropped early.
	const FBox SweptBounds = (StartBounds + StartBounds.ShiftBy(Delta)).ExpandBy(0.05);
	FSweepHit Best;
	const UPrimitiveComponent* BestPrimitive = nullptr;
	for (const UPrimitiveComponent* Primitive : World.GetCollisionPrimitives())
	{
		if (!Primitive->Bounds.GetBox().Intersect(SweptBounds) || !Filter.Accepts(Primitive))
		{
			continue;
		}
		FSolid Solid;
		FSweepHit Hit;
		if (!MakeSolidOf(Primitive, Solid) || !SweepSolid(Moving, Delta, Solid, Hit))
		{
			continue;
		}
		// The first contact wins; among starts inside, the deepest (it is the one to push out of first).
		const bool bBetter = !BestPrimitive || Hit.Time < Best.Time
			|| (Hit.Time == Best.Time && Hit.bStartPenetrating && Hit.PenetrationDepth > Best.PenetrationDepth);
		if (bBetter)
		{
			Best = Hit;
			BestPrimitive = Primitive;
		}
	}
	if (!BestPrimitive)
	{
		return false;
	}
	OutHit.bBlockingHit = true;
	OutHit.bStartPenetrating = Best.bStartPenetrating;
	OutHit.PenetrationDepth = float(Best.PenetrationDepth);
	OutHit.Time = float(Best.Time);
	// Where the shape's centre is at contact, while ImpactPoint lies on the surface that was hit.
	OutHit.Location = Start + Delta * Best.Time;
	OutHit.ImpactPoint = Best.ImpactPoint;
	OutHit.Normal = Best.Normal;
	// The surface's own normal where it is a face; the contact normal at edges and on capsules.
	OutHit.ImpactNormal = Best.Normal;
	if (const FSolid Solid = [&] { FSolid S; MakeSolidOf(BestPrimitive, S); return S; }(); Solid.Kind == FSolid::EKind::Box)
	{
		FLineHit FaceHit;
		const FVector Probe = Best.ImpactPoint + Best.Normal * 0.5;
		// A line one unit long crosses the surface at the impact point to read the face's normal.
		// If it misses or starts inside the box, the contact normal set above stays.
		if (LineSolid(Probe, Best.ImpactPoint - Best.Normal * 0.5, Solid, FaceHit) && !FaceHit.bStartInside)
		{
			OutHit.ImpactNormal = FaceHit.Normal;
		}
	}
	OutHit.Distance = float(Delta.Size() * Best.Time);
	OutHit.Component = const_cast<UPrimitiveComponent*>(BestPrimitive);
	if (Filter.Params && Filter.Params->bReturnPhysicalMaterial)
	{
		OutHit.PhysMaterial = BestPrimitive->GetPhysicalMaterial();
	}
	return true;
}

// Stops at the first overlap, so it tells whether something is there but not what or how deep.
bool OverlapQuery(const UWorld& World, const FSolid& Query, const FQueryFilter& Filter)
{
	const FBox QueryBounds = Query.GetBounds();
	for (const UPrimitiveComponent* Primitive : World.GetCollisionPrimitives())
	{
		if (!Primitive->Bounds.GetBox().Intersect(QueryBounds) || !Filter.Accepts(Primitive))
		{
			continue;
		}
		FSolid Solid;
		// Touching is not overlapping: a capsule resting on a floor is free.
		if (MakeSolidOf(Primitive, Solid) && ClosestPoints(Query, Solid).Distance < -1e-4)
		{
			return true;
		}
		// Boxes need their own test because ClosestPoints reports 0 for overlapping ones, which
		// never passes the check above. The negative tolerance again leaves mere touching out.
		if (Query.Kind == FSolid::EKind::Box && Solid.Kind == FSolid::EKind::Box && Overlaps(Query, Solid, -1e-4))
		{
			return true;
		}
	}
	return false;
}

// A shape without a solid overlaps nothing.
bool OverlapShapeQuery(const UWorld& World, const FCollisionShape& Shape, const FVector& Pos, const FQuat& Rot, const FQueryFilter& Filter)
{
	FSolid Query;
	return MakeSolidOfShape(Shape, Pos, Rot, Query) && OverlapQuery(World, Query, Filter);
}

// Keeps the addresses of its arguments, so those must outlive the returned filter. With
// bAnyResponse set, overlapping responses count as well as blocking ones.
FQueryFilter ChannelFilter(const FCollisionQueryParams& Params, ECollisionChannel Channel, const FCollisionResponseParams& Responses, bool bAnyResponse)
{
	FQueryFilter Filter;
	Filter.Params = &Params;
	Filter.Channel = Channel;
	Filter.QueryResponses = &Responses.CollisionResponse;
	Filter.bAnyResponse = bAnyResponse;
	return Filter;
}

FQueryFilter ObjectFilter(const FCollisionQueryParams& Params, const FCollisionObjectQueryParams& Objects)
{
	FQueryFilter Filter;
	Filter.Params = &Params;
	// Switches Accepts from comparing responses to looking up the object type.
	Filter.bByChannel = false;
	Filter.Objects = &Objects;
	return Filter;
}

} // namespace

// Sweeps a component as if it stood at Start with the given rotation, which stays fixed along the
// way. If no solid can be made, it returns false and leaves OutHit as it was.
bool SweepPrimitive(const UWorld& World, const UPrimitiveComponent* Primitive, const FVector& Start, const FVector& End, const FQuat& Rotation,
	FHitResult& OutHit)
{
	FSolid Moving;
	if (!MakeSolidAt(Primitive, FTransform(Rotation, Start, Primitive->GetComponentScale()), Moving))
	{
		return false;
	}
	FCollisionQueryParams Params;
	// Ignores every component of the same owner, so an actor is not stopped by its own parts.
	Params.AddIgnoredActor(Primitive->GetOwner());
	FQueryFilter Filter;
	Filter.Params = &Params;
	// The component's own type acts as the channel and its own responses as the query's, so both
	// sides must agree to block.
	Filter.Channel = Primitive->GetCollisionObjectType();
	Filter.QueryResponses = &Primitive->GetCollisionResponseToChannels();
	Filter.Self = Primitive;
	return SweepQuery(World, OutHit, Moving, Start, End, Filter);
}
} // namespace NorvaCollision

using namespace NorvaCollision;

bool UWorld::LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
	const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
	const FQueryFilter Filter = ChannelFilter(Params, TraceChannel, ResponseParam, false);
	return LineQuery(*this, OutHit, Start, End, Filter);
}

bool UWorld::LineTraceTestByChannel(const FVector& Start, const FVector& End, ECollisionChannel TraceChannel, const FCollisionQueryParams& Params,
	const FCollisionResponseParams& ResponseParam) const
{
	FHitResult Ignored;
	return LineTraceSingleByChannel(Ignored, Start, End, TraceChannel, Params, ResponseParam);
}

bool UWorld::LineTraceSingleByObjectType(FHitResult& OutHit, const FVector& Start, const FVector& End,
	const FCollisionObjectQueryParams& ObjectQueryParams, const FCollisionQueryParams& Params) const
{
	const FQueryFilter Filter = ObjectFilter(Params, ObjectQueryParams);
	return LineQuery(*this, OutHit, Start, End, Filter);
}

bool UWorld::SweepSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat& Rot, ECollisionChannel TraceChannel,
	const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
	const FQueryFilter Filter = ChannelFilter(Params, TraceChannel, ResponseParam, false);
	FSolid Moving;
	// A shape that cannot be made solid is traced as a plain line under the same filter.
	if (!MakeSolidOfShape(CollisionShape, Start, Rot, Moving))
	{
		return LineQuery(*this, OutHit, Start, End, Filter);
	}
	return SweepQuery(*this, OutHit, Moving, Start, End, Filter);
}

bool UWorld::OverlapBlockingTestByChannel(const FVector& Pos, const FQuat& Rot, ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape,
	const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
	return OverlapShapeQuery(*this, CollisionShape, Pos, Rot, ChannelFilter(Params, TraceChannel, ResponseParam, false));
}

bool UWorld::OverlapAnyTestByChannel(const FVector& Pos, const FQuat& Rot, ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape,
	const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
	// The final argument is the only difference from the blocking test: an overlapping response is
	// enough here.
	return OverlapShapeQuery(*this, CollisionShape, Pos, Rot, ChannelFilter(Params, TraceChannel, ResponseParam, true));
}

bool UWorld::OverlapAnyTestByObjectType(const FVector& Pos, const FQuat& Rot, const FCollisionObjectQueryParams& ObjectQueryParams,
	const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params) const
{
	const FQueryFilter Filter = ObjectFilter(Params, ObjectQueryParams);
	return OverlapShapeQuery(*this, CollisionShape, Pos, Rot, Filter);
}

// Tests the actor's root component alone, placed at the proposed spot. A requested adjustment is
// zeroed first, so it is defined on every return path.
bool UWorld::EncroachingBlockingGeometry(const AActor* TestActor, const FVector& TestLocation, const FRotator& TestRotation, FVector* ProposedAdjustment) const
{
	if (ProposedAdjustment)
	{
		*ProposedAdjustment = FVector::ZeroVector;
	}
	const UPrimitiveComponent* Root = TestActor ? Cast<UPrimitiveComponent>(TestActor->GetRootComponent()) : nullptr;
	// An actor without a colliding root cannot be blocked anywhere.
	if (!Root || !Root->IsQueryCollisionEnabled())
	{
		return false;
	}
	FSolid Query;
	if (!MakeSolidAt(Root, FTransform(TestRotation, TestLocation, Root->GetComponentScale()), Query))
	{
		return false;
	}
	FCollisionQueryParams Params;
	Params.AddIgnoredActor(TestActor);
	FQueryFilter Filter;
	Filter.Params = &Params;
	Filter.Channel = Root->GetCollisionObjectType();
	Filter.QueryResponses = &Root->GetCollisionResponseToChannels();
	if (!OverlapQuery(*this, Query, Filter))
	{
		return false;
	}
	if (ProposedAdjustment)
	{
		// The way out of the deepest overlap.
		FHitResult Hit;
		// Start and end are the same, so only overlaps at the start can be reported, and
		// SweepQuery picks the deepest. A depth of 4 moves the actor 4.125 along the normal, just
		// clear of the surface. If no depth is reported, the adjustment stays zero.
		if (SweepQuery(*this, Hit, Query, TestLocation, TestLocation, Filter) && Hit.bStartPenetrating)
		{
			*ProposedAdjustment = Hit.Normal * (Hit.PenetrationDepth + 0.125f);
		}
	}
	return true;
}

// Changes TestLocation only when a free spot other than the given one is found. A null actor or an
// already free place succeeds at once, and on failure the caller's location is kept.
bool UWorld::FindTeleportSpot(const AActor* TestActor, FVector& TestLocation, FRotator TestRotation) const
{
	if (!TestActor || !EncroachingBlockingGeometry(TestActor, TestLocation, TestRotation))
	{
		return true;
	}
	// Push out of what is in the way a few times; the spot must end up free.
	FVector Candidate = TestLocation;
	// Each push resolves the deepest overlap only and may lead into another solid, so the new
	// place is tested again. The limit ends cases where two solids push the actor back and forth.
	for (int32 Attempt = 0; Attempt < 8; ++Attempt)
	{
		FVector Adjustment;
		if (!EncroachingBlockingGeometry(TestActor, Candidate, TestRotation, &Adjustment))
		{
			TestLocation = Candidate;
			return true;
		}
		// Without a push the next attempt would repeat the same test at the same place.
		if (Adjustment.IsNearlyZero())
		{
			break;
		}
		Candidate += Adjustment;
	}
	return false;
}

// Queries read the bounds of each entry without checking for null, so null must not get in. A
// duplicate would be tested twice and could survive as a second entry.
void UWorld::AddCollisionPrimitive(UPrimitiveComponent* Primitive)
{
	if (Primitive && std::find(CollisionPrimitives.begin(), CollisionPrimitives.end(), Primitive) == CollisionPrimitives.end())
	{
		CollisionPrimitives.push_back(Primitive);
	}
}

// Keeps the order of the remaining primitives, which decides ties between equal hits. Removing one
// that is not in the list does nothing.
void UWorld::RemoveCollisionPrimitive(UPrimitiveComponent* Primitive)
{
	CollisionPrimitives.erase(std::remove(CollisionPrimitives.begin(), CollisionPrimitives.end(), Primitive), CollisionPrimitives.end());
}
