#pragma once
// Short ways for Blueprints to reach a player's showcase menus from its
// player controller, and the loading screen from any world-context object.

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "NorvaLabLibrary.generated.h"

class APlayerController;
class UNorvaLabMainMenu;
class UNorvaLabMenuSubsystem;
class UNorvaLabPauseMenu;

UCLASS()
class UNorvaLabLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	/** The menu subsystem of the controller's local player; null without one. */
	UFUNCTION(BlueprintPure)
	static UNorvaLabMenuSubsystem* GetMenus(const APlayerController* PlayerController);

	/** The main menu for all products, not from the hub, Back not resuming play. */
	UFUNCTION(BlueprintCallable)
	static UNorvaLabMainMenu* OpenMainMenu(const APlayerController* PlayerController);

	UFUNCTION(BlueprintCallable)
	static UNorvaLabPauseMenu* OpenPauseMenu(const APlayerController* PlayerController);

	/** False without a menu subsystem. */
	UFUNCTION(BlueprintCallable)
	static bool TogglePauseMenu(const APlayerController* PlayerController);

	/** The loading-screen overlay of the object's game instance; nothing without one. */
	UFUNCTION(BlueprintCallable)
	static void ShowLoadingScreen(const UObject* WorldContextObject);

	UFUNCTION(BlueprintCallable)
	static void HideLoadingScreen(const UObject* WorldContextObject);
};
