#include "DisplayGamma.h"

#include <cstring>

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
			// Premultiplied: take the colour out of its alpha, show it at the gamma, put it back.
			auto Channel = [&](int32 Shift) {
				const uint32 V = (Pixel >> Shift) & 0xFF;
				const uint32 Straight = A == 255 ? V : FMath::Min(255u, (V * 255u + A / 2) / A);
				const uint32 Shown = Table.Levels[Straight];
				return A == 255 ? Shown : (Shown * A + 127) / 255;
			};
			Pixel = (A << 24) | (Channel(16) << 16) | (Channel(8) << 8) | Channel(0);
			std::memcpy(Row + size_t(X) * 4, &Pixel, 4);
		}
	}
}
} // namespace NorvaDisplayGamma
