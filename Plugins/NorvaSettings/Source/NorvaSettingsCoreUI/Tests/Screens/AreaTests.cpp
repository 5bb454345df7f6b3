// The measured area: the layout floor with its scale, the region kept to the
// widest aspect (of the whole view in split screen), and the width and height
// classes at their boundaries.

#include "Screens/NorvaSettingsCoreUIArea.h"

#include <gtest/gtest.h>

namespace
{
using EWidth = ENorvaSettingsCoreUIWidthClass;
using EHeight = ENorvaSettingsCoreUIHeightClass;
} // namespace

TEST(AreaTest, ClassesRegionAndScaleFollowTheSize)
{
	struct FCase
	{
		FVector2D Size;
		float Aspect, FullHeight;
		FVector2D Layout;
		float Scale, RegionWidth, RegionAspect;
		EWidth Width;
		EHeight Height;
	} Cases[] = {
		{{1920, 1080}, 2.37f, 0.f, {1920, 1080}, 1.f, 1920.f, 2.37f, EWidth::Wide, EHeight::Tall},
		// An ultra-wide view keeps its content in a region of the widest aspect.
		{{3440, 1080}, 2.f, 0.f, {3440, 1080}, 1.f, 2160.f, 2.f, EWidth::Wide, EHeight::Tall},
		{{1920, 1080}, 0.f, 0.f, {1920, 1080}, 1.f, 1920.f, 0.f, EWidth::Wide, EHeight::Tall},
		// The top half of a split screen measures its region against the whole view's height.
		{{1920, 540}, 1.f, 1080.f, {1920, 540}, 1.f, 1080.f, 2.f, EWidth::Narrow, EHeight::Short},
		{{1920, 540}, 1.f, 0.f, {1920, 540}, 1.f, 540.f, 1.f, EWidth::Tiny, EHeight::Short},
		// Below the floor the area is laid out at 640 x 360 and drawn scaled; the full height then counts for nothing.
		{{320, 360}, 2.37f, 1080.f, {640, 360}, 0.5f, 640.f, 2.37f, EWidth::Tiny, EHeight::Tiny},
		{{1599, 800}, 0.f, 0.f, {1599, 800}, 1.f, 1599.f, 0.f, EWidth::Regular, EHeight::Tall},
		{{1100, 799}, 0.f, 0.f, {1100, 799}, 1.f, 1100.f, 0.f, EWidth::Regular, EHeight::Short},
		{{1099, 440}, 0.f, 0.f, {1099, 440}, 1.f, 1099.f, 0.f, EWidth::Narrow, EHeight::Short},
		{{700, 439}, 0.f, 0.f, {700, 439}, 1.f, 700.f, 0.f, EWidth::Narrow, EHeight::Tiny},
		{{699, 400}, 0.f, 0.f, {699, 400}, 1.f, 699.f, 0.f, EWidth::Tiny, EHeight::Tiny},
	};
	for (const FCase& C : Cases)
	{
		const FNorvaSettingsCoreUIArea Area = NorvaSettingsCoreUI::MakeArea(C.Size, C.Aspect, C.FullHeight);
		const FString At = C.Size.ToString();
		EXPECT_EQ(Area.Size, C.Size) << *At;
		EXPECT_EQ(Area.LayoutSize, C.Layout) << *At;
		EXPECT_FLOAT_EQ(Area.Scale, C.Scale) << *At;
		EXPECT_FLOAT_EQ(Area.RegionWidth, C.RegionWidth) << *At;
		EXPECT_NEAR(Area.RegionAspect, C.RegionAspect, 1e-5) << *At;
		EXPECT_EQ(Area.Width, C.Width) << *At;
		EXPECT_EQ(Area.Height, C.Height) << *At;
	}
}

TEST(AreaTest, AnEmptySizeGivesTheDefaults)
{
	for (const FVector2D Size : {FVector2D(0.0, 0.0), FVector2D(1920.0, 0.0), FVector2D(-5.0, 1080.0)})
	{
		const FNorvaSettingsCoreUIArea Area = NorvaSettingsCoreUI::MakeArea(Size, 2.37f, 1080.f);
		EXPECT_EQ(Area.Size, FVector2D(0.0, 0.0));
		EXPECT_EQ(Area.Scale, 1.f);
		EXPECT_EQ(Area.RegionWidth, 0.f);
		EXPECT_EQ(Area.Width, EWidth::Wide);
		EXPECT_EQ(Area.Height, EHeight::Tall);
	}
}
