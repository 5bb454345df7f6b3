#include "Widgets/NorvaSettingsCoreUIWidgetHelpers.h"

#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

namespace NorvaSettingsCoreUI
{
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
} // namespace NorvaSettingsCoreUI
