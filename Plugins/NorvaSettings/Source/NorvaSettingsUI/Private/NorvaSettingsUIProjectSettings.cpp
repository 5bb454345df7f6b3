#include "NorvaSettingsUIProjectSettings.h"

#include "Misc/PackageName.h"
#include "NorvaSettingsCoreUISettings.h"
#include "UObject/Package.h"

UNorvaSettingsUIProjectSettings::UNorvaSettingsUIProjectSettings() { CategoryName = FName(TEXT("Plugins")); }

const UNorvaSettingsUIProjectSettings* UNorvaSettingsUIProjectSettings::Get() { return GetDefault<UNorvaSettingsUIProjectSettings>(); }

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
	if (!Loaded && !Package.IsEmpty() && (FindPackage(nullptr, Package) || FPackageName::DoesPackageExist(Package)))
	{
		Loaded = Setting.LoadSynchronous();
	}
	if (Loaded && BuiltIn && Loaded->IsChildOf(BuiltIn))
	{
		return Loaded;
	}
	NorvaSettingsCoreUI::ReportMissingClass(UNorvaSettingsUIProjectSettings::Get(), Setting.ToString(), FieldLabel);
	return BuiltIn;
}
} // namespace NorvaSettingsUI
