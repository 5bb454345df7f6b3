#pragma once
// The measured area a screen lays out in: its size, the layout size it is
// laid out at (never below 640 x 360; smaller areas are drawn scaled down),
// the width of the region that keeps the content within the theme's widest
// aspect, and the width and height classes layouts choose their rules by.

#include "CoreMinimal.h"
#include "NorvaSettingsCoreUITypes.h"

namespace NorvaSettingsCoreUI
{
/** A screen's area classes from its size; MinHeight stands for a taller full view (split screen). */
FNorvaSettingsCoreUIArea MakeArea(const FVector2D& Size, float MaxAspect, float MinHeight);
} // namespace NorvaSettingsCoreUI
