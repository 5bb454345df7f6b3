/*
 * Places a settings class on its page, with fallbacks for unset names: UTestPluginSettings gets
 * Project, Plugins, TestPluginSettings.
 */
#include "Engine/DeveloperSettings.h"

FName UDeveloperSettings::GetContainerName() const
{
	static const FName ProjectName("Project");
	return ProjectName;
}

FName UDeveloperSettings::GetCategoryName() const
{
	static const FName PluginsName("Plugins");
	return CategoryName.IsNone() ? PluginsName : CategoryName;
}

FName UDeveloperSettings::GetSectionName() const
{
	return SectionName.IsNone() ? GetClass()->GetFName() : SectionName;
}
