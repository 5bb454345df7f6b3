#pragma once
// The walk the frame's colour passes share: Cairo's pixels are premultiplied
// 32-bit ARGB, and a pass works on the straight colour.

#include "CoreMinimal.h"

#include <cstring>

namespace NorvaRenderer
{
/**
 * Calls Transform(Rgb) with each visible pixel's straight sRGB-encoded channels
 * (red, green, blue) and writes back what it leaves there, premultiplied again.
 */
template <typename FunctionType>
void TransformStraightPixels(unsigned char* Data, int32 Width, int32 Height, int32 Stride, FunctionType&& Transform)
{
	for (int32 Y = 0; Y < Height; ++Y)
	{
		unsigned char* Row = Data + size_t(Y) * size_t(Stride);
		for (int32 X = 0; X < Width; ++X)
		{
			uint32 Pixel = 0;
			std::memcpy(&Pixel, Row + size_t(X) * 4, 4);
			const uint32 A = Pixel >> 24;
			if (A == 0)
			{
				continue;
			}
			unsigned char Rgb[3];
			for (int32 I = 0; I < 3; ++I)
			{
				const uint32 V = (Pixel >> (16 - 8 * I)) & 0xFF;
				Rgb[I] = (unsigned char)(A == 255 ? V : FMath::Min(255u, (V * 255u + A / 2) / A));
			}
			Transform(Rgb);
			Pixel = A << 24;
			for (int32 I = 0; I < 3; ++I)
			{
				const uint32 Out = A == 255 ? Rgb[I] : (uint32(Rgb[I]) * A + 127) / 255;
				Pixel |= Out << (16 - 8 * I);
			}
			std::memcpy(Row + size_t(X) * 4, &Pixel, 4);
		}
	}
}
} // namespace NorvaRenderer
