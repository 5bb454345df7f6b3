/*
 * Holds a pair of int32 coordinates whose arithmetic works on X and Y separately. The binary
 * operators return new points, while the compound ones change the left side. The tail of the
 * header supplies the FVector2D conversions, which need FIntPoint to be complete, and a std::hash
 * that forwards to GetTypeHash, so both ways of hashing a point agree.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector2D.h"

#include <cstdio>
#include <functional>
#include <string>

struct FIntPoint
{
	int32 X = 0;
	int32 Y = 0;

	constexpr FIntPoint() = default;
	constexpr FIntPoint(int32 InX, int32 InY) : X(InX), Y(InY) {}
	/* Explicit, so a lone integer never turns into a point by accident: P + 5 does not compile. */
	explicit constexpr FIntPoint(int32 InXY) : X(InXY), Y(InXY) {}

	/* Only declared here, because the type is still incomplete inside its own body; the constexpr
	   definitions follow the struct. */
	static const FIntPoint ZeroValue;
	static const FIntPoint NoneValue;

	constexpr FIntPoint operator+(const FIntPoint& P) const { return {X + P.X, Y + P.Y}; }
	constexpr FIntPoint operator-(const FIntPoint& P) const { return {X - P.X, Y - P.Y}; }
	constexpr FIntPoint operator*(int32 S) const { return {X * S, Y * S}; }
	/** Integer division; a zero divisor gives zero rather than a crash. */
	constexpr FIntPoint operator/(int32 D) const { return D == 0 ? FIntPoint() : FIntPoint(X / D, Y / D); }
	constexpr FIntPoint operator-() const { return {-X, -Y}; }
	FIntPoint& operator+=(const FIntPoint& P) { X += P.X; Y += P.Y; return *this; }
	FIntPoint& operator-=(const FIntPoint& P) { X -= P.X; Y -= P.Y; return *this; }
	FIntPoint& operator*=(int32 S) { X *= S; Y *= S; return *this; }
	constexpr bool operator==(const FIntPoint& P) const { return X == P.X && Y == P.Y; }
	constexpr bool operator!=(const FIntPoint& P) const { return !(*this == P); }
	/* Index 0 is X and every other index gives Y; there is no range check. */
	int32& operator[](int32 Index) { return Index == 0 ? X : Y; }
	int32 operator[](int32 Index) const { return Index == 0 ? X : Y; }

	constexpr int32 GetMax() const { return X > Y ? X : Y; }
	constexpr int32 GetMin() const { return X < Y ? X : Y; }
	/* Widened before multiplying: X = 100000 squares to 10000000000, which an int32 cannot hold. */
	constexpr int64 SizeSquared() const { return int64(X) * X + int64(Y) * Y; }
	/* The fraction is dropped: (3, 4) gives 5, but (1, 1) gives 1. */
	int32 Size() const { return int32(FMath::Sqrt(double(SizeSquared()))); }
	FIntPoint ComponentMin(const FIntPoint& P) const { return {FMath::Min(X, P.X), FMath::Min(Y, P.Y)}; }
	FIntPoint ComponentMax(const FIntPoint& P) const { return {FMath::Max(X, P.X), FMath::Max(Y, P.Y)}; }
	FString ToString() const
	{
		char Buffer[48];
		std::snprintf(Buffer, sizeof(Buffer), "X=%d Y=%d", X, Y);
		return Buffer;
	}
	/* Unsigned arithmetic wraps by definition. Multiplying only X makes the order count, so (1, 2)
	   and (2, 1) hash differently. */
	friend uint32 GetTypeHash(const FIntPoint& P) { return uint32(P.X) * 0x9E3779B1u ^ uint32(P.Y); }
};

inline constexpr FIntPoint FIntPoint::ZeroValue{0, 0};
inline constexpr FIntPoint FIntPoint::NoneValue{INDEX_NONE, INDEX_NONE};

using FIntVector2 = FIntPoint;

inline FVector2D::FVector2D(const FIntPoint& P) : X(P.X), Y(P.Y) {}
/* Truncation goes toward zero, so -2.7 becomes -2, where RoundToIntPoint below gives -3. */
inline FIntPoint FVector2D::IntPoint() const { return {FMath::TruncToInt(X), FMath::TruncToInt(Y)}; }
inline FIntPoint FVector2D::RoundToIntPoint() const { return {FMath::RoundToInt(X), FMath::RoundToInt(Y)}; }

template <>
struct std::hash<FIntPoint>
{
	size_t operator()(const FIntPoint& P) const noexcept { return GetTypeHash(P); }
};
