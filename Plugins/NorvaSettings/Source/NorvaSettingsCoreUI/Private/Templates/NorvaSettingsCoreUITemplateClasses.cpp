/*
 * Picks the widget class that draws a layout. A class configured for the layout id wins if it
 * loads and derives from the template base; otherwise the id is matched against the built-in
 * layouts.
 */
#include "Templates/NorvaSettingsCoreUITemplate.h"

#include "NorvaSettingsCoreUISettings.h"
#include "Screens/NorvaSettingsCoreUILayouts.h"
#include "Templates/NorvaSettingsCoreUICardTemplates.h"
#include "Templates/NorvaSettingsCoreUIHubTemplate.h"
#include "Templates/NorvaSettingsCoreUIRailTemplate.h"
#include "Templates/NorvaSettingsCoreUITabsTemplate.h"

namespace NorvaSettingsCoreUI
{
TSubclassOf<UNorvaSettingsCoreUITemplate> ResolveTemplateClass(FName LayoutId)
{
	if (const TSoftClassPtr<UUserWidget>* Entry = UNorvaSettingsCoreUISettings::Get()->TemplateClasses.Find(LayoutId); Entry && !Entry->IsNull())
	{
		UClass* Loaded = Entry->LoadSynchronous();
		// The setting can name any UUserWidget class, so the base is checked before the class is
		// returned as a template.
		if (Loaded && Loaded->IsChildOf(UNorvaSettingsCoreUITemplate::StaticClass()))
		{
			return Loaded;
		}
		ReportMissingTemplateClass(LayoutId, Entry->ToString());
	}
	if (LayoutId == FName("Rail"))
	{
		return UNorvaSettingsCoreUIRailTemplate::StaticClass();
	}
	if (LayoutId == FName("Panel"))
	{
		return UNorvaSettingsCoreUIPanelTemplate::StaticClass();
	}
	if (LayoutId == FName("Hub"))
	{
		return UNorvaSettingsCoreUIHubTemplate::StaticClass();
	}
	if (LayoutId == FName("Drawer"))
	{
		return UNorvaSettingsCoreUIDrawerTemplate::StaticClass();
	}
	// "Tabs" and every unrecognised id end here, so callers always get a class.
	return UNorvaSettingsCoreUITabsTemplate::StaticClass();
}
} // namespace NorvaSettingsCoreUI
