/*
 * Places points by scaling, then rotating, then translating them, and undoes this in the reverse
 * order. Composition and GetRelativeTransform are built from the same steps, so a change to the
 * order in one method must be made in all of them. The rotation is taken to be of unit length, as
 * FQuat requires.
 */
#pragma once
// Rotation, translation and scale. A * B applies A first, then B (the
// engine's order: a child's relative transform times its parent's world one).

#include "CoreTypes.h"
#include "Math/Quat.h"
#include "Math/Vector.h"
#include "Math/Rotator.h"

struct FTransform
{
	FTransform() = default;
	// The one-part constructors leave the other parts at the identity defaults of the fields.
	explicit FTransform(const FVector& InTranslation) : Translation(InTranslation) {}
	explicit FTransform(const FQuat& InRotation) : Rotation(InRotation) {}
	explicit FTransform(const FRotator& InRotation) : Rotation(InRotation.Quaternion()) {}
	FTransform(const FQuat& InRotation, const FVector& InTranslation, const FVector& InScale3D = FVector::OneVector)
		: Rotation(InRotation), Translation(InTranslation), Scale3D(InScale3D)
	{
	}
	FTransform(const FRotator& InRotation, const FVector& InTranslation, const FVector& InScale3D = FVector::OneVector)
		: Rotation(InRotation.Quaternion()), Translation(InTranslation), Scale3D(InScale3D)
	{
	}

	static const FTransform Identity;

	FVector GetLocation() const { return Translation; }
	FVector GetTranslation() const { return Translation; }
	FQuat GetRotation() const { return Rotation; }
	FRotator Rotator() const { return Rotation.Rotator(); }
	FVector GetScale3D() const { return Scale3D; }
	void SetLocation(const FVector& V) { Translation = V; }
	void SetTranslation(const FVector& V) { Translation = V; }
	void SetRotation(const FQuat& Q) { Rotation = Q; }
	void SetScale3D(const FVector& S) { Scale3D = S; }

	// With scale 2, yaw 90 and translation (10, 0, 0), the point (1, 0, 0) becomes (2, 0, 0), then
	// (0, 2, 0), then (10, 2, 0).
	FVector TransformPosition(const FVector& V) const { return Rotation.RotateVector(Scale3D * V) + Translation; }
	FVector TransformPositionNoScale(const FVector& V) const { return Rotation.RotateVector(V) + Translation; }
	// Vectors are directions or offsets, so the translation is left out.
	FVector TransformVector(const FVector& V) const { return Rotation.RotateVector(Scale3D * V); }
	FVector TransformVectorNoScale(const FVector& V) const { return Rotation.RotateVector(V); }
	FQuat TransformRotation(const FQuat& Q) const { return Rotation * Q; }
	// Runs the steps backwards: (10, 2, 0) from the example above goes to (0, 2, 0), (2, 0, 0) and
	// back to (1, 0, 0).
	FVector InverseTransformPosition(const FVector& V) const { return SafeDivide(Rotation.UnrotateVector(V - Translation)); }
	FVector InverseTransformPositionNoScale(const FVector& V) const { return Rotation.UnrotateVector(V - Translation); }
	FVector InverseTransformVector(const FVector& V) const { return SafeDivide(Rotation.UnrotateVector(V)); }
	FVector InverseTransformVectorNoScale(const FVector& V) const { return Rotation.UnrotateVector(V); }
	FQuat InverseTransformRotation(const FQuat& Q) const { return Rotation.Inverse() * Q; }

	/** This transform applied first, then Other. Shear from non-uniform scale under rotation is dropped. */
	FTransform operator*(const FTransform& Other) const
	{
		FTransform Result;
		// The factors look swapped because a quaternion product applies its right side first,
		// while a transform product applies its left side first.
		Result.Rotation = Other.Rotation * Rotation;
		Result.Scale3D = Scale3D * Other.Scale3D;
		// This origin is carried through Other like any point, so the parent's scale and rotation
		// move it too.
		Result.Translation = Other.Rotation.RotateVector(Other.Scale3D * Translation) + Other.Translation;
		return Result;
	}
	/** This transform expressed in Other's space (so that Result * Other == *this). */
	FTransform GetRelativeTransform(const FTransform& Other) const
	{
		FTransform Result;
		Result.Rotation = Other.Rotation.Inverse() * Rotation;
		// The division uses Other's scale. An axis where that is zero comes out as 0, and
		// multiplying by Other cannot restore it.
		Result.Scale3D = Other.SafeDivide(Scale3D);
		Result.Translation = Other.InverseTransformPosition(Translation);
		return Result;
	}
	// The result applies its inverted scale before rotating, while InverseTransformPosition
	// divides by the scale last. The two agree on points when the scale is uniform; with mixed
	// scale under rotation, use InverseTransformPosition.
	FTransform Inverse() const { return FTransform::Identity.GetRelativeTransform(*this); }

	bool Equals(const FTransform& Other, double Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		// One tolerance serves all three parts, so it is in world units for the translation but a
		// plain number for rotation and scale.
		return Rotation.Equals(Other.Rotation, Tolerance) && Translation.Equals(Other.Translation, Tolerance)
			&& Scale3D.Equals(Other.Scale3D, Tolerance);
	}

	FVector GetUnitAxis(int32 Axis) const
	{
		// 0 is X, 1 is Y and any other value is Z. The scale is not applied.
		return Axis == 0 ? Rotation.GetAxisX() : (Axis == 1 ? Rotation.GetAxisY() : Rotation.GetAxisZ());
	}

private:
	FVector SafeDivide(const FVector& V) const
	{
		// A scale of almost zero gives 0 instead of an infinite or huge result. The sign does not
		// matter, so mirrored axes with negative scale divide normally.
		auto Div = [](double A, double S) { return FMath::Abs(S) > UE_DOUBLE_SMALL_NUMBER ? A / S : 0.0; };
		return FVector(Div(V.X, Scale3D.X), Div(V.Y, Scale3D.Y), Div(V.Z, Scale3D.Z));
	}

	// The defaults together form the identity, which is what the default constructor and Identity
	// rely on.
	FQuat Rotation = FQuat::Identity;
	FVector Translation = FVector::ZeroVector;
	FVector Scale3D = FVector::OneVector;
};

inline const FTransform FTransform::Identity{};

using FTransform3d = FTransform;
