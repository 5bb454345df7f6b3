#include "Widgets/NorvaSettingsCoreUIWidgetHelpers.h"

#include "Fonts/FontMeasure.h"
#include "Framework/Application/SlateApplication.h"
#include "NorvaSettingsCoreUITweens.h"
#include "Rendering/SlateRenderer.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

namespace NorvaSettingsCoreUI
{
float GetLineHeight(const FSlateFontInfo& Font, float Multiplier)
{
	const FSlateRenderer* Renderer = FSlateApplication::IsInitialized() ? FSlateApplication::Get().GetRenderer() : nullptr;
	const float Height = Renderer ? float(Renderer->GetFontMeasureService()->GetMaxCharacterHeight(Font, 1.f)) : Font.Size * 1.56f;
	return Height * Multiplier;
}

bool EnterFocusPath(UNorvaSettingsCoreUIUserWidget& Widget, bool& bHasFocus, EFocusCause Cause)
{
	if (bHasFocus)
	{
		return false;
	}
	bHasFocus = true;
	if (IsUserFocusCause(Cause))
	{
		Widget.PlayThemeSound(ENorvaSettingsCoreUISoundRole::Navigate);
	}
	return true;
}

void StopTweenWithoutSnap(UObject* Target, FName Key)
{
	// A delay of no time replaces the running tween and finishes at once, doing nothing.
	FNorvaSettingsCoreUITweens::Play(Target, Key, ENorvaSettingsCoreUITweenKind::Delay, 0.f, ENorvaSettingsCoreUIEase::Linear, [](float) {});
}
} // namespace NorvaSettingsCoreUI
