/*
 * Provides a two-component vector of doubles with arithmetic, products, lengths and normalising
 * much like FVector, plus per-axis minimum, maximum and clamping, and rotation by degrees. Dot and
 * the named products forward to the operators, ComponentMax and ComponentMin to the static Max and
 * Min, and GetSafeNormal to Normalize. Conversions to and from FIntPoint are only declared, since
 * that type is merely forward-declared here. FVector2f is an alias, so it holds doubles too.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/UnrealMathUtility.h"

#include <cstdio>
#include <string>

struct FIntPoint;

struct FVector2D
{
	double X = 0.0;
	double Y = 0.0;

	constexpr FVector2D() = default;
	constexpr FVector2D(double InX, double InY) : X(InX), Y(InY) {}
	explicit constexpr FVector2D(double InF) : X(InF), Y(InF) {}
	explicit FVector2D(const FIntPoint& P);

	static const FVector2D ZeroVector;
	static const FVector2D UnitVector;
	static const FVector2D Unit45Deg;

	constexpr FVector2D operator+(const FVector2D& V) const { return {X + V.X, Y + V.Y}; }
	constexpr FVector2D operator-(const FVector2D& V) const { return {X - V.X, Y - V.Y}; }
	constexpr FVector2D operator*(const FVector2D& V) const { return {X * V.X, Y * V.Y}; }
	constexpr FVector2D operator/(const FVector2D& V) const { return {X / V.X, Y / V.Y}; }
	constexpr FVector2D operator*(double S) const { return {X * S, Y * S}; }
	constexpr FVector2D operator/(double S) const { return {X / S, Y / S}; }
	/* A scalar shifts both axes: (1, 2) + 3 gives (4, 5). */
	constexpr FVector2D operator+(double A) const { return {X + A, Y + A}; }
	constexpr FVector2D operator-(double A) const { return {X - A, Y - A}; }
	constexpr FVector2D operator-() const { return {-X, -Y}; }
	FVector2D& operator+=(const FVector2D& V) { X += V.X; Y += V.Y; return *this; }
	FVector2D& operator-=(const FVector2D& V) { X -= V.X; Y -= V.Y; return *this; }
	FVector2D& operator*=(const FVector2D& V) { X *= V.X; Y *= V.Y; return *this; }
	FVector2D& operator/=(const FVector2D& V) { X /= V.X; Y /= V.Y; return *this; }
	FVector2D& operator*=(double S) { X *= S; Y *= S; return *this; }
	/* S is passed by value, so V /= V.X divides both axes by the old X. */
	FVector2D& operator/=(double S) { X /= S; Y /= S; return *this; }
	constexpr bool operator==(const FVector2D& V) const { return X == V.X && Y == V.Y; }
	constexpr bool operator!=(const FVector2D& V) const { return !(*this == V); }
	/** Dot product, as the engine's operator|. */
	constexpr double operator|(const FVector2D& V) const { return X * V.X + Y * V.Y; }
	/** 2D cross product (Z of the 3D one), as the engine's operator^. */
	constexpr double operator^(const FVector2D& V) const { return X * V.Y - Y * V.X; }
	double& operator[](int32 Index) { return Index == 0 ? X : Y; }
	double operator[](int32 Index) const { return Index == 0 ? X : Y; }

	static constexpr double DotProduct(const FVector2D& A, const FVector2D& B) { return A | B; }
	/* The sign tells the turn from A to B: (1, 0) and (0, 1) give 1, swapped they give -1, and
	   parallel vectors give 0. */
	static constexpr double CrossProduct(const FVector2D& A, const FVector2D& B) { return A ^ B; }
	static constexpr double DistSquared(const FVector2D& A, const FVector2D& B) { return (B - A).SizeSquared(); }
	static double Distance(const FVector2D& A, const FVector2D& B) { return (B - A).Size(); }
	/* Works per axis, so the result may equal neither input: (1, 5) and (3, 2) give (3, 5). */
	static FVector2D Max(const FVector2D& A, const FVector2D& B) { return {FMath::Max(A.X, B.X), FMath::Max(A.Y, B.Y)}; }
	static FVector2D Min(const FVector2D& A, const FVector2D& B) { return {FMath::Min(A.X, B.X), FMath::Min(A.Y, B.Y)}; }

	constexpr double Dot(const FVector2D& V) const { return *this | V; }
	constexpr double SizeSquared() const { return X * X + Y * Y; }
	double Size() const { return FMath::Sqrt(SizeSquared()); }
	double Length() const { return Size(); }
	double GetMax() const { return FMath::Max(X, Y); }
	double GetMin() const { return FMath::Min(X, Y); }
	/* Largest magnitude, ignoring sign: (-7, 3) gives 7, where GetMax gives 3. */
	double GetAbsMax() const { return FMath::Max(FMath::Abs(X), FMath::Abs(Y)); }
	FVector2D GetAbs() const { return {FMath::Abs(X), FMath::Abs(Y)}; }
	FVector2D ComponentMax(const FVector2D& V) const { return Max(*this, V); }
	FVector2D ComponentMin(const FVector2D& V) const { return Min(*this, V); }
	FVector2D ClampAxes(double MinAxis, double MaxAxis) const
	{
		/* Both axes share one range: (-3, 12) clamped to 0..10 gives (0, 10). */
		return {FMath::Clamp(X, MinAxis, MaxAxis), FMath::Clamp(Y, MinAxis, MaxAxis)};
	}
	FVector2D GetRotated(double AngleDeg) const
	{
		const double R = FMath::DegreesToRadians(AngleDeg);
		const double C = FMath::Cos(R), S = FMath::Sin(R);
		/* A positive angle turns the X axis toward the Y axis: at 90 degrees C is about 0 and S is
		   1, so (1, 0) becomes about (0, 1). */
		return {C * X - S * Y, S * X + C * Y};
	}

	/** Makes the vector unit length; a vector shorter than the tolerance becomes zero and false is returned. */
	bool Normalize(double Tolerance = UE_SMALL_NUMBER)
	{
		/* The squared length meets the plain tolerance, so 0.01 rejects lengths up to 0.1. */
		const double SquareSum = SizeSquared();
		if (SquareSum > Tolerance)
		{
			const double Scale = FMath::InvSqrt(SquareSum);
			X *= Scale;
			Y *= Scale;
			return true;
		}
		/* GetSafeNormal ignores the returned flag and relies on this reset to hand back zero for
		   short vectors. */
		X = Y = 0.0;
		return false;
	}
	FVector2D GetSafeNormal(double Tolerance = UE_SMALL_NUMBER) const
	{
		FVector2D Copy = *this;
		Copy.Normalize(Tolerance);
		return Copy;
	}
	bool IsNearlyZero(double Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance;
	}
	constexpr bool IsZero() const { return X == 0.0 && Y == 0.0; }
	bool Equals(const FVector2D& V, double Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance;
	}
	FIntPoint IntPoint() const;
	FIntPoint RoundToIntPoint() const;

	FString ToString() const
	{
		char Buffer[96];
		/* Three decimals only, so the text may not restore the exact values; snprintf cuts what
		   exceeds the buffer. */
		std::snprintf(Buffer, sizeof(Buffer), "X=%3.3f Y=%3.3f", X, Y);
		return Buffer;
	}
};

inline constexpr FVector2D FVector2D::ZeroVector{0.0, 0.0};
/* Ones on both axes, hence about 1.414 long; Unit45Deg is the diagonal of length 1. */
inline constexpr FVector2D FVector2D::UnitVector{1.0, 1.0};
inline constexpr FVector2D FVector2D::Unit45Deg{0.70710678118654752, 0.70710678118654752};

constexpr FVector2D operator*(double S, const FVector2D& V) { return V * S; }

using FVector2f = FVector2D;
