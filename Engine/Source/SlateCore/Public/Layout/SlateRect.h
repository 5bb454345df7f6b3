/*
 * Keeps four float edges and derives sizes, overlaps and unions from them, returning new values
 * rather than changing the rectangle. Constructors store edges as given, without reordering, so
 * IsValid is what detects an unset or inverted rectangle. Point and overlap tests include the
 * edges.
 */
#pragma once
// An axis-aligned rectangle by its edges, in absolute (window) pixels.

#include "CoreMinimal.h"

class FSlateRect
{
public:
	float Left = -1.f;
	float Top = -1.f;
	float Right = -1.f;
	float Bottom = -1.f;

	constexpr FSlateRect() = default;
	constexpr FSlateRect(float InLeft, float InTop, float InRight, float InBottom)
		: Left(InLeft), Top(InTop), Right(InRight), Bottom(InBottom)
	{
	}
	FSlateRect(const FVector2D& StartPos, const FVector2D& EndPos)
		: Left(float(StartPos.X)), Top(float(StartPos.Y)), Right(float(EndPos.X)), Bottom(float(EndPos.Y))
	{
	}

	// All four edges at -1 mean "never set"; zero width or height still passes, so (0,0,0,0) is
	// valid.
	bool IsValid() const { return !(Left == -1.f && Right == -1.f && Top == -1.f && Bottom == -1.f) && Right >= Left && Bottom >= Top; }
	bool IsEmpty() const { return GetSize().SizeSquared() <= 0.0; }
	FVector2D GetSize() const { return {Right - Left, Bottom - Top}; }
	FVector2D GetCenter() const { return {0.5 * (Left + Right), 0.5 * (Top + Bottom)}; }
	FVector2D GetTopLeft() const { return {Left, Top}; }
	FVector2D GetBottomRight() const { return {Right, Bottom}; }
	bool ContainsPoint(const FVector2D& P) const { return P.X >= Left && P.X <= Right && P.Y >= Top && P.Y <= Bottom; }
	/** The overlap; an empty rectangle at the origin when there is none. */
	FSlateRect IntersectionWith(const FSlateRect& Other) const
	{
		FSlateRect R(FMath::Max(Left, Other.Left), FMath::Max(Top, Other.Top), FMath::Min(Right, Other.Right),
			FMath::Min(Bottom, Other.Bottom));
		// Strict comparison keeps a shared edge: (0,0,10,10) with (10,0,20,10) gives (10,0,10,10),
		// not the origin rectangle.
		if (R.Left > R.Right || R.Top > R.Bottom)
		{
			return FSlateRect(0.f, 0.f, 0.f, 0.f);
		}
		return R;
	}
	// Smallest rectangle around both: (0,0,10,10) with (20,5,30,8) gives (0,0,30,10).
	FSlateRect Expand(const FSlateRect& Other) const
	{
		return FSlateRect(FMath::Min(Left, Other.Left), FMath::Min(Top, Other.Top), FMath::Max(Right, Other.Right),
			FMath::Max(Bottom, Other.Bottom));
	}
	bool operator==(const FSlateRect& O) const { return Left == O.Left && Top == O.Top && Right == O.Right && Bottom == O.Bottom; }
	bool operator!=(const FSlateRect& O) const { return !(*this == O); }

	static bool DoRectanglesIntersect(const FSlateRect& A, const FSlateRect& B)
	{
		// Separated on either axis means no overlap; merely touching counts as intersecting.
		return !(A.Right < B.Left || B.Right < A.Left || A.Bottom < B.Top || B.Bottom < A.Top);
	}
};
