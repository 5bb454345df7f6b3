#include "Screens/NorvaSettingsCoreUIArea.h"

namespace NorvaSettingsCoreUI
{
FNorvaSettingsCoreUIArea MakeArea(const FVector2D& Size, float MaxAspect, float MinHeight)
{
	FNorvaSettingsCoreUIArea Area;
	Area.Size = Size;
	if (Size.X <= 0.0 || Size.Y <= 0.0)
	{
		return Area;
	}
	Area.LayoutSize = Size;
	if (Size.X < 640.0 || Size.Y < 360.0)
	{
		Area.LayoutSize = FVector2D(FMath::Max(Size.X, 640.0), FMath::Max(Size.Y, 360.0));
		Area.Scale = float(FMath::Min(Size.X / Area.LayoutSize.X, Size.Y / Area.LayoutSize.Y));
	}
	const float W = float(Area.LayoutSize.X), H = float(Area.LayoutSize.Y);
	const float Reference = Area.Scale >= 1.f ? FMath::Max(H, MinHeight) : H;
	if (MaxAspect > 0.f)
	{
		Area.RegionWidth = FMath::Min(Reference * MaxAspect, W);
		Area.RegionAspect = Reference * MaxAspect / H;
	}
	else
	{
		Area.RegionWidth = W;
		Area.RegionAspect = 0.f;
	}
	Area.Width = Area.RegionWidth >= 1600.f ? ENorvaSettingsCoreUIWidthClass::Wide : Area.RegionWidth >= 1100.f ? ENorvaSettingsCoreUIWidthClass::Regular : Area.RegionWidth >= 700.f ? ENorvaSettingsCoreUIWidthClass::Narrow : ENorvaSettingsCoreUIWidthClass::Tiny;
	Area.Height = H >= 800.f ? ENorvaSettingsCoreUIHeightClass::Tall : H >= 440.f ? ENorvaSettingsCoreUIHeightClass::Short : ENorvaSettingsCoreUIHeightClass::Tiny;
	return Area;
}
} // namespace NorvaSettingsCoreUI
