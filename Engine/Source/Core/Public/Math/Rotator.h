/*
 * Stores a rotation as three angles in degrees and does the wrapping, comparing and conversion to
 * and from directions. The arithmetic works angle by angle and never wraps, so 350 + 20 stays 370
 * until Normalize is called. Turning vectors goes through a quaternion, whose code sits in Quat.h.
 */
#pragma once
// Rotation in degrees: Pitch about the right axis, Yaw about up, Roll about forward.

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

#include <cstdio>
#include <string>

// Quat.h includes this header, so FQuat can only be forward-declared; that is enough to declare a
// function returning it.
struct FQuat;

struct FRotator
{
	double Pitch = 0.0;
	double Yaw = 0.0;
	double Roll = 0.0;

	constexpr FRotator() = default;
	constexpr FRotator(double InPitch, double InYaw, double InRoll) : Pitch(InPitch), Yaw(InYaw), Roll(InRoll) {}
	explicit constexpr FRotator(double InF) : Pitch(InF), Yaw(InF), Roll(InF) {}

	static const FRotator ZeroRotator;

	/** The unit vector this rotation points the forward axis at. */
	FVector Vector() const
	{
		// Roll plays no part, since turning about the forward axis does not move it. Pitch 30 with
		// yaw 0 gives (0.866, 0, 0.5).
		const double P = FMath::DegreesToRadians(Pitch);
		const double Y = FMath::DegreesToRadians(Yaw);
		const double CP = FMath::Cos(P);
		return FVector(CP * FMath::Cos(Y), CP * FMath::Sin(Y), FMath::Sin(P));
	}
	FQuat Quaternion() const;
	FVector RotateVector(const FVector& V) const;
	FVector UnrotateVector(const FVector& V) const;

	// Adds the angles, which in general is not the same as applying one rotation after the other;
	// multiply quaternions for that.
	constexpr FRotator operator+(const FRotator& R) const { return {Pitch + R.Pitch, Yaw + R.Yaw, Roll + R.Roll}; }
	constexpr FRotator operator-(const FRotator& R) const { return {Pitch - R.Pitch, Yaw - R.Yaw, Roll - R.Roll}; }
	constexpr FRotator operator*(double S) const { return {Pitch * S, Yaw * S, Roll * S}; }
	FRotator& operator+=(const FRotator& R) { Pitch += R.Pitch; Yaw += R.Yaw; Roll += R.Roll; return *this; }
	FRotator& operator-=(const FRotator& R) { Pitch -= R.Pitch; Yaw -= R.Yaw; Roll -= R.Roll; return *this; }
	FRotator& operator*=(double S) { Pitch *= S; Yaw *= S; Roll *= S; return *this; }
	constexpr bool operator==(const FRotator& R) const { return Pitch == R.Pitch && Yaw == R.Yaw && Roll == R.Roll; }
	constexpr bool operator!=(const FRotator& R) const { return !(*this == R); }

	/** Angle in [0, 360). */
	static double ClampAxis(double Angle)
	{
		// Fmod keeps the sign of its input, so -90 stays -90 here and the next line lifts it to
		// 270.
		Angle = FMath::Fmod(Angle, 360.0);
		return Angle < 0.0 ? Angle + 360.0 : Angle;
	}
	/** Angle in (-180, 180]. */
	static double NormalizeAxis(double Angle)
	{
		Angle = ClampAxis(Angle);
		// 270 becomes -90, while both 180 and -180 end up as 180.
		return Angle > 180.0 ? Angle - 360.0 : Angle;
	}
	// Wraps each angle alone; a pitch of 100 stays 100 and is not folded into the -90 to 90 range.
	void Normalize()
	{
		Pitch = NormalizeAxis(Pitch);
		Yaw = NormalizeAxis(Yaw);
		Roll = NormalizeAxis(Roll);
	}
	FRotator GetNormalized() const
	{
		FRotator R = *this;
		R.Normalize();
		return R;
	}
	bool IsNearlyZero(double Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		// Wrapping first makes 360 count as zero, unlike IsZero, which compares the raw values.
		return FMath::Abs(NormalizeAxis(Pitch)) <= Tolerance && FMath::Abs(NormalizeAxis(Yaw)) <= Tolerance
			&& FMath::Abs(NormalizeAxis(Roll)) <= Tolerance;
	}
	constexpr bool IsZero() const { return Pitch == 0.0 && Yaw == 0.0 && Roll == 0.0; }
	bool Equals(const FRotator& R, double Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		// The difference is wrapped, so 179 and -179 are 2 degrees apart, not 358. Angles are
		// compared one by one: (180, 180, 180) is the same rotation as zero, yet not equal to it
		// here.
		return FMath::Abs(NormalizeAxis(Pitch - R.Pitch)) <= Tolerance && FMath::Abs(NormalizeAxis(Yaw - R.Yaw)) <= Tolerance
			&& FMath::Abs(NormalizeAxis(Roll - R.Roll)) <= Tolerance;
	}
	FString ToString() const
	{
		char Buffer[128];
		std::snprintf(Buffer, sizeof(Buffer), "P=%f Y=%f R=%f", Pitch, Yaw, Roll);
		return Buffer;
	}
};

inline constexpr FRotator FRotator::ZeroRotator{0.0, 0.0, 0.0};

inline FRotator FVector::Rotation() const
{
	FRotator R;
	R.Yaw = FMath::RadiansToDegrees(FMath::Atan2(Y, X));
	// Using the horizontal length keeps the pitch within -90 to 90: (1, 0, 1) gives 45. Roll stays
	// 0, because a direction says nothing about it, and a zero vector gives the zero rotator.
	R.Pitch = FMath::RadiansToDegrees(FMath::Atan2(Z, FMath::Sqrt(X * X + Y * Y)));
	return R;
}

inline FRotator FVector::ToOrientationRotator() const { return Rotation(); }
