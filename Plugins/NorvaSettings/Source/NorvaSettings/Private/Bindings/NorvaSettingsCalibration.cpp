#include "Bindings/NorvaSettingsCalibration.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double StandardGamma = 2.2;

/** Clamp that also turns a NaN into the lower bound, so no NaN reaches a colour. */
double ClampSafe(double Value, double Low, double High)
{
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
	return Encoded <= 0.04045 ? Encoded / 12.92 : std::pow((Encoded + 0.055) / 1.055, 2.4);
}

double EncodeSRGBLevel(double Linear)
{
	return Linear <= 0.0031308 ? 3294.6 * Linear : 269.025 * std::pow(Linear, 1.0 / 2.4) - 14.025;
}

double CalibrationLevelToLinear(double Level, double DisplayGamma)
{
	const double Encoded = ClampSafe(Level / 255.0, 0.0, 1.0);
	return std::pow(DecodeSRGB(Encoded), GammaOrStandard(DisplayGamma) / StandardGamma);
}

FLinearColor CalibrationLevelToColor(int32 Level, float DisplayGamma)
{
	const float Grey = float(CalibrationLevelToLinear(double(std::clamp(Level, 0, 255)), DisplayGamma));
	return FLinearColor(Grey, Grey, Grey, 1.0f);
}

namespace
{
/** clamp(Nits / (PaperWhite x Scale), 0, 1)^(1/2.4); 0 when the product is not above 0. */
double NitsToEncodedFraction(double Nits, double PaperWhiteNits, double Scale)
{
	const double Product = std::max(PaperWhiteNits, 0.0) * std::max(Scale, 0.0);
	if (!(Product > 0.0))
	{
		return 0.0;
	}
	return std::pow(ClampSafe(Nits / Product, 0.0, 1.0), 1.0 / 2.4);
}
} // namespace

double NitsToCalibrationLevel(double Nits, double PaperWhiteNits, double Scale)
{
	return NitsToEncodedFraction(Nits, PaperWhiteNits, Scale) * 255.0;
}

FLinearColor NitsToCalibrationColor(double Nits, float PaperWhiteNits, float Scale, float DisplayGamma)
{
	const double Encoded = ClampSafe(NitsToEncodedFraction(Nits, PaperWhiteNits, Scale), 0.0, 1.0);
	const float Grey = float(std::pow(DecodeSRGB(Encoded), GammaOrStandard(DisplayGamma) / StandardGamma));
	return FLinearColor(Grey, Grey, Grey, 1.0f);
}

float GetHDRCalibrationScale(float PaperWhiteNits)
{
	const double PaperWhite = PaperWhiteNits >= 1.0f ? double(PaperWhiteNits) : 1.0;
	return float(DefaultHDRCalibrationScaleNumerator / PaperWhite);
}

FLinearColor AdjustColorForGamma(const FLinearColor& Color, float Brightness, float DisplayGamma)
{
	if (!(Brightness > 0.0f) || std::abs(double(Brightness) - 1.0) <= 1e-8)
	{
		return Color;
	}
	const double Gain = std::pow(double(Brightness), -1.0 / 2.4);
	const double Gamma = GammaOrStandard(DisplayGamma);
	const auto Adjust = [Gain, Gamma](float Channel) {
		const double Linear = std::pow(ClampSafe(Channel, 0.0, 1.0), StandardGamma / Gamma);
		return float(CalibrationLevelToLinear(EncodeSRGBLevel(Linear) * Gain, Gamma));
	};
	return FLinearColor(Adjust(Color.R), Adjust(Color.G), Adjust(Color.B), Color.A);
}

float GetCalibrationPatchSize(const FVector2D& Area, int32 Columns, int32 Rows, float Share)
{
	const double Covered = std::max(0.0, ClampSafe(Share, 0.0, 1.0) * Area.X * Area.Y);
	const double Patches = double(std::max(Columns, 1)) * double(std::max(Rows, 1));
	return float(std::sqrt(Covered / Patches));
}
} // namespace NorvaSettings
