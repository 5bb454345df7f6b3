#pragma once
// The engine's 16-bit floating-point number (IEEE 754 binary16), as half-float
// texture formats store each channel: made from a float rounded to the nearest
// half, ties to even; magnitudes beyond the half range become infinity, NaN
// stays NaN.

#include "CoreTypes.h"

#include <cstring>

class FFloat16
{
public:
	uint16 Encoded = 0;

	FFloat16() = default;
	FFloat16(float Value) { Set(Value); }

	void Set(float Value)
	{
		uint32 Bits = 0;
		std::memcpy(&Bits, &Value, sizeof(Bits));
		const uint16 Sign = uint16((Bits >> 16) & 0x8000u);
		const uint32 Exponent = (Bits >> 23) & 0xFFu;
		uint32 Mantissa = Bits & 0x7FFFFFu;
		if (Exponent == 0xFFu)
		{
			// Infinity keeps its sign; a NaN keeps a quiet payload bit so it never turns into infinity.
			Encoded = uint16(Sign | 0x7C00u | (Mantissa ? 0x200u | (Mantissa >> 13) : 0u));
			return;
		}
		const int32 HalfExponent = int32(Exponent) - 127 + 15;
		if (HalfExponent >= 0x1F)
		{
			Encoded = uint16(Sign | 0x7C00u);
			return;
		}
		if (HalfExponent <= 0)
		{
			// Subnormal half (or zero): shift the full significand into place and round.
			if (HalfExponent < -10)
			{
				Encoded = Sign;
				return;
			}
			Mantissa |= 0x800000u;
			const uint32 Shift = uint32(14 - HalfExponent);
			Encoded = uint16(Sign | RoundShift(Mantissa, Shift));
			return;
		}
		// Rounding may carry into the exponent, and from the largest finite value into infinity: both are right.
		const uint32 Combined = (uint32(HalfExponent) << 23) | Mantissa;
		Encoded = uint16(Sign | RoundShift(Combined, 13));
	}

private:
	/** Value >> Shift rounded to the nearest, ties to even. */
	static uint32 RoundShift(uint32 Value, uint32 Shift)
	{
		const uint32 Kept = Value >> Shift;
		const uint32 Rest = Value & ((1u << Shift) - 1u);
		const uint32 Half = 1u << (Shift - 1u);
		return (Rest > Half || (Rest == Half && (Kept & 1u))) ? Kept + 1u : Kept;
	}
};
