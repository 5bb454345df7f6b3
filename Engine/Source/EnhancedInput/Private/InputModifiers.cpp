/*
 * Transforms an input value one step at a time: flipping axes, reordering them, applying a dead
 * zone or scaling. Each ModifyRaw takes the value by copy, works on its three-axis form and
 * returns a new value under the same value type, except that reordering may widen the type. The
 * modifiers here ignore the player input and the frame time and keep no state between calls.
 */
#include "InputModifiers.h"

#include <algorithm>
#include <cmath>

FInputActionValue UInputModifier::ModifyRaw(const UEnhancedPlayerInput*, FInputActionValue CurrentValue, float)
{
	return CurrentValue;
}

FInputActionValue UInputModifierNegate::ModifyRaw(const UEnhancedPlayerInput*, FInputActionValue CurrentValue, float)
{
	FVector V = CurrentValue.GetAxis3D();
	V = FVector(bX ? -V.X : V.X, bY ? -V.Y : V.Y, bZ ? -V.Z : V.Z);
	return FInputActionValue(CurrentValue.GetValueType(), V);
}

// Order lists which source axis lands in X, Y and Z. With YZX, (1, 2, 3) becomes (2, 3, 1).
FInputActionValue UInputModifierSwizzleAxis::ModifyRaw(const UEnhancedPlayerInput*, FInputActionValue CurrentValue, float)
{
	const FVector V = CurrentValue.GetAxis3D();
	FVector Out = V;
	switch (Order)
	{
	case EInputAxisSwizzle::YXZ: Out = FVector(V.Y, V.X, V.Z); break;
	case EInputAxisSwizzle::ZYX: Out = FVector(V.Z, V.Y, V.X); break;
	case EInputAxisSwizzle::XZY: Out = FVector(V.X, V.Z, V.Y); break;
	case EInputAxisSwizzle::YZX: Out = FVector(V.Y, V.Z, V.X); break;
	case EInputAxisSwizzle::ZXY: Out = FVector(V.Z, V.X, V.Y); break;
	}
	// A swizzled axis value widens the type, so the moved axis survives.
	EInputActionValueType Type = CurrentValue.GetValueType();
	// With YXZ, a 1D value of 0.7 becomes (0, 0.7, 0) and is returned as Axis2D. The test is on
	// the values, so a 1D input at rest stays Axis1D.
	if (Type == EInputActionValueType::Axis1D && (Out.Y != 0.0 || Out.Z != 0.0))
	{
		Type = Out.Z != 0.0 ? EInputActionValueType::Axis3D : EInputActionValueType::Axis2D;
	}
	else if (Type == EInputActionValueType::Axis2D && Out.Z != 0.0)
	{
		Type = EInputActionValueType::Axis3D;
	}
	return FInputActionValue(Type, Out);
}

FInputActionValue UInputModifierDeadZone::ModifyRaw(const UEnhancedPlayerInput*, FInputActionValue CurrentValue, float)
{
	const double Lower = LowerThreshold;
	// The floor keeps the division below defined when both thresholds are equal.
	const double Span = std::max(1e-6, double(UpperThreshold) - Lower);
	auto Rescale = [&](double Magnitude) { return std::clamp((Magnitude - Lower) / Span, 0.0, 1.0); };
	const FVector V = CurrentValue.GetAxis3D();
	if (CurrentValue.GetValueType() == EInputActionValueType::Boolean)
	{
		return CurrentValue;
	}
	if (Type == EDeadZoneType::Axial)
	{
		// Each axis is cut off on its own and keeps its sign. With thresholds 0.2 and 1.0, -0.6
		// becomes -(0.6 - 0.2) / 0.8 = -0.5, and 0.1 becomes 0.
		auto Axis = [&](double A) { return std::copysign(Rescale(std::abs(A)), A); };
		return FInputActionValue(CurrentValue.GetValueType(), FVector(Axis(V.X), Axis(V.Y), Axis(V.Z)));
	}
	const double Size = V.Size();
	// The zero test also guards the division by Size below, which a Lower under zero would
	// otherwise let through.
	if (Size <= Lower || Size == 0.0)
	{
		return FInputActionValue(CurrentValue.GetValueType(), FVector::ZeroVector);
	}
	// The direction is kept and just the length is rescaled. With thresholds 0.2 and 1.0, (0.3,
	// 0.4, 0) has length 0.5, which rescales to 0.375 and gives (0.225, 0.3, 0).
	return FInputActionValue(CurrentValue.GetValueType(), V / Size * Rescale(Size));
}

FInputActionValue UInputModifierScalar::ModifyRaw(const UEnhancedPlayerInput*, FInputActionValue CurrentValue, float)
{
	if (CurrentValue.GetValueType() == EInputActionValueType::Boolean)
	{
		return CurrentValue;
	}
	return FInputActionValue(CurrentValue.GetValueType(), CurrentValue.GetAxis3D() * Scalar);
}
