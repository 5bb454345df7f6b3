/*
 * Accumulates points and boxes into an axis-aligned box and answers containment, overlap and
 * transform queries. The first point added to an empty box sets both corners, and later ones only
 * widen them; adding a box and TransformBy build on that same step. IsValid tells an empty box
 * from one that has shrunk to a single point. The measuring, shifting, expanding and point tests
 * read the corners without consulting it, so check it first where a box may be empty.
 */
#pragma once
// An axis-aligned 3D box; a default box holds nothing (IsValid 0) until a
// point or box is added.

#include "CoreTypes.h"
#include "Math/Vector.h"
#include "Math/Transform.h"

enum EForceInit
{
	ForceInit,
	ForceInitToZero
};

struct FBox
{
	FVector Min;
	FVector Max;
	uint8 IsValid = 0;

	FBox() = default;
	explicit FBox(EForceInit) {}
	// The corners are stored as given and marked valid, so InMin must not exceed InMax on any
	// axis.
	FBox(const FVector& InMin, const FVector& InMax) : Min(InMin), Max(InMax), IsValid(1) {}

	static FBox BuildAABB(const FVector& Origin, const FVector& Extent) { return FBox(Origin - Extent, Origin + Extent); }

	FBox& operator+=(const FVector& Point)
	{
		if (IsValid)
		{
			Min = FVector(FMath::Min(Min.X, Point.X), FMath::Min(Min.Y, Point.Y), FMath::Min(Min.Z, Point.Z));
			Max = FVector(FMath::Max(Max.X, Point.X), FMath::Max(Max.Y, Point.Y), FMath::Max(Max.Z, Point.Z));
		}
		else
		{
			Min = Max = Point;
			IsValid = 1;
		}
		return *this;
	}
	FBox& operator+=(const FBox& Other)
	{
		// An empty box is skipped because its corners carry no meaning and would stretch this one.
		if (Other.IsValid)
		{
			*this += Other.Min;
			*this += Other.Max;
		}
		return *this;
	}
	FBox operator+(const FVector& Point) const { return FBox(*this) += Point; }
	FBox operator+(const FBox& Other) const { return FBox(*this) += Other; }
	// Two empty boxes are equal whatever their corners hold.
	bool operator==(const FBox& Other) const { return IsValid == Other.IsValid && (!IsValid || (Min == Other.Min && Max == Other.Max)); }

	FVector GetCenter() const { return (Min + Max) * 0.5; }
	FVector GetExtent() const { return (Max - Min) * 0.5; }
	FVector GetSize() const { return Max - Min; }
	void GetCenterAndExtents(FVector& Center, FVector& Extents) const
	{
		// Extents comes first because the centre is derived from it.
		Extents = GetExtent();
		Center = Min + Extents;
	}
	FBox ExpandBy(double W) const { return FBox(Min - FVector(W), Max + FVector(W)); }
	FBox ExpandBy(const FVector& V) const { return FBox(Min - V, Max + V); }
	FBox ShiftBy(const FVector& Offset) const { return FBox(Min + Offset, Max + Offset); }
	// Points on a face are excluded, so a box that is flat on one axis contains nothing here.
	bool IsInside(const FVector& P) const { return P.X > Min.X && P.X < Max.X && P.Y > Min.Y && P.Y < Max.Y && P.Z > Min.Z && P.Z < Max.Z; }
	bool IsInsideOrOn(const FVector& P) const
	{
		return P.X >= Min.X && P.X <= Max.X && P.Y >= Min.Y && P.Y <= Max.Y && P.Z >= Min.Z && P.Z <= Max.Z;
	}
	bool Intersect(const FBox& Other) const
	{
		// Touching counts as intersecting: X ranges 0..1 and 1..2 pass.
		return IsValid && Other.IsValid && Min.X <= Other.Max.X && Max.X >= Other.Min.X && Min.Y <= Other.Max.Y && Max.Y >= Other.Min.Y
			&& Min.Z <= Other.Max.Z && Max.Z >= Other.Min.Z;
	}
	/** The box around this one's eight corners moved by the transform. */
	FBox TransformBy(const FTransform& T) const
	{
		if (!IsValid)
		{
			return FBox();
		}
		FBox Result;
		for (int32 I = 0; I < 8; ++I)
		{
			const FVector Corner((I & 1) ? Max.X : Min.X, (I & 2) ? Max.Y : Min.Y, (I & 4) ? Max.Z : Min.Z);
			Result += T.TransformPosition(Corner);
		}
		return Result;
	}
	FString ToString() const { return FString("Min=(") + Min.ToString() + ") Max=(" + Max.ToString() + ") IsValid=" + (IsValid ? "1" : "0"); }
};

using FBox3d = FBox;
