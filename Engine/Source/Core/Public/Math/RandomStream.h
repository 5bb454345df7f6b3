#pragma once
// A seeded random number stream: the same seed gives the same sequence on
// every machine, so anything random in a test is repeatable.

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"

#include <cstring>

class FRandomStream
{
public:
	FRandomStream() = default;
	explicit FRandomStream(int32 InSeed) { Initialize(InSeed); }

	void Initialize(int32 InSeed)
	{
		InitialSeed = InSeed;
		Seed = uint32(InSeed);
	}
	/** Back to the start of the sequence. */
	void Reset() { Seed = uint32(InitialSeed); }
	int32 GetInitialSeed() const { return InitialSeed; }
	int32 GetCurrentSeed() const { return int32(Seed); }

	/** Uniform in [0, 1). */
	float GetFraction() const
	{
		MutateSeed();
		// 23 random mantissa bits on an exponent of 0 give a float in [1, 2).
		const uint32 Bits = 0x3F800000u | (Seed >> 9);
		float Result;
		std::memcpy(&Result, &Bits, sizeof(Result));
		return Result - 1.f;
	}
	float FRand() const { return GetFraction(); }
	uint32 GetUnsignedInt() const
	{
		MutateSeed();
		return Seed;
	}
	/** Uniform in [0, A); 0 when A is 0 or less. */
	int32 RandHelper(int32 A) const { return A > 0 ? FMath::Min(FMath::TruncToInt(GetFraction() * float(A)), A - 1) : 0; }
	/** Uniform in [Min, Max], both included. */
	int32 RandRange(int32 Min, int32 Max) const
	{
		const int64 Range = int64(Max) - int64(Min) + 1;
		return Range > 0 ? int32(Min + RandHelper(int32(FMath::Min<int64>(Range, 0x7FFFFFFF)))) : Min;
	}
	float FRandRange(float InMin, float InMax) const { return InMin + (InMax - InMin) * GetFraction(); }

private:
	void MutateSeed() const { Seed = Seed * 196314165u + 907633515u; }

	int32 InitialSeed = 0;
	mutable uint32 Seed = 0;
};
