#include "Math/UnrealMath.h"

#include <gtest/gtest.h>

TEST(FMathTest, RoundingFollowsTheEngine)
{
	struct FCase
	{
		double Value;
		int32 Round, Floor, Ceil, Trunc;
	} Cases[] = {
		{2.5, 3, 2, 3, 2}, {-2.5, -2, -3, -2, -2}, {-0.5, 0, -1, 0, 0}, {1.49999, 1, 1, 2, 1},
		{-1.5, -1, -2, -1, -1}, {0.0, 0, 0, 0, 0},
	};
	for (const FCase& C : Cases)
	{
		EXPECT_EQ(FMath::RoundToInt(C.Value), C.Round) << C.Value;
		EXPECT_EQ(FMath::RoundToInt(float(C.Value)), C.Round) << C.Value;
		EXPECT_EQ(FMath::FloorToInt(C.Value), C.Floor) << C.Value;
		EXPECT_EQ(FMath::CeilToInt(C.Value), C.Ceil) << C.Value;
		EXPECT_EQ(FMath::TruncToInt(C.Value), C.Trunc) << C.Value;
	}
	EXPECT_FLOAT_EQ(FMath::RoundToFloat(-2.5f), -2.f);
}

TEST(FMathTest, ClampAndMappedRanges)
{
	EXPECT_EQ(FMath::Clamp(5, 0, 3), 3);
	EXPECT_EQ(FMath::Clamp(-1, 0, 3), 0);
	EXPECT_EQ(FMath::Clamp(2, 0, 3), 2);
	EXPECT_DOUBLE_EQ(FMath::Clamp(0.5, 1.0, 2.0), 1.0);

	struct FCase
	{
		FVector2D In, Out;
		double Value, Expected;
	} Cases[] = {
		{{0, 1}, {0, 100}, 0.25, 25}, {{0, 1}, {0, 100}, 2.0, 100}, {{0, 1}, {0, 100}, -1.0, 0},
		{{0, 1}, {100, 0}, 0.25, 75}, {{10, 20}, {0, 1}, 15, 0.5}, {{5, 5}, {0, 1}, 5, 1}, {{5, 5}, {0, 1}, 4, 0},
	};
	for (const FCase& C : Cases)
	{
		EXPECT_DOUBLE_EQ(FMath::GetMappedRangeValueClamped(C.In, C.Out, C.Value), C.Expected) << C.Value;
	}
	EXPECT_FLOAT_EQ(FMath::GridSnap(7.4f, 5.f), 5.f);
	EXPECT_FLOAT_EQ(FMath::GridSnap(7.5f, 5.f), 10.f);
	EXPECT_FLOAT_EQ(FMath::FInterpTo(0.f, 10.f, 0.1f, 5.f), 5.f);
	EXPECT_FLOAT_EQ(FMath::FInterpTo(0.f, 10.f, 0.1f, 0.f), 10.f);

	// Min is the smallest positive float, Lowest the most negative one.
	EXPECT_EQ(TNumericLimits<float>::Max(), 3.402823466e+38f);
	EXPECT_EQ(TNumericLimits<float>::Lowest(), -3.402823466e+38f);
	EXPECT_GT(TNumericLimits<float>::Min(), 0.f);
	EXPECT_EQ(TNumericLimits<int32>::Min(), int32(0x80000000));
}

TEST(FLinearColorTest, SRGBRoundTripsEveryByte)
{
	for (int32 V = 0; V < 256; ++V)
	{
		const FColor Original(uint8(V), uint8(255 - V), uint8(V / 2), uint8(V));
		EXPECT_EQ(FLinearColor::FromSRGBColor(Original).ToFColor(true), Original) << V;
		EXPECT_EQ(Original.ReinterpretAsLinear().ToFColor(false), Original) << V;
	}
	// Mid grey is dark in linear space, and linear 0.5 is a light sRGB byte.
	EXPECT_NEAR(FLinearColor(FColor(128, 128, 128)).R, 0.2158605f, 1e-5f);
	EXPECT_EQ(FLinearColor::Gray.ToFColor(true), FColor(188, 188, 188));
	EXPECT_EQ(FLinearColor::Gray.ToFColor(false), FColor(127, 127, 127));
	EXPECT_EQ(FLinearColor(2.f, -1.f, 0.5f, 1.f).ToFColor(true), FColor(255, 0, 188));
}

TEST(FColorTest, HexForms)
{
	struct FCase
	{
		const char* Hex;
		FColor Expected;
	} Cases[] = {
		{"FF8000", FColor(255, 128, 0, 255)}, {"#ff800040", FColor(255, 128, 0, 64)}, {"F80", FColor(255, 136, 0, 255)},
		{"12345", FColor(0, 0, 0, 0)}, {"GG0000", FColor(0, 0, 0, 0)}, {"", FColor(0, 0, 0, 0)},
	};
	for (const FCase& C : Cases)
	{
		EXPECT_EQ(FColor::FromHex(C.Hex), C.Expected) << C.Hex;
	}
	EXPECT_EQ(FColor(1, 2, 254, 255).ToHex(), "0102FEFF");
	FColor Parsed;
	EXPECT_TRUE(Parsed.InitFromString(FColor(10, 20, 30, 40).ToString()));
	EXPECT_EQ(Parsed, FColor(10, 20, 30, 40));
	EXPECT_FALSE(Parsed.InitFromString("(R=1,G=2)"));
}

TEST(FIntRectTest, HalfOpenContainmentAndIntersection)
{
	const FIntRect R(0, 0, 10, 5);
	EXPECT_EQ(R.Width(), 10);
	EXPECT_EQ(R.Height(), 5);
	EXPECT_EQ(R.Area(), 50);
	EXPECT_TRUE(R.Contains({0, 0}));
	EXPECT_TRUE(R.Contains({9, 4}));
	EXPECT_FALSE(R.Contains({10, 4}));
	EXPECT_TRUE(R.Intersect(FIntRect(9, 4, 20, 20)));
	EXPECT_FALSE(R.Intersect(FIntRect(10, 0, 20, 5))); // touching edges share no pixel
	EXPECT_EQ(R.GetIntersection(FIntRect(5, 2, 20, 20)), FIntRect(5, 2, 10, 5));
	EXPECT_TRUE(R.GetIntersection(FIntRect(20, 20, 30, 30)).IsEmpty());
}

TEST(FVectorTest, SafeNormalOfTinyVectorIsZero)
{
	EXPECT_TRUE(FVector2D(3, 4).GetSafeNormal().Equals(FVector2D(0.6, 0.8)));
	EXPECT_EQ(FVector2D(1e-6, 0).GetSafeNormal(), FVector2D::ZeroVector);
	EXPECT_DOUBLE_EQ(FVector2D(3, 4).Size(), 5.0);
	EXPECT_EQ(FVector(1, 0, 0) ^ FVector(0, 1, 0), FVector(0, 0, 1));
}

TEST(FRandomStreamTest, SameSeedSameSequenceAndRangesHold)
{
	FRandomStream A(1234), B(1234);
	for (int32 I = 0; I < 100; ++I)
	{
		const float F = A.FRand();
		EXPECT_EQ(F, B.FRand());
		EXPECT_GE(F, 0.f);
		EXPECT_LT(F, 1.f);
		const int32 R = A.RandRange(-3, 3);
		EXPECT_EQ(R, B.RandRange(-3, 3));
		EXPECT_GE(R, -3);
		EXPECT_LE(R, 3);
	}
	A.Reset();
	FRandomStream C(1234);
	EXPECT_EQ(A.FRand(), C.FRand());
	EXPECT_EQ(A.RandRange(5, 5), 5);
}
