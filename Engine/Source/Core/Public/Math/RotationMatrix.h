/*
 * Answers axis and vector queries for a rotator by converting it once, at construction, to a
 * quaternion; no matrix elements are stored.
 */
#pragma once
// The axes of a rotation, as the engine's rotation matrix gives them.

#include "CoreTypes.h"
#include "Math/Rotator.h"
#include "Math/Quat.h"

namespace EAxis
{
enum Type
{
	None,
	X,
	Y,
	Z,
};
}

class FRotationMatrix
{
public:
	explicit FRotationMatrix(const FRotator& Rot) : Q(Rot.Quaternion()) {}

	FVector GetUnitAxis(EAxis::Type Axis) const
	{
		switch (Axis)
		{
		case EAxis::X:
			return Q.GetAxisX();
		case EAxis::Y:
			return Q.GetAxisY();
		case EAxis::Z:
			return Q.GetAxisZ();
		// None has no axis, so it yields the zero vector rather than a unit one.
		default:
			return FVector::ZeroVector;
		}
	}
	// No scale is held, so this equals the unit axis.
	FVector GetScaledAxis(EAxis::Type Axis) const { return GetUnitAxis(Axis); }
	FVector TransformVector(const FVector& V) const { return Q.RotateVector(V); }
	FRotator Rotator() const { return Q.Rotator(); }


private:
	FQuat Q;
};
