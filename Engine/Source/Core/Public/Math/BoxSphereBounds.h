/*
 * Stores an origin with a box half-size and a sphere radius, and converts to and from FBox.
 */
#pragma once
// A box and a sphere around the same origin (a component's bounds).

#include "CoreTypes.h"
#include "Math/Box.h"

struct FBoxSphereBounds
{
	FVector Origin;
	FVector BoxExtent;
	double SphereRadius = 0.0;

	FBoxSphereBounds() = default;
	FBoxSphereBounds(const FVector& InOrigin, const FVector& InBoxExtent, double InSphereRadius)
		: Origin(InOrigin), BoxExtent(InBoxExtent), SphereRadius(InSphereRadius)
	{
	}
	explicit FBoxSphereBounds(const FBox& Box)
	{
		Box.GetCenterAndExtents(Origin, BoxExtent);
		// Half the box's diagonal, so the sphere reaches the corners: extent (3, 4, 0) gives 5.
		SphereRadius = BoxExtent.Size();
	}

	FBox GetBox() const { return FBox(Origin - BoxExtent, Origin + BoxExtent); }
	// Goes through the box, so the radius is derived anew and a tighter one is lost.
	FBoxSphereBounds TransformBy(const FTransform& T) const { return FBoxSphereBounds(GetBox().TransformBy(T)); }
};
