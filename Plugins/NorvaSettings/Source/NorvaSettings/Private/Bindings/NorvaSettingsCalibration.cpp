/*
 * Turns calibration levels (0 to 255) and HDR nits into linear grey colours, and sizes the patches
 * that show them. Both routes pass through an sRGB-encoded fraction from 0 to 1, which is decoded
 * and then raised to DisplayGamma / 2.2, so a display gamma of 2.2 changes nothing. The functions
 * keep no state and can be called in any order.
 */
#include "Bindings/NorvaSettingsCalibration.h"

namespace
{
constexpr double StandardGamma = 2.2;

/** Clamp that also turns a NaN into the lower bound, so no NaN reaches a colour. */
double ClampSafe(double Value, double Low, double High)
{
	// Each comparison with NaN is false, so the negated form sends NaN into this branch.
	if (!(Value > Low))
	{
		return Low;
	}
	return Value < High ? Value : High;
}

double GammaOrStandard(double Gamma)
{
	return Gamma > 0.0 ? Gamma : StandardGamma;
}
} // namespace

namespace NorvaSettings
{
double DecodeSRGB(double Encoded)
{
	return Encoded <= 0.04045 ? Encoded / 12.92 : FMath::Pow((Encoded + 0.055) / 1.055, 2.4);
}

// The sRGB encoding curve with 255 already multiplied in (12.92 x 255 = 3294.6), so the result is
// a level, not a fraction.
double EncodeSRGBLevel(double Linear)
{
	return Linear <= 0.0031308 ? 3294.6 * Linear : 269.025 * FMath::Pow(Linear, 1.0 / 2.4) - 14.025;
}

double CalibrationLevelToLinear(double Level, double DisplayGamma)
{
	const double Encoded = ClampSafe(Level / 255.0, 0.0, 1.0);
	return FMath::Pow(DecodeSRGB(Encoded), GammaOrStandard(DisplayGamma) / StandardGamma);
}

FLinearColor CalibrationLevelToColor(int32 Level, float DisplayGamma)
{
	const float Grey = float(CalibrationLevelToLinear(double(FMath::Clamp(Level, 0, 255)), DisplayGamma));
	return FLinearColor(Grey, Grey, Grey, 1.0f);
}

namespace
{
/** clamp(Nits / (PaperWhite x Scale), 0, 1)^(1/2.4); 0 when the product is not above 0. */
double NitsToEncodedFraction(double Nits, double PaperWhiteNits, double Scale)
{
	const double Product = FMath::Max(PaperWhiteNits, 0.0) * FMath::Max(Scale, 0.0);
	if (!(Product > 0.0))
	{
		return 0.0;
	}
	// 50 nits against a paper white of 200 at Scale 1 gives 0.25^(1/2.4), about 0.56, which is
	// level 143.
	return FMath::Pow(ClampSafe(Nits / Product, 0.0, 1.0), 1.0 / 2.4);
}
} // namespace

double NitsToCalibrationLevel(double Nits, double PaperWhiteNits, double Scale)
{
	return NitsToEncodedFraction(Nits, PaperWhiteNits, Scale) * 255.0;
}

FLinearColor NitsToCalibrationColor(double Nits, float PaperWhiteNits, float Scale, float DisplayGamma)
{
	const double Encoded = ClampSafe(NitsToEncodedFraction(Nits, PaperWhiteNits, Scale), 0.0, 1.0);
	const float Grey = float(FMath::Pow(DecodeSRGB(Encoded), GammaOrStandard(DisplayGamma) / StandardGamma));
	return FLinearColor(Grey, Grey, Grey, 1.0f);
}

float GetHDRCalibrationScale(float PaperWhiteNits)
{
	// NaN and values below 1 count as 1, which keeps the division finite.
	const double PaperWhite = PaperWhiteNits >= 1.0f ? double(PaperWhiteNits) : 1.0;
	return float(DefaultHDRCalibrationScaleNumerator / PaperWhite);
}

FLinearColor AdjustColorForGamma(const FLinearColor& Color, float Brightness, float DisplayGamma)
{
	// Zero, negative and NaN brightness also return the colour unchanged, since the negative power
	// below needs a positive base.
	if (!(Brightness > 0.0f) || FMath::Abs(double(Brightness) - 1.0) <= 1e-8)
	{
		return Color;
	}
	const double Gain = FMath::Pow(double(Brightness), -1.0 / 2.4);
	const double Gamma = GammaOrStandard(DisplayGamma);
	const auto Adjust = [Gain, Gamma](float Channel) {
		// This exponent is the inverse of the one CalibrationLevelToLinear ends with, so display
		// gamma is not applied twice.
		const double Linear = FMath::Pow(ClampSafe(Channel, 0.0, 1.0), StandardGamma / Gamma);
		return float(CalibrationLevelToLinear(EncodeSRGBLevel(Linear) * Gain, Gamma));
	};
	return FLinearColor(Adjust(Color.R), Adjust(Color.G), Adjust(Color.B), Color.A);
}

float GetCalibrationPatchSize(const FVector2D& Area, int32 Columns, int32 Rows, float Share)
{
	// An area of 400 x 100 with Share 0.25 covers 10000; split over 4 x 1 patches that is 2500
	// each, so a side of 50.
	const double Covered = FMath::Max(0.0, ClampSafe(Share, 0.0, 1.0) * Area.X * Area.Y);
	const double Patches = double(FMath::Max(Columns, 1)) * double(FMath::Max(Rows, 1));
	return float(FMath::Sqrt(Covered / Patches));
}
} // namespace NorvaSettings
