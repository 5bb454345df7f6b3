#pragma once
// The project's configuration of the showcase's menus (Project Settings >
// Plugins > Norva Showcase): the menu definition, the levels, the menu
// classes, the loading screen and the interface sounds. Read from the class
// default object; nothing writes it at run time.

#include "CoreMinimal.h"
#include "Engine/DeveloperSettings.h"
#include "Menus/NorvaLabMenuTypes.h"
#include "UObject/SoftObjectPtr.h"
#include "NorvaLabProjectSettings.generated.h"

class UNorvaLabMainMenu;
class UNorvaLabMenuDefinition;
class UNorvaLabPauseMenu;
class UWorld;

UCLASS(Config = Game, DefaultConfig)
class UNorvaLabProjectSettings : public UDeveloperSettings
{
	GENERATED_BODY()

public:
	UNorvaLabProjectSettings();

	static const UNorvaLabProjectSettings* Get();

	/** Empty: the built-in entries. */
	UPROPERTY(Config, EditAnywhere)
	TSoftObjectPtr<UNorvaLabMenuDefinition> MenuDefinition;

	/** Opened by an OpenLevel entry without a level of its own. */
	UPROPERTY(Config, EditAnywhere)
	TSoftObjectPtr<UWorld> PlayLevel;

	/** Opened by the MainMenu entry; empty returns to the menu in place. */
	UPROPERTY(Config, EditAnywhere)
	TSoftObjectPtr<UWorld> MainMenuLevel;

	/** Player 1 gets the start menu when the main-menu level is loaded. */
	UPROPERTY(Config, EditAnywhere)
	bool bOpenMainMenuInMainMenuLevel = true;

	UPROPERTY(Config, EditAnywhere)
	TSoftClassPtr<UNorvaLabMainMenu> MainMenuClass;

	UPROPERTY(Config, EditAnywhere)
	TSoftClassPtr<UNorvaLabPauseMenu> PauseMenuClass;

	UPROPERTY(Config, EditAnywhere)
	bool bShowLoadingScreen = true;

	/** Draw the loading screen on the movie player's loading thread when it is available. */
	UPROPERTY(Config, EditAnywhere)
	bool bUseMoviePlayer = true;

	UPROPERTY(Config, EditAnywhere)
	float MinimumLoadingScreenSeconds = 0.f;

	/** The viewport layer of the loading overlay. */
	UPROPERTY(Config, EditAnywhere)
	int32 LoadingOverlayZOrder = 1000;

	UPROPERTY(Config, EditAnywhere)
	FNorvaLabInterfaceSounds InterfaceSounds;
};

namespace NorvaLabUI
{
/**
 * The class a soft class setting names: the one in memory, else loaded when
 * its package exists; null when unset, not loadable or not derived from Base.
 */
UClass* LoadSettingClass(const FSoftObjectPath& Path, UClass* Base);
} // namespace NorvaLabUI
