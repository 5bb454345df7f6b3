#pragma once
// Pixel formats of textures: the few that code here fills by hand.

#include "CoreTypes.h"

enum EPixelFormat : uint8
{
	PF_Unknown,
	/** 8-bit blue, green, red, alpha (one uint32 per pixel, blue in the lowest byte). */
	PF_B8G8R8A8,
	/** 8-bit red, green, blue, alpha. */
	PF_R8G8B8A8,
	/** One 8-bit grey channel. */
	PF_G8,
	/** 16-bit floating-point red, green, blue, alpha (IEEE 754 half precision). */
	PF_FloatRGBA,
	PF_MAX,
};
