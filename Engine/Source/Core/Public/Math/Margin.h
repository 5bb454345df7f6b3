/*
 * Keeps four float amounts, one for each side of a box, and combines them side by side. The
 * constructors spread one, two or four numbers over the sides, and the total getters fold opposite
 * sides back into one amount per axis. Nothing clamps the values, so a subtraction can leave a
 * side negative.
 */
#pragma once
// Space around a widget's content: Left, Top, Right, Bottom.

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector2D.h"

#include <cstdio>
#include <string>

struct FMargin
{
	float Left = 0.f;
	float Top = 0.f;
	float Right = 0.f;
	float Bottom = 0.f;

	constexpr FMargin() = default;
	/** The same amount on every side. */
	constexpr FMargin(float Uniform) : Left(Uniform), Top(Uniform), Right(Uniform), Bottom(Uniform) {}
	/** Horizontal on the left and right, Vertical on the top and bottom. */
	constexpr FMargin(float Horizontal, float Vertical) : Left(Horizontal), Top(Vertical), Right(Horizontal), Bottom(Vertical) {}
	// X goes to both left and right, and Y to both top and bottom, so (4, 2) takes 8 by 4 in
	// total, not 4 by 2.
	constexpr FMargin(const FVector2D& InVector)
		: Left(float(InVector.X)), Top(float(InVector.Y)), Right(float(InVector.X)), Bottom(float(InVector.Y))
	{
	}
	constexpr FMargin(float InLeft, float InTop, float InRight, float InBottom)
		: Left(InLeft), Top(InTop), Right(InRight), Bottom(InBottom)
	{
	}

	constexpr FMargin operator*(float S) const { return {Left * S, Top * S, Right * S, Bottom * S}; }
	// Scales each side by its own factor. A plain number picks the float overload above instead,
	// although a float also converts implicitly to FMargin.
	constexpr FMargin operator*(const FMargin& M) const { return {Left * M.Left, Top * M.Top, Right * M.Right, Bottom * M.Bottom}; }
	constexpr FMargin operator+(const FMargin& M) const { return {Left + M.Left, Top + M.Top, Right + M.Right, Bottom + M.Bottom}; }
	constexpr FMargin operator-(const FMargin& M) const { return {Left - M.Left, Top - M.Top, Right - M.Right, Bottom - M.Bottom}; }
	// Exact float comparison with no tolerance, so sides that differ only by rounding count as
	// different.
	constexpr bool operator==(const FMargin& M) const { return Left == M.Left && Top == M.Top && Right == M.Right && Bottom == M.Bottom; }
	constexpr bool operator!=(const FMargin& M) const { return !(*this == M); }

	constexpr FVector2D GetTopLeft() const { return {Left, Top}; }
	/** Total space taken on each axis: (Left + Right, Top + Bottom). */
	constexpr FVector2D GetDesiredSize() const { return {Left + Right, Top + Bottom}; }
	constexpr float GetTotalHorizontal() const { return Left + Right; }
	constexpr float GetTotalVertical() const { return Top + Bottom; }

	FString ToString() const
	{
		char Buffer[128];
		// Prints six decimals for each side; snprintf cuts longer text to fit the buffer and still
		// ends it with a null.
		std::snprintf(Buffer, sizeof(Buffer), "(Left=%f,Top=%f,Right=%f,Bottom=%f)", Left, Top, Right, Bottom);
		return Buffer;
	}
};
