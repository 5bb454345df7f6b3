#pragma once
// An axis-aligned 3D box of two corners; a default box is zero and not valid
// (IsValid 0) until corners are given.

#include "CoreTypes.h"
#include "Math/Vector.h"

struct FBox
{
	FVector Min = FVector(0, 0, 0);
	FVector Max = FVector(0, 0, 0);
	uint8 IsValid = 0;

	constexpr FBox() = default;
	FBox(const FVector& InMin, const FVector& InMax) : Min(InMin), Max(InMax), IsValid(1) {}
};
