/*
 * Stores a rotation as four doubles, converts it to and from FRotator degrees, and turns vectors
 * with it. RotateVector is the core: the axis getters and UnrotateVector go through it. The
 * rotation methods expect unit length and do not check it, so call Normalize after arithmetic that
 * may have drifted. The header also gives the FRotator methods that need a complete FQuat.
 */
#pragma once
// Rotation as a unit quaternion; A * B applies B first, then A.

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Math/Rotator.h"

struct FQuat
{
	double X = 0.0;
	double Y = 0.0;
	double Z = 0.0;
	double W = 1.0;

	constexpr FQuat() = default;
	constexpr FQuat(double InX, double InY, double InZ, double InW) : X(InX), Y(InY), Z(InZ), W(InW) {}
	/** A rotation of AngleRad radians about Axis (a unit vector). */
	FQuat(const FVector& Axis, double AngleRad)
	{
		// A quaternion holds half the angle: 90 degrees about Z gives Z = W = 0.7071.
		const double S = FMath::Sin(AngleRad * 0.5);
		X = Axis.X * S;
		Y = Axis.Y * S;
		Z = Axis.Z * S;
		W = FMath::Cos(AngleRad * 0.5);
	}
	explicit FQuat(const FRotator& R) { *this = MakeFromRotator(R); }

	static const FQuat Identity;

	static FQuat MakeFromRotator(const FRotator& R)
	{
		// Wrapping to [0, 360) first gives angles a full turn apart the same signs. Yaw -90
		// becomes 270, so Z = sin 135 = 0.7071 and W = cos 135 = -0.7071, the negated form of what
		// -90 itself would give; both rotate alike.
		const double P = FMath::DegreesToRadians(FRotator::ClampAxis(R.Pitch)) * 0.5;
		const double Yw = FMath::DegreesToRadians(FRotator::ClampAxis(R.Yaw)) * 0.5;
		const double Rl = FMath::DegreesToRadians(FRotator::ClampAxis(R.Roll)) * 0.5;
		const double SP = FMath::Sin(P), CP = FMath::Cos(P);
		const double SY = FMath::Sin(Yw), CY = FMath::Cos(Yw);
		const double SR = FMath::Sin(Rl), CR = FMath::Cos(Rl);
		return FQuat(CR * SP * SY - SR * CP * CY, -CR * SP * CY - SR * CP * SY, CR * CP * SY - SR * SP * CY, CR * CP * CY + SR * SP * SY);
	}

	FRotator Rotator() const
	{
		// Half the sine of the pitch. For a pitch of 30 it is 0.25, and the last branch returns
		// asin(0.5) = 30.
		const double SingularityTest = Z * X - W * Y;
		const double YawY = 2.0 * (W * Z + X * Y);
		const double YawX = 1.0 - 2.0 * (Y * Y + Z * Z);
		// Reached within about 0.08 degrees of straight up or down, where yaw and roll turn about
		// the same line and cannot be told apart.
		constexpr double Threshold = 0.4999995;
		FRotator R;
		// Must be set before the branches, since both pole cases solve Roll from this Yaw.
		R.Yaw = FMath::RadiansToDegrees(FMath::Atan2(YawY, YawX));
		if (SingularityTest < -Threshold)
		{
			R.Pitch = -90.0;
			// Looking straight down, only the sum of yaw and roll is fixed, so Roll takes what Yaw
			// leaves of it.
			R.Roll = FRotator::NormalizeAxis(-R.Yaw - 2.0 * FMath::RadiansToDegrees(FMath::Atan2(X, W)));
		}
		else if (SingularityTest > Threshold)
		{
			R.Pitch = 90.0;
			// Looking straight up, it is the difference of yaw and roll that is fixed.
			R.Roll = FRotator::NormalizeAxis(R.Yaw - 2.0 * FMath::RadiansToDegrees(FMath::Atan2(X, W)));
		}
		else
		{
			R.Pitch = FMath::RadiansToDegrees(FMath::Asin(2.0 * SingularityTest));
			R.Roll = FMath::RadiansToDegrees(FMath::Atan2(-2.0 * (W * X + Y * Z), 1.0 - 2.0 * (X * X + Y * Y)));
		}
		return R;
	}

