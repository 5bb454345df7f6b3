/*
 * Pins the numeric behaviour of the Core math types: rounding, range mapping, colours, rectangles,
 * vectors, random streams, half floats, rotators and transforms. Table-driven tests loop over
 * local cases and usually stream the input into the failure message, so a broken row can be found.
 * Whole numbers, bytes and bit patterns are compared exactly, while results of trigonometry or
 * square roots get a tolerance. The tests share no state and can run in any order.
 */
#include "Math/Float16.h"
#include "Math/UnrealMath.h"

#include <gtest/gtest.h>
#include <limits>

TEST(FMathTest, RoundingFollowsTheEngine)
{
	struct FCase
	{
		// Ties go towards positive infinity, unlike std::round, which goes away from zero: 2.5
		// gives 3, but -2.5 gives -2 and -0.5 gives 0.
		double Value;
		int32 Round, Floor, Ceil, Trunc;
	} Cases[] = {
		{2.5, 3, 2, 3, 2}, {-2.5, -2, -3, -2, -2}, {-0.5, 0, -1, 0, 0}, {1.49999, 1, 1, 2, 1},
		{-1.5, -1, -2, -1, -1}, {0.0, 0, 0, 0, 0},
	};
	for (const FCase& C : Cases)
	{
		EXPECT_EQ(FMath::RoundToInt(C.Value), C.Round) << C.Value;
		// The cast picks the float overload. The halves are exact in float, and 1.49999 stays
		// below 1.5, so the same results are expected.
		EXPECT_EQ(FMath::RoundToInt(float(C.Value)), C.Round) << C.Value;
		EXPECT_EQ(FMath::FloorToInt(C.Value), C.Floor) << C.Value;
		EXPECT_EQ(FMath::CeilToInt(C.Value), C.Ceil) << C.Value;
		// Truncation drops the fraction towards zero, so it parts from Floor on negative input:
		// -2.5 truncates to -2 but floors to -3.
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
		// The value's fraction of In is applied to Out, so 0.25 over a falling 100 to 0 gives 75.
		// Values outside In stop at an end of Out. A zero-width In acts as a step instead of
		// dividing by zero: for {5, 5}, 5 gives the upper output and 4 the lower.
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
	// Snapping picks the nearest multiple: 7.4 / 5 is 1.48 and goes to 1, while 7.5 / 5 is 1.5 and
	// goes up to 2, giving 10.
	EXPECT_FLOAT_EQ(FMath::GridSnap(7.4f, 5.f), 5.f);
	EXPECT_FLOAT_EQ(FMath::GridSnap(7.5f, 5.f), 10.f);
	// One step covers delta time times speed of the remaining distance: 0.1 * 5 is half of 10.
	EXPECT_FLOAT_EQ(FMath::FInterpTo(0.f, 10.f, 0.1f, 5.f), 5.f);
	// A speed of zero jumps straight to the target; it does not mean standing still.
	EXPECT_FLOAT_EQ(FMath::FInterpTo(0.f, 10.f, 0.1f, 0.f), 10.f);

	// Min is the smallest positive float, Lowest the most negative one.
	EXPECT_EQ(TNumericLimits<float>::Max(), 3.402823466e+38f);
	EXPECT_EQ(TNumericLimits<float>::Lowest(), -3.402823466e+38f);
	EXPECT_GT(TNumericLimits<float>::Min(), 0.f);
	// For integers Min is the most negative value, unlike the float Min above.
	EXPECT_EQ(TNumericLimits<int32>::Min(), int32(0x80000000));
}

TEST(FLinearColorTest, SRGBRoundTripsEveryByte)
{
	for (int32 V = 0; V < 256; ++V)
	{
		// Red rises, green falls and blue rises at half speed, so mixed-up colour channels show
		// within the loop.
		const FColor Original(uint8(V), uint8(255 - V), uint8(V / 2), uint8(V));
		EXPECT_EQ(FLinearColor::FromSRGBColor(Original).ToFColor(true), Original) << V;
		// Neither direction applies the sRGB curve here, so both sides must agree on plain scaling
		// by 255.
		EXPECT_EQ(Original.ReinterpretAsLinear().ToFColor(false), Original) << V;
	}
	// Mid grey is dark in linear space, and linear 0.5 is a light sRGB byte.
	EXPECT_NEAR(FLinearColor(FColor(128, 128, 128)).R, 0.2158605f, 1e-5f);
	EXPECT_EQ(FLinearColor::Gray.ToFColor(true), FColor(188, 188, 188));
	// Without the curve, 0.5 * 255 is 127.5 and comes out as 127, not 128.
	EXPECT_EQ(FLinearColor::Gray.ToFColor(false), FColor(127, 127, 127));
	// Out-of-range channels are clamped, not wrapped: 2 becomes 255 and -1 becomes 0.
	EXPECT_EQ(FLinearColor(2.f, -1.f, 0.5f, 1.f).ToFColor(true), FColor(255, 0, 188));
}

TEST(FColorTest, HexForms)
{
	struct FCase
	{
		// Alpha comes last and defaults to 255 when absent. Three digits are each doubled, so F80
		// reads as FF 88 00, or 255, 136, 0. A wrong length, a non-hex digit or empty text gives
		// zero in all four channels, alpha included.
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
	// Blue is missing, so the parse must report failure.
	EXPECT_FALSE(Parsed.InitFromString("(R=1,G=2)"));
}

TEST(FIntRectTest, HalfOpenContainmentAndIntersection)
{
	// The minimum corner is inside and the maximum is outside, so X runs from 0 to 9 and the width
	// is simply Max - Min.
	const FIntRect R(0, 0, 10, 5);
	EXPECT_EQ(R.Width(), 10);
	EXPECT_EQ(R.Height(), 5);
	EXPECT_EQ(R.Area(), 50);
	EXPECT_TRUE(R.Contains({0, 0}));
	EXPECT_TRUE(R.Contains({9, 4}));
	EXPECT_FALSE(R.Contains({10, 4}));
	// Pixel (9, 4) is the only one shared.
	EXPECT_TRUE(R.Intersect(FIntRect(9, 4, 20, 20)));
	EXPECT_FALSE(R.Intersect(FIntRect(10, 0, 20, 5))); // touching edges share no pixel
	EXPECT_EQ(R.GetIntersection(FIntRect(5, 2, 20, 20)), FIntRect(5, 2, 10, 5));
	// Taking the larger minimum and smaller maximum would give 20 to 10 here, so disjoint
	// rectangles must still be reported as empty.
	EXPECT_TRUE(R.GetIntersection(FIntRect(20, 20, 30, 30)).IsEmpty());
}

TEST(FVectorTest, SafeNormalOfTinyVectorIsZero)
{
	EXPECT_TRUE(FVector2D(3, 4).GetSafeNormal().Equals(FVector2D(0.6, 0.8)));
	// Plain division by the length would give (1, 0); vectors this short count as having no
	// direction.
	EXPECT_EQ(FVector2D(1e-6, 0).GetSafeNormal(), FVector2D::ZeroVector);
	EXPECT_DOUBLE_EQ(FVector2D(3, 4).Size(), 5.0);
	// The ^ operator is the cross product, so operand order matters: swapping them would give -Z.
	EXPECT_EQ(FVector(1, 0, 0) ^ FVector(0, 1, 0), FVector(0, 0, 1));
}

TEST(FRandomStreamTest, SameSeedSameSequenceAndRangesHold)
{
	// Both streams must make the same calls in the same order, because each draw advances the
	// state.
	FRandomStream A(1234), B(1234);
	for (int32 I = 0; I < 100; ++I)
	{
		const float F = A.FRand();
		EXPECT_EQ(F, B.FRand());
		EXPECT_GE(F, 0.f);
		// FRand excludes its upper bound, while RandRange below includes both ends.
		EXPECT_LT(F, 1.f);
		const int32 R = A.RandRange(-3, 3);
		EXPECT_EQ(R, B.RandRange(-3, 3));
		EXPECT_GE(R, -3);
		EXPECT_LE(R, 3);
	}
	// Reset goes back to the initial seed, so the next draw must match the first draw of a fresh
	// stream.
	A.Reset();
	FRandomStream C(1234);
	EXPECT_EQ(A.FRand(), C.FRand());
	EXPECT_EQ(A.RandRange(5, 5), 5);
}

TEST(FFloat16Test, RoundsToTheNearestHalfTiesToEven)
{
	struct FCase
	{
		float Value;
		// Bit 15 is the sign, the next five bits are the exponent with bias 15, and the low ten
		// are the fraction. For 0.1 = 1.6 * 2^-4 the exponent field is 11 (0x2C00), and 0.6 * 1024
		// = 614.4 rounds to 0x266, giving 0x2E66.
		uint16 Bits;
	} Cases[] = {
		{0.f, 0x0000}, {-0.f, 0x8000}, {1.f, 0x3C00}, {0.5f, 0x3800}, {-2.f, 0xC000}, {65504.f, 0x7BFF},
		{65519.f, 0x7BFF}, // below the midpoint to 65536
		{65520.f, 0x7C00}, // the midpoint rounds to even, which is infinity
		{1.e6f, 0x7C00}, {-1.e6f, 0xFC00},
		{1.f + 1.f / 2048.f, 0x3C00}, // a tie goes to the even neighbour below
		{1.f + 3.f / 2048.f, 0x3C02}, // and to the even neighbour above
		{1.f / 16777216.f, 0x0001}, // the smallest subnormal
		{1.f / 33554432.f, 0x0000}, // half of it: a tie to even zero
		{3.f / 33554432.f, 0x0002}, // one and a half: a tie to even two
		{1.f / 16384.f, 0x0400}, // the smallest normal
		{0.1f, 0x2E66},
	};
	for (const FCase& C : Cases)
	{
		// Comparing bits tells -0 from 0, which a float comparison would not.
		EXPECT_EQ(FFloat16(C.Value).Encoded, C.Bits) << C.Value;
	}
	EXPECT_EQ(FFloat16(std::numeric_limits<float>::infinity()).Encoded, 0x7C00);
	const FFloat16 NaN(std::numeric_limits<float>::quiet_NaN());
	// All exponent bits set means infinity or NaN, and only a nonzero fraction marks NaN, so
	// narrowing must not lose every fraction bit.
	EXPECT_EQ(NaN.Encoded & 0x7C00, 0x7C00);
	EXPECT_NE(NaN.Encoded & 0x03FF, 0) << "a NaN never becomes infinity";
}

TEST(FRotatorTest, AxesQuaternionsAndRoundTrips)
{
	// The engine's conventions: yaw turns forward towards +Y, pitch raises it, roll turns right downwards.
	struct FCase
	{
		// The constructor takes pitch, yaw, roll in that order.
		FRotator Rotation;
		FVector Forward;
		FVector Right;
	} Cases[] = {
		{FRotator(0, 0, 0), FVector(1, 0, 0), FVector(0, 1, 0)},
		{FRotator(0, 90, 0), FVector(0, 1, 0), FVector(-1, 0, 0)},
		{FRotator(90, 0, 0), FVector(0, 0, 1), FVector(0, 1, 0)},
		{FRotator(0, 0, 90), FVector(1, 0, 0), FVector(0, 0, -1)},
		{FRotator(0, -180, 0), FVector(-1, 0, 0), FVector(0, -1, 0)},
	};
	for (const FCase& C : Cases)
	{
		// Quaternion, rotator and matrix each derive axes their own way and must agree on one
		// convention. The small tolerance is needed because the cosine of 90 degrees is not
		// exactly zero in floating point.
		const FQuat Q = C.Rotation.Quaternion();
		EXPECT_TRUE(Q.GetForwardVector().Equals(C.Forward, 1e-9)) << C.Rotation.ToString() << " " << Q.GetForwardVector().ToString();
		EXPECT_TRUE(C.Rotation.Vector().Equals(C.Forward, 1e-9)) << C.Rotation.ToString();
		EXPECT_TRUE(FRotationMatrix(C.Rotation).GetUnitAxis(EAxis::Y).Equals(C.Right, 1e-9)) << C.Rotation.ToString();
		EXPECT_TRUE(C.Rotation.UnrotateVector(C.Rotation.RotateVector(FVector(3, -4, 5))).Equals(FVector(3, -4, 5), 1e-9));
	}
	for (const FRotator& R : {FRotator(30, 45, 60), FRotator(-80, 170, -20), FRotator(10, -135, 0)})
	{
		EXPECT_TRUE(R.Quaternion().Rotator().Equals(R, 1e-6)) << R.ToString() << " came back as " << R.Quaternion().Rotator().ToString();
	}
	// A rotation applied after another: yaw 90 after pitch 90 still points up.
	EXPECT_TRUE((FRotator(0, 90, 0).Quaternion() * FRotator(90, 0, 0).Quaternion()).GetForwardVector().Equals(FVector(0, 0, 1), 1e-9));
	EXPECT_DOUBLE_EQ(FVector(1, 1, 0).Rotation().Yaw, 45.0);
	EXPECT_DOUBLE_EQ(FVector(0, 0, -2).Rotation().Pitch, -90.0);
}

TEST(FTransformTest, ComposesChildThenParentAndInverts)
{
	const FTransform Parent(FRotator(0, 90, 0), FVector(100, 0, 0), FVector(2.0));
	const FTransform Child(FRotator(0, 0, 0), FVector(10, 0, 0));
	// The left operand applies first. The child's (10, 0, 0) is scaled to (20, 0, 0), turned to
	// (0, 20, 0), then moved to (100, 20, 0).
	const FTransform World = Child * Parent;
	EXPECT_TRUE(World.GetLocation().Equals(FVector(100, 20, 0), 1e-9)) << World.GetLocation().ToString();
	EXPECT_TRUE(World.GetScale3D().Equals(FVector(2.0), 1e-12));
	EXPECT_TRUE(World.GetRelativeTransform(Parent).Equals(Child, 1e-9));
	EXPECT_TRUE(Parent.InverseTransformPosition(Parent.TransformPosition(FVector(1, 2, 3))).Equals(FVector(1, 2, 3), 1e-9));
	// The scale is uniform; with uneven scale and rotation an inverse cannot in general be held as
	// one scale, rotation and translation.
	EXPECT_TRUE((Parent * Parent.Inverse()).Equals(FTransform::Identity, 1e-9));

	// A box turned 45 degrees is wider along the world's axes.
	const FBox Turned = FBox(FVector(-1.0), FVector(1.0)).TransformBy(FTransform(FRotator(0, 45, 0), FVector(0, 0, 10)));
	// The half extent along X becomes cos 45 + sin 45, the square root of 2, while Z is only
	// shifted: -1 + 10 = 9.
	EXPECT_NEAR(Turned.Max.X, FMath::Sqrt(2.0), 1e-9);
	EXPECT_NEAR(Turned.Min.Z, 9.0, 1e-9);
	EXPECT_FALSE(FBox().IsValid);
	EXPECT_FALSE(FBox().TransformBy(FTransform::Identity).IsValid) << "an empty box stays empty";
}
