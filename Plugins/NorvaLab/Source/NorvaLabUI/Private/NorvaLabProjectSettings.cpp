/*
 * Fills in the default interface sounds and turns a configured class path into a checked, loaded
 * class. Sounds are kept as soft references, so building the settings loads no audio.
 */
#include "NorvaLabProjectSettings.h"

#include "Misc/PackageName.h"
#include "UObject/Package.h"

UNorvaLabProjectSettings::UNorvaLabProjectSettings()
{
	CategoryName = FName(TEXT("Plugins"));
	// The name goes in twice, as package and as object: "Back" gives
	// /NorvaLab/Audio/Interface/SW_NorvaLab_Back.SW_NorvaLab_Back.
	const auto SoundPath = [](const TCHAR* Name) {
		return TSoftObjectPtr<USoundBase>(FSoftObjectPath(FString::Printf(TEXT("/NorvaLab/Audio/Interface/SW_NorvaLab_%s.SW_NorvaLab_%s"), Name, Name)));
	};
	InterfaceSounds.Navigate = SoundPath(TEXT("Navigate"));
	InterfaceSounds.Change = SoundPath(TEXT("Change"));
	InterfaceSounds.Accept = SoundPath(TEXT("Accept"));
	InterfaceSounds.Back = SoundPath(TEXT("Back"));
	InterfaceSounds.Error = SoundPath(TEXT("Error"));
	InterfaceSounds.Open = SoundPath(TEXT("Open"));
	InterfaceSounds.Close = SoundPath(TEXT("Close"));
	InterfaceSounds.Notify = SoundPath(TEXT("Notify"));
}

// This is the class default object, shared by all callers.
const UNorvaLabProjectSettings* UNorvaLabProjectSettings::Get() { return GetDefault<UNorvaLabProjectSettings>(); }

namespace NorvaLabUI
{
UClass* LoadSettingClass(const FSoftObjectPath& Path, UClass* Base)
{
	if (Path.IsNull())
	{
		return nullptr;
	}
	// Loaded only when it can be, so a deleted asset costs no failed load.
	UClass* Loaded = Cast<UClass>(Path.ResolveObject());
	const FString Package = Path.GetLongPackageName();
	// FindPackage accepts a package that exists only in memory, for which there is no file to
	// find.
	if (!Loaded && !Package.IsEmpty() && (FindPackage(nullptr, Package) || FPackageName::DoesPackageExist(Package)))
	{
		Loaded = Cast<UClass>(Path.TryLoad());
	}
	// A class of the wrong kind counts as not set, and so does a null Base.
	return Loaded && Base && Loaded->IsChildOf(Base) ? Loaded : nullptr;
}
} // namespace NorvaLabUI
