#pragma once
// The section headings of one category of the settings screen, setting by
// setting. The list draws them and the search gives each item the heading
// it sits under, so both walk the category through this one piece and a
// search result never names a heading the list does not show.

#include "CoreMinimal.h"
#include "Definitions/NorvaSetting.h"

class FNorvaSettingsPlayerView;

namespace NorvaSettingsUI
{
/**
 * While one lives, whether a setting shows is asked of the player view once per setting: the screen's building walks
 * the collection several times (tabs, rows, prompts, summaries, search) and each look asks the setting's binding
 * whether it is supported. A value change or a change of support forgets what was learnt (ForgetShownSettings).
 */
class FShownSettingsPass
{
public:
	FShownSettingsPass();
	~FShownSettingsPass();
	FShownSettingsPass(const FShownSettingsPass&) = delete;
	FShownSettingsPass& operator=(const FShownSettingsPass&) = delete;
};
/** FNorvaSettingsPlayerView::IsSettingVisible, remembered while a pass lives. */
bool IsShownSetting(const FNorvaSettingsPlayerView& View, const UNorvaSetting* Setting);
void ForgetShownSettings();

class FSettingsScreenSections
{
public:
	/**
	 * Before a setting that is not a key list: true when a heading starts at
	 * it (its Section changed, or it is the first setting after a shown key
	 * list), with the heading's text. Hidden settings count too: their
	 * headings stay in the list, collapsed.
	 */
	bool StartsAt(const UNorvaSetting& Setting, FText& OutHeading)
	{
		if ((Setting.Section.IsEmpty() || Setting.Section.EqualTo(LastSection)) && !bAfterKeyList)
		{
			return false;
		}
		OutHeading = Setting.Section.IsEmpty() ? NSLOCTEXT("NorvaSettingsScreen", "AfterKeyList", "Options") : Setting.Section;
		Current = OutHeading;
		LastSection = Setting.Section;
		bAfterKeyList = false;
		return true;
	}
	/** After a key list; one that showed nothing (hidden) leaves the headings as they were. */
	void AfterKeyList(bool bShown)
	{
		bAfterKeyList = bShown;
		if (bShown)
		{
			// The key rows bring headings of their own.
			LastSection = FText::GetEmpty();
			Current = FText::GetEmpty();
		}
	}
	/** The heading the next setting without a heading of its own sits under. */
	const FText& GetCurrent() const { return Current; }

private:
	FText LastSection;
	FText Current;
	bool bAfterKeyList = false;
};
} // namespace NorvaSettingsUI
