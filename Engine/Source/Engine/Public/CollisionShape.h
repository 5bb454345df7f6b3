#pragma once
// The shape of an overlap test or a sweep: a line, a box, a sphere or an upright capsule.

#include "CoreMinimal.h"

namespace ECollisionShape
{
enum Type
{
	Line,
	Box,
	Sphere,
	Capsule,
};
}

struct FCollisionShape
{
	ECollisionShape::Type ShapeType = ECollisionShape::Line;
	/** Box: half extents. Sphere: X is the radius. Capsule: X the radius, Z the half height (radius included). */
	FVector Data;

	static FCollisionShape MakeBox(const FVector& BoxHalfExtent)
	{
		FCollisionShape Shape;
		Shape.ShapeType = ECollisionShape::Box;
		Shape.Data = BoxHalfExtent.GetAbs();
		return Shape;
	}
	static FCollisionShape MakeSphere(float SphereRadius)
	{
		FCollisionShape Shape;
		Shape.ShapeType = ECollisionShape::Sphere;
		Shape.Data = FVector(FMath::Max(SphereRadius, 0.f), 0.0, 0.0);
		return Shape;
	}
	/** The half height is clamped to at least the radius. */
	static FCollisionShape MakeCapsule(float CapsuleRadius, float CapsuleHalfHeight)
	{
		FCollisionShape Shape;
		Shape.ShapeType = ECollisionShape::Capsule;
		const double Radius = FMath::Max(CapsuleRadius, 0.f);
		Shape.Data = FVector(Radius, 0.0, FMath::Max<double>(CapsuleHalfHeight, Radius));
		return Shape;
	}

	bool IsLine() const { return ShapeType == ECollisionShape::Line; }
	bool IsBox() const { return ShapeType == ECollisionShape::Box; }
	bool IsSphere() const { return ShapeType == ECollisionShape::Sphere; }
	bool IsCapsule() const { return ShapeType == ECollisionShape::Capsule; }
	FVector GetBox() const { return Data; }
	float GetSphereRadius() const { return float(Data.X); }
	float GetCapsuleRadius() const { return float(Data.X); }
	float GetCapsuleHalfHeight() const { return float(Data.Z); }
	/** Half the length of the capsule's inner segment. */
	float GetCapsuleAxisHalfLength() const { return float(FMath::Max(Data.Z - Data.X, 0.0)); }
};
