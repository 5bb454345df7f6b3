/*
 * Gives modal screens their look and their entrance, working only on the widgets handed in. Either
 * widget may be null and is then skipped, so a modal without a backdrop can use the same calls.
 */
#include "Screens/NorvaSettingsCoreUIModalPanel.h"

#include "Components/Border.h"
#include "NorvaSettingsCoreUITweens.h"
#include "Theme/NorvaSettingsCoreUIThemeView.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

namespace NorvaSettingsCoreUI
{
void StyleModalPanel(UBorder* Backdrop, UBorder* Panel, const FNorvaSettingsCoreUIThemeView& View)
{
	using ERole = ENorvaSettingsCoreUIColorRole;
	if (Backdrop)
	{
		StyleBorder(Backdrop, View, ENorvaSettingsCoreUIRadius::None, View.GetColor(ERole::Scrim), FLinearColor::Transparent, 0.f);
	}
	if (Panel)
	{
		const float D = View.DensityScale;
		const bool bContrast = View.bHighContrast;
		// The outline appears only in high contrast, at width 2; otherwise the border is
		// transparent with width 0.
		StyleBorder(Panel, View, ENorvaSettingsCoreUIRadius::Large, View.GetColor(ERole::SurfaceRaised),
			bContrast ? View.GetColor(ERole::Outline) : FLinearColor::Transparent, bContrast ? 2.f : 0.f);
		// Density scales all four sides: at 1.5 the padding becomes 60 left, top and right, and 48
		// at the bottom.
		Panel->SetPadding(FMargin(40.f * D, 40.f * D, 40.f * D, 32.f * D));
	}
}

void PlayModalEnterAnimation(UWidget* Backdrop, UWidget* Panel, const FNorvaSettingsCoreUIThemeView& View)
{
	const FNorvaSettingsCoreUIMotion& Motion = View.GetMotion();
	if (Backdrop)
	{
		FNorvaSettingsCoreUITweens::TweenOpacity(Backdrop, 0.f, 1.f, Motion.DurationStandard, Motion.EaseEnter);
	}
	if (Panel)
	{
		FNorvaSettingsCoreUITweens::TweenOpacity(Panel, 0.f, 1.f, Motion.DurationStandard, Motion.EaseEnter);
		// Shares duration and easing with the fade, so both end together.
		FNorvaSettingsCoreUITweens::TweenScale(Panel, 0.96f, 1.f, Motion.DurationStandard, Motion.EaseEnter);
	}
}
} // namespace NorvaSettingsCoreUI
