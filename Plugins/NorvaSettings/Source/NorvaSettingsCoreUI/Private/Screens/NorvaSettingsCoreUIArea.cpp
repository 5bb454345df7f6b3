/*
 * Turns the size of a screen area into layout numbers: a layout size with a lower bound, a scale,
 * the width of the content region, and a size class for width and height. MakeArea does the
 * arithmetic, then the two classifiers pick the classes from its results. Nothing is kept between
 * calls.
 */
#include "Screens/NorvaSettingsCoreUIArea.h"

namespace NorvaSettingsCoreUI
{
namespace
{
constexpr double FloorWidth = 640.0;
constexpr double FloorHeight = 360.0;

ENorvaSettingsCoreUIWidthClass ClassifyWidth(double RegionWidth)
{
	if (RegionWidth >= 1600.0)
	{
		return ENorvaSettingsCoreUIWidthClass::Wide;
	}
	if (RegionWidth >= 1100.0)
	{
		return ENorvaSettingsCoreUIWidthClass::Regular;
	}
	return RegionWidth >= 700.0 ? ENorvaSettingsCoreUIWidthClass::Narrow : ENorvaSettingsCoreUIWidthClass::Tiny;
}

ENorvaSettingsCoreUIHeightClass ClassifyHeight(double LayoutHeight)
{
	if (LayoutHeight >= 800.0)
	{
		return ENorvaSettingsCoreUIHeightClass::Tall;
	}
	return LayoutHeight >= 440.0 ? ENorvaSettingsCoreUIHeightClass::Short : ENorvaSettingsCoreUIHeightClass::Tiny;
}
} // namespace

FNorvaSettingsCoreUIArea MakeArea(const FVector2D& Size, float MaxLayoutAspect, float FullHeight)
{
	FNorvaSettingsCoreUIArea Area;
	// The negated tests also catch NaN, so such a size gives the default area just as zero or less
	// does.
	if (!(Size.X > 0.0) || !(Size.Y > 0.0))
	{
		return Area;
	}
	Area.Size = Size;
	Area.LayoutSize = FVector2D(FMath::Max(Size.X, FloorWidth), FMath::Max(Size.Y, FloorHeight));
	const bool bBelowFloor = Size.X < FloorWidth || Size.Y < FloorHeight;
	if (bBelowFloor)
	{
		// The smaller ratio makes both sides fit: 320 x 360 is laid out as 640 x 360 and scaled by
		// min(0.5, 1) = 0.5.
		Area.Scale = float(FMath::Min(Size.X / Area.LayoutSize.X, Size.Y / Area.LayoutSize.Y));
	}
	const double RegionHeight = bBelowFloor ? Area.LayoutSize.Y : FMath::Max(Area.LayoutSize.Y, double(FullHeight));
	if (MaxLayoutAspect > 0.f)
	{
		// With an aspect of 2, a FullHeight of 1440 and a layout height of 720, the cap is 2880
		// wide and RegionAspect becomes 4.
		const double AspectWidth = RegionHeight * MaxLayoutAspect;
		Area.RegionWidth = float(FMath::Min(Area.LayoutSize.X, AspectWidth));
		Area.RegionAspect = float(AspectWidth / Area.LayoutSize.Y);
	}
	else
	{
		Area.RegionWidth = float(Area.LayoutSize.X);
		Area.RegionAspect = 0.f;
	}
	Area.Width = ClassifyWidth(Area.RegionWidth);
	Area.Height = ClassifyHeight(Area.LayoutSize.Y);
	return Area;
}
} // namespace NorvaSettingsCoreUI
