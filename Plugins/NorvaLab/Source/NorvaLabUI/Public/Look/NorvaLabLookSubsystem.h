#pragma once
// The look the showcase's menus wear (layout, theme preset, density), kept
// for the game instance and pushed into the theme subsystem.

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
	/** The look subsystem of the game instance reached from the object; null when none. */
	static UNorvaLabLookSubsystem* Get(const UObject* WorldContextObject);

	/** Pushes the theme, layout and density into the theme subsystem. */
	void ApplyLook();
	/** Writes the choices into the showcase save. */
	void SaveLook();

	FName Layout;
	FName Theme;
	ENorvaSettingsCoreUIDensity Density = ENorvaSettingsCoreUIDensity::Auto;

	/** Fires after a layout, theme or density change. */
	FNorvaLabOnLookChanged OnLookChanged;
};
