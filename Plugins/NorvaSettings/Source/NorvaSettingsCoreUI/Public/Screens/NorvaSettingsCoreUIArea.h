#pragma once
// The measured area a screen lays out in: its size, the layout size it is
// laid out at (never below 640 x 360; smaller areas are drawn scaled down),
// the width of the region that keeps the content within the theme's widest
// aspect, and the width and height classes layouts choose their rules by.

#include "CoreMinimal.h"
#include "NorvaSettingsCoreUITypes.h"

namespace NorvaSettingsCoreUI
{
/**
 * The area of a size. FullHeight is the height of the whole view when the
 * area is one player's part of a split screen (0 otherwise): the region then
 * keeps the aspect of the whole view. An empty size gives the defaults
 * (scale 1, Wide, Tall).
 */
FNorvaSettingsCoreUIArea MakeArea(const FVector2D& Size, float MaxLayoutAspect, float FullHeight);
} // namespace NorvaSettingsCoreUI
