#pragma once
// The look every modal panel shares (dialogs, key capture): a scrim over
// what lies below and a raised panel, and the way the two come in.

#include "CoreMinimal.h"

class UBorder;
class UWidget;
struct FNorvaSettingsCoreUIThemeView;

namespace NorvaSettingsCoreUI
{
/** The scrim without corners, the panel with the Large radius (outlined in high contrast) and its padding; either may be null. */
void StyleModalPanel(UBorder* Backdrop, UBorder* Panel, const FNorvaSettingsCoreUIThemeView& View);
/** The scrim fades in; the panel fades in while it grows from 0.96; either may be null. */
void PlayModalEnterAnimation(UWidget* Backdrop, UWidget* Panel, const FNorvaSettingsCoreUIThemeView& View);
} // namespace NorvaSettingsCoreUI
