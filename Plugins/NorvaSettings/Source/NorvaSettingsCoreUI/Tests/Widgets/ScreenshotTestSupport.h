#pragma once
// What the screenshot tests share: the two screen sizes they render and
// the colour comparison of a rendered pixel.

#include "Math/Color.h"

#include <gtest/gtest.h>
#include <string>

namespace ScreenshotTesting
{
struct FShot
{
	int32 Width, Height;
};

/** The test-name suffix of a shot: "1920x1080". */
inline std::string ShotName(const ::testing::TestParamInfo<FShot>& Info)
{
	return std::to_string(Info.param.Width) + "x" + std::to_string(Info.param.Height);
}

/** The pixel is within Tolerance of the sRGB form of Expected in every channel. */
inline ::testing::AssertionResult Near(const FColor& Actual, const FLinearColor& Expected, int32 Tolerance)
{
	const FColor E = Expected.ToFColor(true);
	const int32 D = FMath::Max(FMath::Abs(Actual.R - E.R), FMath::Max(FMath::Abs(Actual.G - E.G), FMath::Abs(Actual.B - E.B)));
	if (D <= Tolerance)
	{
		return ::testing::AssertionSuccess();
	}
	return ::testing::AssertionFailure() << "pixel (" << int32(Actual.R) << ", " << int32(Actual.G) << ", " << int32(Actual.B) << ") is "
										 << D << " away from (" << int32(E.R) << ", " << int32(E.G) << ", " << int32(E.B) << ")";
}
} // namespace ScreenshotTesting
