#pragma once
// The arithmetic of the brightness and HDR calibration patterns, shared by
// the calibration bindings and screens. A calibration level is a grey level
// on the 0..255 scale of an sRGB-encoded 8-bit signal; colours are linear.
// Every gamma argument that is not above 0 counts as 2.2.

#include "CoreMinimal.h"
#include "Math/Color.h"
#include "Math/Vector2D.h"

namespace NorvaSettings
{
/** 51 raised to 2.4: with this scale over the paper white, 1 nit lands on level 5 of 255. */
inline constexpr double DefaultHDRCalibrationScaleNumerator = 12536.272466684604;

/** Linear light 0..1 of a level: the sRGB decoding of level / 255 (clamped), raised to gamma / 2.2. */
double CalibrationLevelToLinear(double Level, double DisplayGamma);

/** The grey of a level clamped to 0..255, with alpha 1. */
FLinearColor CalibrationLevelToColor(int32 Level, float DisplayGamma);

/** The level 0..255 at which Nits shows: clamp(Nits / (PaperWhite x Scale), 0, 1)^(1/2.4) x 255; 0 when that product is not above 0. */
double NitsToCalibrationLevel(double Nits, double PaperWhiteNits, double Scale);

/** The grey at which Nits shows, decoded like CalibrationLevelToLinear, with alpha 1. */
FLinearColor NitsToCalibrationColor(double Nits, float PaperWhiteNits, float Scale, float DisplayGamma);

/** 51^2.4 / max(PaperWhiteNits, 1). */
float GetHDRCalibrationScale(float PaperWhiteNits);

/**
 * The colour as it shows after a brightness change: each of red, green and
 * blue is encoded to a level, multiplied by Brightness^(-1/2.4) and decoded
 * at the display gamma. A brightness not above 0, or within 1e-8 of 1,
 * returns the colour unchanged. Alpha is kept.
 */
FLinearColor AdjustColorForGamma(const FLinearColor& Color, float Brightness, float DisplayGamma);

/**
 * The side of each of Columns x Rows square patches that together cover
 * Share (clamped to 0..1) of the area; columns and rows count as at least 1.
 */
float GetCalibrationPatchSize(const FVector2D& Area, int32 Columns, int32 Rows, float Share);

/** The sRGB decoding of an encoded fraction 0..1. */
double DecodeSRGB(double Encoded);
/** 255 times the sRGB encoding of linear light. */
double EncodeSRGBLevel(double Linear);
} // namespace NorvaSettings
