/*
 * Gives a primitive a capsule shape, for queries and for bounds. The unscaled radius and half
 * height are stored, and one uniform scale is applied to both.
 */
#include "Components/CapsuleComponent.h"

#include "Collision/CollisionGeometry.h"

UCapsuleComponent::UCapsuleComponent() { SetCollisionProfileName(FName("Pawn")); }

void UCapsuleComponent::InitCapsuleSize(float InRadius, float InHalfHeight)
{
	CapsuleRadius = FMath::Max(0.f, InRadius);
	// The half height includes the round ends, so it can't be below the radius: 50 and 20 become
	// 50 and 50, a sphere.
	CapsuleHalfHeight = FMath::Max(CapsuleRadius, InHalfHeight);
	UpdateBounds();
}

void UCapsuleComponent::SetCapsuleSize(float InRadius, float InHalfHeight, bool)
{
	InitCapsuleSize(InRadius, InHalfHeight);
}

float UCapsuleComponent::GetShapeScale() const
{
	// The smallest axis scale counts, without its sign: (2, -1, 3) gives 1.
	const FVector Scale = GetComponentScale().GetAbs();
	return float(FMath::Min3(Scale.X, Scale.Y, Scale.Z));
}

FCollisionShape UCapsuleComponent::GetCollisionShape(float Inflation) const
{
	// Deflation is clamped: a scaled 40 and 90 with an inflation of -50 give 0 and 40.
	const float Radius = FMath::Max(0.f, GetScaledCapsuleRadius() + Inflation);
	return FCollisionShape::MakeCapsule(Radius, FMath::Max(Radius, GetScaledCapsuleHalfHeight() + Inflation));
}

FBoxSphereBounds UCapsuleComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	const FVector Scale = LocalToWorld.GetScale3D().GetAbs();
	const double ShapeScale = FMath::Min3(Scale.X, Scale.Y, Scale.Z);
	const double Radius = CapsuleRadius * ShapeScale;
	const FVector Half(Radius, Radius, CapsuleHalfHeight * ShapeScale);
	return FBoxSphereBounds(FBox(LocalToWorld.GetLocation() - Half, LocalToWorld.GetLocation() + Half));
}
