/*
 * Gives the UI code its project settings and the choices offered for them. Z orders pass through a
 * clamp on each read, so an out-of-range stored value does not reach the callers of the getters,
 * and the option lists come from the built-in presets and layouts. ReportMissingClass words the
 * message for a class setting that fails to load.
 */
#include "NorvaSettingsCoreUISettings.h"

#include "NorvaSettingsCoreSetupProblem.h"
#include "Screens/NorvaSettingsCoreUILayouts.h"
#include "Theme/NorvaSettingsCoreUIThemePresets.h"

UNorvaSettingsCoreUISettings::UNorvaSettingsCoreUISettings() { CategoryName = FName("Plugins"); }

// The class default object holds the configured values; no instance is created.
const UNorvaSettingsCoreUISettings* UNorvaSettingsCoreUISettings::Get() { return GetDefault<UNorvaSettingsCoreUISettings>(); }

int32 UNorvaSettingsCoreUISettings::GetViewportZOrder() const
{
	using namespace NorvaSettingsCore;
	return ClampProjectSetting(this, TEXT("ViewportZOrder"), ViewportZOrder, -MaxProjectZOrder, MaxProjectZOrder);
}

int32 UNorvaSettingsCoreUISettings::GetAboveGameZOrder() const
{
	using namespace NorvaSettingsCore;
	return ClampProjectSetting(this, TEXT("AboveGameZOrder"), AboveGameZOrder, -MaxProjectZOrder, MaxProjectZOrder);
}

TArray<FName> UNorvaSettingsCoreUISettings::GetPresetOptions() { return NorvaSettingsCoreUI::GetBuiltInPresetIds(); }

TArray<FName> UNorvaSettingsCoreUISettings::GetLayoutOptions() { return NorvaSettingsCoreUI::GetLayoutOptions(); }

namespace NorvaSettingsCoreUI
{
// Only reports. Falling back to the built-in class, as the message promises, is up to the caller.
void ReportMissingClass(const UObject* Context, const FString& ClassPath, const FText& FieldLabel)
{
	NorvaSettingsCore::ReportSetupProblem(Context, EMessageSeverity::Error,
		FText::Format(NSLOCTEXT("NorvaSettingsCoreUIAssets", "MissingClass",
						  "The class {0} in Project Settings > {1} cannot be loaded, so the built-in one is used."),
			FText::FromString(ClassPath), FieldLabel),
		NSLOCTEXT("NorvaSettingsCoreUIAssets", "MissingClassFix",
			"Pick the class again (the Blueprint may have been renamed or deleted), or clear the field."));
}
} // namespace NorvaSettingsCoreUI
