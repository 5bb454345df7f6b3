#pragma once
// The display gamma as the engine's game window shows it: the whole frame, the
// world and the UI over it, is shown with each colour's linear value raised to
// 2.2 / DisplayGamma. A brightness calibration's marks, drawn pre-corrected for
// the current gamma, therefore keep their levels while the rest brightens.

#include "CoreMinimal.h"

namespace NorvaDisplayGamma
{
/** True when a frame shown at this gamma differs from the frame as drawn. */
bool IsActive(float Gamma);

/** Applies the gamma to premultiplied 32-bit ARGB pixels (sRGB-encoded) in place; nothing at 2.2 or a gamma that is no number above 0. */
void ApplyToPixels(unsigned char* Data, int32 Width, int32 Height, int32 Stride, float Gamma);
} // namespace NorvaDisplayGamma
