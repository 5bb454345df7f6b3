#pragma once
// Colour-vision correction and simulation of a drawn frame. The simulation is
// the physiologically based model of Machado, Oliveira and Fernandes (2009):
// one 3x3 matrix per dichromacy in linear RGB; lesser severities blend it
// with the identity in tenths. The correction is daltonisation (Fidaner,
// Lin and Ozguven, 2005): the part of each colour the viewer cannot see
// (the colour less its simulation) is moved into the channels they can see.

#include "Rendering/RenderingCommon.h"

namespace NorvaColorVision
{
/** Row-major 3x3 matrix over linear RGB. */
struct FMatrix3
{
	float M[3][3];
};

/** What a viewer with the deficiency at that severity (0..10) sees, as a matrix; the identity for normal vision. */
FMatrix3 GetSimulation(EColorVisionDeficiency Type, int32 Severity);
/** The one matrix the settings apply to every pixel. */
FMatrix3 GetFilter(const FSlateColorVisionSettings& Settings);

/** Filters premultiplied 32-bit ARGB pixels (sRGB-encoded) in place; nothing when the settings do nothing. */
void ApplyToPixels(unsigned char* Data, int32 Width, int32 Height, int32 Stride, const FSlateColorVisionSettings& Settings);
} // namespace NorvaColorVision
