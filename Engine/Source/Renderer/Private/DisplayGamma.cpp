#include "DisplayGamma.h"

#include "StraightPixels.h"

namespace NorvaDisplayGamma
{
namespace
{
constexpr float StandardGamma = 2.2f;

/** One entry per encoded level: the level shown at the gamma. */
struct FTable
{
	float Gamma = StandardGamma;
	unsigned char Levels[256];

	void Build(float InGamma)
	{
		Gamma = InGamma;
		const double Exponent = double(StandardGamma) / double(InGamma);
		for (int32 Level = 0; Level < 256; ++Level)
		{
			const double Linear = FMath::Pow(double(FLinearColor::sRGBToLinear(float(Level) / 255.f)), Exponent);
			Levels[Level] = (unsigned char)FMath::Clamp(FMath::RoundToInt(double(FLinearColor::LinearTosRGB(float(Linear))) * 255.0), 0, 255);
		}
	}
};
} // namespace

bool IsActive(float Gamma)
{
	return Gamma > 0.f && FMath::Abs(Gamma - StandardGamma) > 1e-4f;
}

void ApplyToPixels(unsigned char* Data, int32 Width, int32 Height, int32 Stride, float Gamma)
{
	if (!Data || !IsActive(Gamma))
	{
		return;
	}
	// A player moves the brightness slowly: the table is made again only when the gamma changes.
	static FTable Table;
	if (Table.Gamma != Gamma)
	{
		Table.Build(Gamma);
	}
	NorvaRenderer::TransformStraightPixels(Data, Width, Height, Stride, [](unsigned char* Rgb) {
		for (int32 I = 0; I < 3; ++I)
		{
			Rgb[I] = Table.Levels[Rgb[I]];
		}
	});
}
} // namespace NorvaDisplayGamma
