/*
 * Gives access to the project-wide options of the settings UI and turns a configured widget class
 * into one that can be used. An unset option quietly yields the built-in class, while a broken one
 * is reported first.
 */
#include "NorvaSettingsUIProjectSettings.h"

#include "Misc/PackageName.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "NorvaSettingsCoreUISettings.h"
#include "UObject/Package.h"

UNorvaSettingsUIProjectSettings::UNorvaSettingsUIProjectSettings() { CategoryName = FName(TEXT("Plugins")); }

const UNorvaSettingsUIProjectSettings* UNorvaSettingsUIProjectSettings::Get() { return GetDefault<UNorvaSettingsUIProjectSettings>(); }

float UNorvaSettingsUIProjectSettings::GetKeyCaptureTimeoutSeconds() const
{
	return NorvaSettingsCore::ClampProjectSetting(this, TEXT("KeyCaptureTimeoutSeconds"), KeyCaptureTimeoutSeconds, 0.0f, 3600.0f, 10.0f);
}

namespace NorvaSettingsUI
{
UClass* ResolveWidgetClass(const TSoftClassPtr<UUserWidget>& Setting, UClass* BuiltIn, const FText& FieldLabel)
{
	if (Setting.IsNull())
	{
		return BuiltIn;
	}
	// Loaded only when it can be: a path whose package is gone is reported without a failed load.
	UClass* Loaded = Setting.Get();
	const FString Package = Setting.ToSoftObjectPath().GetLongPackageName();
	// FindPackage also accepts a package that is already in memory, which a check of the files on
	// disk alone could miss.
	if (!Loaded && !Package.IsEmpty() && (FindPackage(nullptr, Package) || FPackageName::DoesPackageExist(Package)))
	{
		Loaded = Setting.LoadSynchronous();
	}
	// A class that loads but does not derive from the built-in one is handled like a missing one.
	if (Loaded && BuiltIn && Loaded->IsChildOf(BuiltIn))
	{
		return Loaded;
	}
	NorvaSettingsCoreUI::ReportMissingClass(UNorvaSettingsUIProjectSettings::Get(), Setting.ToString(), FieldLabel);
	return BuiltIn;
}
} // namespace NorvaSettingsUI
