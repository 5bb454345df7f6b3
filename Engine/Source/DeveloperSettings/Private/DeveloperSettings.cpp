#include "Engine/DeveloperSettings.h"

IMPLEMENT_CLASS(UDeveloperSettings, CLASS_Abstract | CLASS_Config, "Game")
{
}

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
