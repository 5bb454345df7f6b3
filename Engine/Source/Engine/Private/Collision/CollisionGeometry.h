#pragma once
// Exact geometry of the shapes the world collides: oriented boxes and
// upright capsules (a sphere is a capsule without a segment), tested against
// lines, each other and moving capsules. Everything in world space.

#include "CoreMinimal.h"

namespace NorvaCollision
{
/** A solid placed in the world. */
struct FSolid
{
	enum class EKind : uint8
	{
		Box,
		Capsule,
	};
	EKind Kind = EKind::Box;
	FVector Center;
	/** Box only. */
	FQuat Rotation = FQuat::Identity;
	/** Box: half extents along its own axes. */
	FVector Extent;
	/** Capsule: radius and half the length of the upright inner segment. */
	double Radius = 0.0;
	double AxisHalfLength = 0.0;

	static FSolid MakeBox(const FVector& InCenter, const FQuat& InRotation, const FVector& InExtent);
	static FSolid MakeCapsule(const FVector& InCenter, double InRadius, double InHalfHeight);
	/** The world box around the solid. */
	FBox GetBounds() const;
};

/** Where a line first meets a solid: its share of the line, the point and the surface normal. */
struct FLineHit
{
	double Time = 1.0;
	FVector Point;
	FVector Normal;
	/** The line starts inside the solid (Time 0, normal against the line). */
	bool bStartInside = false;
};

bool LineSolid(const FVector& Start, const FVector& End, const FSolid& Solid, FLineHit& OutHit);

/** The closest points of two solids and their distance (0 and the same point when they overlap). */
struct FClosest
{
	double Distance = 0.0;
	FVector PointOnA;
	FVector PointOnB;
};

FClosest ClosestPoints(const FSolid& A, const FSolid& B);
/** Whether the solids overlap (touching within the tolerance counts). */
bool Overlaps(const FSolid& A, const FSolid& B, double Tolerance = 0.0);

/** Where a solid moved by Delta first touches another. */
struct FSweepHit
{
	double Time = 1.0;
	/** Pointing from the other solid towards the moving one. */
	FVector Normal;
	FVector ImpactPoint;
	bool bStartPenetrating = false;
	double PenetrationDepth = 0.0;
};

/**
 * Moves Moving along Delta until it touches Other (binary search on the
 * time of contact, so a contact is found within a small fraction of a
 * unit). A start inside reports bStartPenetrating with a way out.
 */
bool SweepSolid(const FSolid& Moving, const FVector& Delta, const FSolid& Other, FSweepHit& OutHit);
} // namespace NorvaCollision
