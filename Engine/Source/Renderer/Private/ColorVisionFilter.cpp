/*
 * Turns the colour-vision settings into one 3x3 matrix and runs a frame's pixels through it in
 * linear light. GetSimulation blends a deficiency's matrix with the identity, and GetFilter
 * returns that simulation, the correction derived from it, or the two joined. ApplyToPixels asks
 * for the matrix once per frame, then decodes, multiplies and encodes pixels through lookup tables
 * that are built on first use and shared by later calls.
 */
#include "ColorVisionFilter.h"

#include "StraightPixels.h"

#include "Math/Color.h"
#include "Math/UnrealMathUtility.h"

#include <cstring>

namespace NorvaColorVision
{
namespace
{
constexpr FMatrix3 Identity = {{{1.f, 0.f, 0.f}, {0.f, 1.f, 0.f}, {0.f, 0.f, 1.f}}};

// Machado et al. 2009, severity 1.0 (dichromacy), linear RGB.
constexpr FMatrix3 Protanopia = {{{0.152286f, 1.052583f, -0.204868f}, {0.114503f, 0.786281f, 0.099216f}, {-0.003882f, -0.048116f, 1.051998f}}};
// The rows of each simulation matrix add up to 1 within rounding, so greys and white come through
// unchanged; an edited coefficient has to keep that sum.
constexpr FMatrix3 Deuteranopia = {{{0.367322f, 0.860646f, -0.227968f}, {0.280085f, 0.672501f, 0.047413f}, {-0.011820f, 0.042940f, 0.968881f}}};
constexpr FMatrix3 Tritanopia = {{{1.255528f, -0.076749f, -0.178779f}, {-0.078411f, 0.930809f, 0.147602f}, {0.004733f, 0.691367f, 0.303900f}}};

// Where the unseen part of a colour goes: red-green losses into green and
// blue (Fidaner et al.), blue-yellow losses into red and green.
constexpr FMatrix3 ShiftRedGreen = {{{0.f, 0.f, 0.f}, {0.7f, 1.f, 0.f}, {0.7f, 0.f, 1.f}}};
constexpr FMatrix3 ShiftBlueYellow = {{{1.f, 0.f, 0.7f}, {0.f, 1.f, 0.7f}, {0.f, 0.f, 0.f}}};

// Colours are column vectors, so the product applies B first and then A.
FMatrix3 Multiply(const FMatrix3& A, const FMatrix3& B)
{
	FMatrix3 R = {};
	for (int32 I = 0; I < 3; ++I)
	{
		for (int32 J = 0; J < 3; ++J)
		{
			for (int32 K = 0; K < 3; ++K)
			{
				R.M[I][J] += A.M[I][K] * B.M[K][J];
			}
		}
	}
	return R;
}

FMatrix3 Blend(const FMatrix3& A, const FMatrix3& B, float T)
{
	FMatrix3 R;
	for (int32 I = 0; I < 3; ++I)
	{
		for (int32 J = 0; J < 3; ++J)
		{
			R.M[I][J] = A.M[I][J] + (B.M[I][J] - A.M[I][J]) * T;
		}
	}
	return R;
}

/** sRGB byte to linear, and linear (in 4096 steps) back to the byte. */
struct FTransferTables
{
	float ToLinear[256];
	unsigned char ToEncoded[4097];
	FTransferTables()
	{
		for (int32 I = 0; I < 256; ++I)
		{
			ToLinear[I] = FLinearColor::sRGBToLinear(float(I) / 255.f);
		}
		for (int32 I = 0; I <= 4096; ++I)
		{
			ToEncoded[I] = (unsigned char)FMath::Clamp(FMath::RoundToInt(FLinearColor::LinearTosRGB(float(I) / 4096.f) * 255.f), 0, 255);
		}
	}
	// The matrices have negative terms and terms above 1, so results leave 0..1 and the index must
	// be clamped. Full green under Protanopia gives red 1.0526, index 4311, held at 4096, and blue
	// -0.048, held at 0.
	unsigned char Encode(float Linear) const { return ToEncoded[FMath::Clamp(FMath::RoundToInt(Linear * 4096.f), 0, 4096)]; }
};
} // namespace

FMatrix3 GetSimulation(EColorVisionDeficiency Type, int32 Severity)
{
	// Severity 5 gives half a step: the first Protanopia term becomes 1 + (0.152286 - 1) * 0.5 =
	// 0.576. Values outside 0..10 act as the nearer end.
	const float Share = float(FMath::Clamp(Severity, 0, 10)) / 10.f;
	switch (Type)
	{
	case EColorVisionDeficiency::Protanope: return Blend(Identity, Protanopia, Share);
	case EColorVisionDeficiency::Deuteranope: return Blend(Identity, Deuteranopia, Share);
	case EColorVisionDeficiency::Tritanope: return Blend(Identity, Tritanopia, Share);
	default: return Identity;
	}
}

FMatrix3 GetFilter(const FSlateColorVisionSettings& Settings)
{
	const FMatrix3 Simulation = GetSimulation(Settings.Type, Settings.Severity);
	if (!Settings.bCorrectDeficiency)
	{
		return Simulation;
	}
	// Corrected = C + Shift * (C - Simulation * C) = (I + Shift * (I - Simulation)) * C.
	const FMatrix3& Shift = Settings.Type == EColorVisionDeficiency::Tritanope ? ShiftBlueYellow : ShiftRedGreen;
	FMatrix3 Lost;
	for (int32 I = 0; I < 3; ++I)
	{
		for (int32 J = 0; J < 3; ++J)
		{
			Lost.M[I][J] = Identity.M[I][J] - Simulation.M[I][J];
		}
	}
	FMatrix3 Correction = Multiply(Shift, Lost);
	for (int32 I = 0; I < 3; ++I)
	{
		Correction.M[I][I] += 1.f;
	}
	// The simulation stands on the left so that it acts on the already corrected colour.
	return Settings.bShowCorrectionWithDeficiency ? Multiply(Simulation, Correction) : Correction;
}

void ApplyToPixels(unsigned char* Data, int32 Width, int32 Height, int32 Stride, const FSlateColorVisionSettings& Settings)
{
	if (!Data || !Settings.IsActive())
	{
		return;
	}
	static const FTransferTables Tables;
	const FMatrix3 F = GetFilter(Settings);
	NorvaRenderer::TransformStraightPixels(Data, Width, Height, Stride, [&F](unsigned char* Rgb) {
		// All three channels are read before the loop writes, because each output needs the three
		// original values.
		const float R = Tables.ToLinear[Rgb[0]], G = Tables.ToLinear[Rgb[1]], B = Tables.ToLinear[Rgb[2]];
		for (int32 I = 0; I < 3; ++I)
		{
			Rgb[I] = Tables.Encode(F.M[I][0] * R + F.M[I][1] * G + F.M[I][2] * B);
		}
	});
}
} // namespace NorvaColorVision
