/*
 * Grows a 2D rectangle from points or other rectangles and answers overlap, containment and
 * closest-point queries. bIsValid decides whether += starts the box or widens it, and Overlap
 * checks it before combining two boxes. The size, containment and Intersect functions read the
 * corners alone, so callers have to rule out empty boxes themselves.
 */
#pragma once
// An axis-aligned 2D box; a default box holds nothing (bIsValid false) until
// a point is added.

#include "CoreTypes.h"
#include "Math/Vector2D.h"

struct FBox2D
{
	FVector2D Min;
	FVector2D Max;
	bool bIsValid = false;

	constexpr FBox2D() = default;
	constexpr FBox2D(const FVector2D& InMin, const FVector2D& InMax) : Min(InMin), Max(InMax), bIsValid(true) {}

	FBox2D& operator+=(const FVector2D& Point)
	{
		if (bIsValid)
		{
			Min = FVector2D::Min(Min, Point);
			Max = FVector2D::Max(Max, Point);
		}
		else
		{
			Min = Max = Point;
			bIsValid = true;
		}
		return *this;
	}
	FBox2D& operator+=(const FBox2D& Other)
	{
		if (Other.bIsValid)
		{
			*this += Other.Min;
			*this += Other.Max;
		}
		return *this;
	}
	FBox2D operator+(const FVector2D& Point) const { return FBox2D(*this) += Point; }
	FBox2D operator+(const FBox2D& Other) const { return FBox2D(*this) += Other; }
	// Unlike FBox, this compares the corners even when both boxes are invalid.
	bool operator==(const FBox2D& O) const { return bIsValid == O.bIsValid && Min == O.Min && Max == O.Max; }
	bool operator!=(const FBox2D& O) const { return !(*this == O); }

	void Init() { *this = FBox2D(); }
	FVector2D GetSize() const { return Max - Min; }
	FVector2D GetExtent() const { return (Max - Min) * 0.5; }
	FVector2D GetCenter() const { return (Min + Max) * 0.5; }
	double GetArea() const { return (Max.X - Min.X) * (Max.Y - Min.Y); }
	/** Strictly inside. */
	bool IsInside(const FVector2D& P) const { return P.X > Min.X && P.X < Max.X && P.Y > Min.Y && P.Y < Max.Y; }
	/** Inside or on the edge. */
	bool IsInsideOrOn(const FVector2D& P) const { return P.X >= Min.X && P.X <= Max.X && P.Y >= Min.Y && P.Y <= Max.Y; }
	// Testing two opposite corners is enough for axis-aligned boxes; a box that shares an edge
	// with this one is not inside.
	bool IsInside(const FBox2D& Other) const { return IsInside(Other.Min) && IsInside(Other.Max); }
	bool Intersect(const FBox2D& Other) const
	{
		// Looks for a gap on either axis; touching edges leave none and so count as intersecting.
		return !(Min.X > Other.Max.X || Other.Min.X > Max.X || Min.Y > Other.Max.Y || Other.Min.Y > Max.Y);
	}
	/** The shared part, or an invalid box when they do not overlap. */
	FBox2D Overlap(const FBox2D& Other) const
	{
		if (!bIsValid || !Other.bIsValid || !Intersect(Other))
		{
			return FBox2D();
		}
		// The larger Min and the smaller Max bound the shared part: X ranges 0..4 and 3..6 give
		// 3..4. Boxes that merely touch give a valid box of zero width or height.
		return FBox2D(FVector2D::Max(Min, Other.Min), FVector2D::Min(Max, Other.Max));
	}
	FBox2D ShiftBy(const FVector2D& Offset) const { return FBox2D(Min + Offset, Max + Offset); }
	FBox2D ExpandBy(double W) const { return FBox2D(Min - FVector2D(W, W), Max + FVector2D(W, W)); }
	FVector2D GetClosestPointTo(const FVector2D& P) const
	{
		// Each axis is clamped on its own, so a point inside the box comes back unchanged.
		return {FMath::Clamp(P.X, Min.X, Max.X), FMath::Clamp(P.Y, Min.Y, Max.Y)};
	}
};

using FBox2f = FBox2D;