	constexpr FQuat operator*(const FQuat& Q) const
	{
		return FQuat(W * Q.X + X * Q.W + Y * Q.Z - Z * Q.Y, W * Q.Y - X * Q.Z + Y * Q.W + Z * Q.X, W * Q.Z + X * Q.Y - Y * Q.X + Z * Q.W,
			W * Q.W - X * Q.X - Y * Q.Y - Z * Q.Z);
	}
	FQuat& operator*=(const FQuat& Q) { return *this = *this * Q; }
	// Compares exactly, so q and -q are unequal here although Equals accepts them as the same
	// rotation.
	bool operator==(const FQuat& Q) const { return X == Q.X && Y == Q.Y && Z == Q.Z && W == Q.W; }
	bool operator!=(const FQuat& Q) const { return !(*this == Q); }

	FVector RotateVector(const FVector& V) const
	{
		const FVector Q(X, Y, Z);
		// Two cross products replace the full product q * V * inverse(q). For yaw 90 and V = (1,
		// 0, 0), T is (0, 1.414, 0), T * W adds (0, 1, 0) and the last term adds (-1, 0, 0),
		// leaving (0, 1, 0).
		const FVector T = FVector::CrossProduct(Q, V) * 2.0;
		return V + T * W + FVector::CrossProduct(Q, T);
	}
	FVector UnrotateVector(const FVector& V) const { return Inverse().RotateVector(V); }
	// Negating the axis part inverts the rotation only at unit length; there is no division by the
	// squared size.
	constexpr FQuat Inverse() const { return FQuat(-X, -Y, -Z, W); }
	double Size() const { return FMath::Sqrt(X * X + Y * Y + Z * Z + W * W); }
	void Normalize()
	{
		const double S = Size();
		// A length near zero has no direction to keep, so the result falls back to Identity
		// instead of dividing by it.
		if (S > UE_DOUBLE_SMALL_NUMBER)
		{
			X /= S;
			Y /= S;
			Z /= S;
			W /= S;
		}
		else
		{
			*this = Identity;
		}
	}
	FQuat GetNormalized() const
	{
		FQuat Q = *this;
		Q.Normalize();
		return Q;
	}
	/** Same rotation within the tolerance (q and -q rotate alike). */
	bool Equals(const FQuat& Q, double Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		const bool bSame = FMath::Abs(X - Q.X) <= Tolerance && FMath::Abs(Y - Q.Y) <= Tolerance && FMath::Abs(Z - Q.Z) <= Tolerance
			&& FMath::Abs(W - Q.W) <= Tolerance;
		const bool bNegated = FMath::Abs(X + Q.X) <= Tolerance && FMath::Abs(Y + Q.Y) <= Tolerance && FMath::Abs(Z + Q.Z) <= Tolerance
			&& FMath::Abs(W + Q.W) <= Tolerance;
		return bSame || bNegated;
	}
	bool IsIdentity(double Tolerance = UE_SMALL_NUMBER) const { return Equals(Identity, Tolerance); }

	FVector GetAxisX() const { return RotateVector(FVector::ForwardVector); }
	FVector GetAxisY() const { return RotateVector(FVector::RightVector); }
	FVector GetAxisZ() const { return RotateVector(FVector::UpVector); }
	FVector GetForwardVector() const { return GetAxisX(); }
	FVector GetRightVector() const { return GetAxisY(); }
	FVector GetUpVector() const { return GetAxisZ(); }
};

inline constexpr FQuat FQuat::Identity{0.0, 0.0, 0.0, 1.0};

// These bodies live here because Rotator.h only forward-declares FQuat; code that calls them must
// include this header.
inline FQuat FRotator::Quaternion() const { return FQuat::MakeFromRotator(*this); }
inline FVector FRotator::RotateVector(const FVector& V) const { return Quaternion().RotateVector(V); }
inline FVector FRotator::UnrotateVector(const FVector& V) const { return Quaternion().UnrotateVector(V); }

using FQuat4d = FQuat;
