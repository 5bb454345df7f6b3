#pragma once
// What the entries of the navigation widgets (rail items, tiles) share when
// focus arrives and when Accept is pressed on them.

#include "Input/Events.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

namespace NorvaSettingsCoreUI
{
/** Marks the entry focused, sounds focus the player gave and restyles; false when it had focus already. */
inline bool GainEntryFocus(UNorvaSettingsCoreUIUserWidget& Entry, bool& bFocused, const FFocusEvent& Event)
{
	if (bFocused)
	{
		return false;
	}
	bFocused = true;
	if (IsUserFocusCause(Event.GetCause()))
	{
		Entry.PlayThemeSound(ENorvaSettingsCoreUISoundRole::Navigate);
	}
	Entry.RefreshTheme();
	return true;
}

/** A press of Accept that is not a repeat: sounds Accept and answers true; other keys false. */
inline bool AcceptEntryKey(UNorvaSettingsCoreUIUserWidget& Entry, const FKeyEvent& Event)
{
	if (Event.IsRepeat() || GetNavigationAction(Event) != EUINavigationAction::Accept)
	{
		return false;
	}
	Entry.PlayThemeSound(ENorvaSettingsCoreUISoundRole::Accept);
	return true;
}
} // namespace NorvaSettingsCoreUI
