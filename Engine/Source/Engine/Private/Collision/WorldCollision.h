#pragma once
// The world's queries over its registered primitives.

#include "Collision/CollisionGeometry.h"
#include "CollisionShape.h"
#include "Engine/HitResult.h"

class UPrimitiveComponent;
class UWorld;

namespace NorvaCollision
{
/** The primitive's solid where it stands; false for a primitive without a shape. */
bool MakeSolidOf(const UPrimitiveComponent* Primitive, FSolid& OutSolid);
/** The primitive's solid at another transform (its bounds there). */
bool MakeSolidAt(const UPrimitiveComponent* Primitive, const FTransform& Transform, FSolid& OutSolid);
/** A query shape at a place; false for a line. */
bool MakeSolidOfShape(const FCollisionShape& Shape, const FVector& Pos, const FQuat& Rot, FSolid& OutSolid);
void FillLineHit(FHitResult& OutHit, const FVector& Start, const FVector& End, const FLineHit& LineHit, const UPrimitiveComponent* Primitive,
	bool bReturnPhysicalMaterial);
/** The first blocking hit of the primitive's shape moved from Start to End, by its own channel and responses. */
bool SweepPrimitive(const UWorld& World, const UPrimitiveComponent* Primitive, const FVector& Start, const FVector& End, const FQuat& Rotation,
	FHitResult& OutHit);
} // namespace NorvaCollision
