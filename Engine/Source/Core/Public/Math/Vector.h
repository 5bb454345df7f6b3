/*
 * Provides a three-component vector of doubles with component-wise arithmetic, dot and cross
 * products, lengths, distances and tolerance-based normalising. The named products forward to
 * operator| and operator^, and Size, Dist and the normalising methods for all three axes build on
 * SizeSquared. Compound assignments, Normalize and the non-const operator[] give write access to
 * the vector itself, while the other operations return new values. FVector3d and FVector3f are
 * aliases of the same type, so both hold doubles.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector2D.h"

#include <cstdio>
#include <string>

struct FRotator;

struct FVector
{
	double X = 0.0;
	double Y = 0.0;
	double Z = 0.0;

	constexpr FVector() = default;
	constexpr FVector(double InX, double InY, double InZ) : X(InX), Y(InY), Z(InZ) {}
	/* Explicit, so V + 1.0 does not compile instead of quietly adding (1, 1, 1). */
	explicit constexpr FVector(double InF) : X(InF), Y(InF), Z(InF) {}
	explicit constexpr FVector(const FVector2D& V, double InZ = 0.0) : X(V.X), Y(V.Y), Z(InZ) {}

	/* Only declared here because FVector is still incomplete inside its own body; the constexpr
	   definitions follow the struct. */
	static const FVector ZeroVector;
	static const FVector OneVector;
	static const FVector UpVector;
	static const FVector DownVector;
	static const FVector ForwardVector;
	static const FVector BackwardVector;
	static const FVector RightVector;
	static const FVector LeftVector;

	constexpr FVector operator+(const FVector& V) const { return {X + V.X, Y + V.Y, Z + V.Z}; }
	constexpr FVector operator-(const FVector& V) const { return {X - V.X, Y - V.Y, Z - V.Z}; }
	constexpr FVector operator*(const FVector& V) const { return {X * V.X, Y * V.Y, Z * V.Z}; }
	constexpr FVector operator/(const FVector& V) const { return {X / V.X, Y / V.Y, Z / V.Z}; }
	constexpr FVector operator*(double S) const { return {X * S, Y * S, Z * S}; }
	constexpr FVector operator/(double S) const { return {X / S, Y / S, Z / S}; }
	constexpr FVector operator-() const { return {-X, -Y, -Z}; }
	FVector& operator+=(const FVector& V) { X += V.X; Y += V.Y; Z += V.Z; return *this; }
	FVector& operator-=(const FVector& V) { X -= V.X; Y -= V.Y; Z -= V.Z; return *this; }
	FVector& operator*=(double S) { X *= S; Y *= S; Z *= S; return *this; }
	FVector& operator/=(double S) { X /= S; Y /= S; Z /= S; return *this; }
	constexpr bool operator==(const FVector& V) const { return X == V.X && Y == V.Y && Z == V.Z; }
	constexpr bool operator!=(const FVector& V) const { return !(*this == V); }
	/** Dot product. */
	constexpr double operator|(const FVector& V) const { return X * V.X + Y * V.Y + Z * V.Z; }
	/** Cross product. */
	constexpr FVector operator^(const FVector& V) const
	{
		/* ForwardVector ^ RightVector gives (0*0 - 0*1, 0*0 - 1*0, 1*1 - 0*0) = (0, 0, 1), which
		   is UpVector; swapping the operands flips the sign. */
		return {Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X};
	}
	/* Indexes are not range-checked: whatever is neither 0 nor 1 selects Z. */
	double& operator[](int32 Index) { return Index == 0 ? X : (Index == 1 ? Y : Z); }
	double operator[](int32 Index) const { return Index == 0 ? X : (Index == 1 ? Y : Z); }

	static constexpr double DotProduct(const FVector& A, const FVector& B) { return A | B; }
	static constexpr FVector CrossProduct(const FVector& A, const FVector& B) { return A ^ B; }
	static double Dist(const FVector& A, const FVector& B) { return (B - A).Size(); }
	static double Distance(const FVector& A, const FVector& B) { return Dist(A, B); }
	static constexpr double DistSquared(const FVector& A, const FVector& B) { return (B - A).SizeSquared(); }

	constexpr double Dot(const FVector& V) const { return *this | V; }
	constexpr double SizeSquared() const { return X * X + Y * Y + Z * Z; }
	double Size() const { return FMath::Sqrt(SizeSquared()); }
	double Length() const { return Size(); }
	double Size2D() const { return FMath::Sqrt(X * X + Y * Y); }
	double GetMax() const { return FMath::Max3(X, Y, Z); }
	double GetMin() const { return FMath::Min3(X, Y, Z); }
	FVector GetAbs() const { return {FMath::Abs(X), FMath::Abs(Y), FMath::Abs(Z)}; }
	FVector2D XY() const { return {X, Y}; }
	constexpr double SizeSquared2D() const { return X * X + Y * Y; }
	/* Height is ignored: from (0, 0, 0) to (3, 4, 12) this gives 5, where Dist gives 13. */
	static double Dist2D(const FVector& A, const FVector& B) { return (B - A).Size2D(); }
	static constexpr double DistSquared2D(const FVector& A, const FVector& B) { return (B - A).SizeSquared2D(); }
	/** The rotation that points the forward axis along this vector (no roll). */
	FRotator Rotation() const;
	FRotator ToOrientationRotator() const;
	/** Unit vector in the horizontal plane (Z dropped), or zero when too short. */
	FVector GetSafeNormal2D(double Tolerance = UE_SMALL_NUMBER) const
	{
		/* Tolerance is held against the squared length, so a tolerance of 0.01 turns vectors up to
		   0.1 long into zero. */
		const double SquareSum = X * X + Y * Y;
		if (SquareSum <= Tolerance)
		{
			return FVector(0.0, 0.0, 0.0);
		}
		const double Scale = FMath::InvSqrt(SquareSum);
		return FVector(X * Scale, Y * Scale, 0.0);
	}
	FVector GetClampedToMaxSize(double MaxSize) const
	{
		/* Also catches negative limits, whose square below would be positive and whose scale would
		   reverse the vector. */
		if (MaxSize < UE_KINDA_SMALL_NUMBER)
		{
			return FVector(0.0, 0.0, 0.0);
		}
		const double SquareSum = SizeSquared();
		if (SquareSum > MaxSize * MaxSize)
		{
			/* Shortens to MaxSize keeping the direction: (3, 4, 0) with a limit of 2 has 25 > 4
			   and is scaled by 2/5 to (1.2, 1.6, 0). */
			return *this * (MaxSize * FMath::InvSqrt(SquareSum));
		}
		return *this;
	}

	bool Normalize(double Tolerance = UE_SMALL_NUMBER)
	{
		const double SquareSum = SizeSquared();
		if (SquareSum > Tolerance)
		{
			const double Scale = FMath::InvSqrt(SquareSum);
			X *= Scale;
			Y *= Scale;
			Z *= Scale;
			return true;
		}
		/* The vector is left as it was here, unlike FVector2D::Normalize, which zeroes it; callers
		   that need zero use GetSafeNormal. */
		return false;
	}
	/** Unit vector, or zero when shorter than the tolerance. */
	FVector GetSafeNormal(double Tolerance = UE_SMALL_NUMBER) const
	{
		const double SquareSum = SizeSquared();
		if (SquareSum <= Tolerance)
		{
			return ZeroVector;
		}
		return *this * FMath::InvSqrt(SquareSum);
	}
	bool IsNearlyZero(double Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		/* Tests each axis by itself, not the length: with a tolerance of 0.1, (0.1, 0.1, 0.1)
		   passes though it is about 0.173 long. */
		return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance && FMath::Abs(Z) <= Tolerance;
	}
	constexpr bool IsZero() const { return X == 0.0 && Y == 0.0 && Z == 0.0; }
	bool Equals(const FVector& V, double Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance && FMath::Abs(Z - V.Z) <= Tolerance;
	}

	FString ToString() const
	{
		char Buffer[128];
		/* Large doubles can print hundreds of digits; the size argument makes snprintf cut the
		   text to fit. */
		std::snprintf(Buffer, sizeof(Buffer), "X=%3.3f Y=%3.3f Z=%3.3f", X, Y, Z);
		return Buffer;
	}
};

inline constexpr FVector FVector::ZeroVector{0.0, 0.0, 0.0};
inline constexpr FVector FVector::OneVector{1.0, 1.0, 1.0};
inline constexpr FVector FVector::UpVector{0.0, 0.0, 1.0};
inline constexpr FVector FVector::DownVector{0.0, 0.0, -1.0};
inline constexpr FVector FVector::ForwardVector{1.0, 0.0, 0.0};
inline constexpr FVector FVector::BackwardVector{-1.0, 0.0, 0.0};
inline constexpr FVector FVector::RightVector{0.0, 1.0, 0.0};
inline constexpr FVector FVector::LeftVector{0.0, -1.0, 0.0};

/* A member operator needs the vector on the left, so this free one allows 2.0 * V. */
constexpr FVector operator*(double S, const FVector& V) { return V * S; }

using FVector3d = FVector;
using FVector3f = FVector;
