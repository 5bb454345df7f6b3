#pragma once
// The axes of a rotation and back, for the camera's view and shakes. The
// engine's convention: X forward, Y right, Z up; pitch turns the nose up,
// yaw turns right, roll banks right.

#include "CoreMinimal.h"

namespace NorvaViewMath
{
struct FAxes
{
	FVector Forward;
	FVector Right;
	FVector Up;
};

inline FAxes AxesOf(const FRotator& R)
{
	const double P = FMath::DegreesToRadians(R.Pitch), Y = FMath::DegreesToRadians(R.Yaw), Ro = FMath::DegreesToRadians(R.Roll);
	const double SP = FMath::Sin(P), CP = FMath::Cos(P), SY = FMath::Sin(Y), CY = FMath::Cos(Y), SR = FMath::Sin(Ro), CR = FMath::Cos(Ro);
	FAxes A;
	A.Forward = FVector(CP * CY, CP * SY, SP);
	A.Right = FVector(SR * SP * CY - CR * SY, SR * SP * SY + CR * CY, -SR * CP);
	A.Up = FVector(-(CR * SP * CY + SR * SY), CY * SR - CR * SP * SY, CR * CP);
	return A;
}

/** The rotation whose axes these are. */
inline FRotator RotatorOf(const FAxes& A)
{
	FRotator R;
	R.Pitch = FMath::RadiansToDegrees(FMath::Atan2(A.Forward.Z, FMath::Sqrt(A.Forward.X * A.Forward.X + A.Forward.Y * A.Forward.Y)));
	R.Yaw = FMath::RadiansToDegrees(FMath::Atan2(A.Forward.Y, A.Forward.X));
	const FVector FlatRight = AxesOf(FRotator(R.Pitch, R.Yaw, 0.0)).Right;
	R.Roll = FMath::RadiansToDegrees(FMath::Atan2(A.Up | FlatRight, A.Right | FlatRight));
	return R;
}

/** A vector given in the rotation's axes, in world axes. */
inline FVector ToWorld(const FAxes& A, const FVector& Local) { return A.Forward * Local.X + A.Right * Local.Y + A.Up * Local.Z; }

/** First the local rotation, then the base one (a rotation expressed in the base's axes). */
inline FRotator Compose(const FRotator& Local, const FRotator& Base)
{
	const FAxes L = AxesOf(Local), B = AxesOf(Base);
	return RotatorOf(FAxes{ToWorld(B, L.Forward), ToWorld(B, L.Right), ToWorld(B, L.Up)});
}
} // namespace NorvaViewMath
