/*
 * Keeps the chosen look for one game instance and carries it between the save and the interface
 * framework. EnsureLoaded reads and checks the save once, ApplyLook pushes layout, theme and
 * density to the theme subsystem, and SaveLook writes the fields back; code that changes a field
 * runs the last two itself. Load before reading, changing or saving, as the fields hold no saved
 * values until then. Shutdown clears what was applied.
 */
#include "Look/NorvaLabLookSubsystem.h"

#include "Engine/GameInstance.h"
#include "Game/NorvaLabSave.h"
#include "NorvaLabFunctions.h"
#include "NorvaLabProjectSettings.h"
#include "Screens/NorvaSettingsCoreUILayouts.h"
#include "Sound/SoundBase.h"
#include "Theme/NorvaSettingsCoreUITheme.h"
#include "Theme/NorvaSettingsCoreUIThemePresets.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"

namespace
{
/** The sound a soft reference names, loaded now; an empty slot for anything else. */
FSlateSound LoadInterfaceSound(const TSoftObjectPtr<USoundBase>& Reference)
{
	return FSlateSound(Reference.IsNull() ? nullptr : Reference.LoadSynchronous());
}
} // namespace

UNorvaLabLookSubsystem* UNorvaLabLookSubsystem::Get(const UObject* WorldContextObject)
{
	const UGameInstance* GameInstance = NorvaLab::FindGameInstance(WorldContextObject);
	return GameInstance ? GameInstance->GetSubsystem<UNorvaLabLookSubsystem>() : nullptr;
}

// Dedicated servers get no subsystem, so Get can return null and callers must check.
bool UNorvaLabLookSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	const UGameInstance* GameInstance = Cast<UGameInstance>(Outer);
	return GameInstance && !GameInstance->IsDedicatedServerInstance();
}

void UNorvaLabLookSubsystem::Deinitialize()
{
	// The overrides are the showcase's: without them the framework goes back to the project's theme.
	if (bLoaded)
	{
		// Reached after a load, so an instance that loaded no look leaves the framework's
		// overrides alone.
		if (UNorvaSettingsCoreUIThemeSubsystem* Themes = UNorvaSettingsCoreUIThemeSubsystem::Get())
		{
			Themes->SetLayout(NAME_None);
			Themes->SetTheme(nullptr);
			Themes->SetDensity(ENorvaSettingsCoreUIDensity::Auto);
		}
		bLoaded = false;
	}
	Super::Deinitialize();
}

// Paired with ParseDensity: Large is saved as "Large" and comes back as Large. A value added to
// the enum needs a case in both, or it turns into Auto.
FName UNorvaLabLookSubsystem::GetDensityName(ENorvaSettingsCoreUIDensity InDensity)
{
	switch (InDensity)
	{
	case ENorvaSettingsCoreUIDensity::Compact: return FName(TEXT("Compact"));
	case ENorvaSettingsCoreUIDensity::Standard: return FName(TEXT("Standard"));
	case ENorvaSettingsCoreUIDensity::Large: return FName(TEXT("Large"));
	default: return FName(TEXT("Auto"));
	}
}

ENorvaSettingsCoreUIDensity UNorvaLabLookSubsystem::ParseDensity(FName Name)
{
	// Names compare without case, so "large" from a hand-edited save still counts.
	if (Name == FName(TEXT("Compact")))
	{
		return ENorvaSettingsCoreUIDensity::Compact;
	}
	if (Name == FName(TEXT("Standard")))
	{
		return ENorvaSettingsCoreUIDensity::Standard;
	}
	if (Name == FName(TEXT("Large")))
	{
		return ENorvaSettingsCoreUIDensity::Large;
	}
	return ENorvaSettingsCoreUIDensity::Auto;
}

void UNorvaLabLookSubsystem::EnsureLoaded()
{
	if (bLoaded)
	{
		return;
	}
	const UNorvaLabSave* Save = UNorvaLabSave::Load();
	// A layout or theme the framework does not know falls back here, so the fields hold usable ids
	// from now on; the save itself is unchanged until SaveLook.
	Layout = NorvaSettingsCoreUI::IsKnownLayout(Save->Layout) ? Save->Layout : FName(TEXT("Drawer"));
	Theme = NorvaSettingsCoreUI::IsBuiltInPresetId(Save->Theme) ? Save->Theme : FName(TEXT("Ember"));
	Density = ParseDensity(Save->Density);
	bShowcaseView = Save->bShowcaseView;
	ApplyLook();
	bLoaded = true;
}

void UNorvaLabLookSubsystem::ApplyLook()
{
	UNorvaSettingsCoreUIThemeSubsystem* Themes = UNorvaSettingsCoreUIThemeSubsystem::Get();
	if (!Themes)
	{
		return;
	}
	// The theme gets its sounds before SetTheme, so the framework receives it complete. If none
	// can be made, the current theme stays while layout and density are still set.
	if (UNorvaSettingsCoreUITheme* Made = UNorvaSettingsCoreUIThemeSubsystem::MakePresetTheme(Theme))
	{
		const FNorvaLabInterfaceSounds& Sounds = UNorvaLabProjectSettings::Get()->InterfaceSounds;
		Made->Sounds.Navigate = LoadInterfaceSound(Sounds.Navigate);
		Made->Sounds.Change = LoadInterfaceSound(Sounds.Change);
		Made->Sounds.Accept = LoadInterfaceSound(Sounds.Accept);
		Made->Sounds.Back = LoadInterfaceSound(Sounds.Back);
		Made->Sounds.Error = LoadInterfaceSound(Sounds.Error);
		Made->Sounds.Open = LoadInterfaceSound(Sounds.Open);
		Made->Sounds.Close = LoadInterfaceSound(Sounds.Close);
		Made->Sounds.Notify = LoadInterfaceSound(Sounds.Notify);
		Themes->SetTheme(Made);
	}
	Themes->SetLayout(Layout);
	Themes->SetDensity(Density);
}

// Needs EnsureLoaded first, or unloaded fields would overwrite the saved look.
void UNorvaLabLookSubsystem::SaveLook()
{
	// The save also holds fields the look does not own: load it, change the look, write it back.
	UNorvaLabSave* Save = UNorvaLabSave::Load();
	Save->Layout = Layout;
	Save->Theme = Theme;
	Save->Density = GetDensityName(Density);
	Save->bShowcaseView = bShowcaseView;
	UNorvaLabSave::Save(Save);
}
