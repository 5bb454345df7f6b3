#pragma once
// Plain widgets on the game viewport (over the whole view, staying across
// map changes) and the title-safe margins they keep clear. Game thread.

#include "CoreMinimal.h"
#include "Math/Margin.h"

class UWidget;

namespace NorvaSettingsUI
{
/** True when shown already or now added over the whole viewport at ZOrder; false without a game viewport. */
bool ShowOnScreen(UWidget* Widget, int32 ZOrder);
bool IsOnScreen(const UWidget* Widget);
void RemoveFromScreen(UWidget* Widget);
/**
 * The platform's safe-zone margin for an absolute size (local size times
 * Scale), times the global safe-zone scale when set, in units of Scale
 * (1 when not positive), rounded to whole units; zero without Slate or for
 * an empty size.
 */
FMargin GetSafeZoneMargin(const FVector2D& AbsoluteSize, float Scale);
} // namespace NorvaSettingsUI
