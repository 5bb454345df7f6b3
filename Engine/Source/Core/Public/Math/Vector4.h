/*
 * Holds four doubles, zero by default, with indexed access and exact comparison but no arithmetic.
 */
#pragma once
// Four doubles, as the engine keeps corner radii and other quadruples.

#include "CoreTypes.h"

struct FVector4
{
	double X = 0.0;
	double Y = 0.0;
	double Z = 0.0;
	double W = 0.0;

	constexpr FVector4() = default;
	explicit constexpr FVector4(double InF) : X(InF), Y(InF), Z(InF), W(InF) {}
	constexpr FVector4(double InX, double InY, double InZ, double InW) : X(InX), Y(InY), Z(InZ), W(InW) {}

	// Index 0, 1 and 2 give X, Y and Z; every other value, negative ones included, gives W without
	// a bounds check.
	double& operator[](int32 Index) { return Index == 0 ? X : Index == 1 ? Y : Index == 2 ? Z : W; }
	double operator[](int32 Index) const { return Index == 0 ? X : Index == 1 ? Y : Index == 2 ? Z : W; }
	constexpr bool operator==(const FVector4& V) const { return X == V.X && Y == V.Y && Z == V.Z && W == V.W; }
	constexpr bool operator!=(const FVector4& V) const { return !(*this == V); }
};
