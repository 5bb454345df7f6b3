#pragma once
// An integer rectangle, Min inclusive and Max exclusive (as screen pixels).

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/IntPoint.h"

#include <string>

struct FIntRect
{
	FIntPoint Min;
	FIntPoint Max;

	constexpr FIntRect() = default;
	constexpr FIntRect(int32 X0, int32 Y0, int32 X1, int32 Y1) : Min(X0, Y0), Max(X1, Y1) {}
	constexpr FIntRect(FIntPoint InMin, FIntPoint InMax) : Min(InMin), Max(InMax) {}

	constexpr int32 Width() const { return Max.X - Min.X; }
	constexpr int32 Height() const { return Max.Y - Min.Y; }
	constexpr int64 Area() const { return int64(Width()) * Height(); }
	constexpr FIntPoint Size() const { return {Width(), Height()}; }
	constexpr FIntPoint GetCenter() const { return {Min.X + Width() / 2, Min.Y + Height() / 2}; }
	/** No pixel inside. */
	constexpr bool IsEmpty() const { return Width() <= 0 || Height() <= 0; }

	constexpr bool Contains(FIntPoint P) const { return P.X >= Min.X && P.X < Max.X && P.Y >= Min.Y && P.Y < Max.Y; }
	/** Whether the two rectangles share at least one pixel. */
	constexpr bool Intersect(const FIntRect& Other) const
	{
		return Min.X < Other.Max.X && Other.Min.X < Max.X && Min.Y < Other.Max.Y && Other.Min.Y < Max.Y;
	}
	/** The shared part; empty (zero size at the clipped corner) when they do not overlap. */
	FIntRect GetIntersection(const FIntRect& Other) const
	{
		FIntRect R(Min.ComponentMax(Other.Min), Max.ComponentMin(Other.Max));
		R.Max = R.Max.ComponentMax(R.Min);
		return R;
	}
	/** Clips this rectangle to Other. */
	void Clip(const FIntRect& Other) { *this = GetIntersection(Other); }
	/** The smallest rectangle holding both. */
	void Union(const FIntRect& Other)
	{
		Min = Min.ComponentMin(Other.Min);
		Max = Max.ComponentMax(Other.Max);
	}
	void InflateRect(int32 Amount)
	{
		Min -= FIntPoint(Amount, Amount);
		Max += FIntPoint(Amount, Amount);
	}

	constexpr bool operator==(const FIntRect& R) const { return Min == R.Min && Max == R.Max; }
	constexpr bool operator!=(const FIntRect& R) const { return !(*this == R); }
	constexpr FIntRect operator+(const FIntPoint& P) const { return {Min + P, Max + P}; }
	constexpr FIntRect operator-(const FIntPoint& P) const { return {Min - P, Max - P}; }

	FString ToString() const { return "Min=(" + Min.ToString() + ") Max=(" + Max.ToString() + ")"; }
};
