#pragma once
// The showcase's own look of its menus: layout, theme preset, density and
// whether the setting showcase may move the view. Read once from the
// showcase save, pushed into the framework's theme as session overrides and
// written back at every change.

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Theme/NorvaSettingsCoreUIThemeTypes.h"
#include "NorvaLabLookSubsystem.generated.h"

DECLARE_MULTICAST_DELEGATE(FNorvaLabOnLookChanged);

UCLASS()
class UNorvaLabLookSubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	/** The subsystem of the game instance reached from the object; null when there is none. */
	static UNorvaLabLookSubsystem* Get(const UObject* WorldContextObject);

	bool ShouldCreateSubsystem(UObject* Outer) const override;
	void Deinitialize() override;

	/** Reads the save and applies it, once per game instance. */
	void EnsureLoaded();
	/** Pushes the theme, layout and density into the theme subsystem. */
	void ApplyLook();
	/** Writes the four choices into the showcase save, keeping its other fields. */
	void SaveLook();

	/** Auto, Compact, Standard or Large. */
	static FName GetDensityName(ENorvaSettingsCoreUIDensity InDensity);
	/** Compact, Standard or Large in any case; anything else is Auto. */
	static ENorvaSettingsCoreUIDensity ParseDensity(FName Name);

	FName Layout;
	FName Theme;
	ENorvaSettingsCoreUIDensity Density = ENorvaSettingsCoreUIDensity::Auto;
	bool bShowcaseView = true;
	bool bLoaded = false;

	/** After a layout, theme or density change. */
	FNorvaLabOnLookChanged OnLookChanged;
};
