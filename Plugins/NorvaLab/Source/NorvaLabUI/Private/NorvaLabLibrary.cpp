/*
 * Gives callers one-step access to the menus and the loading screen by finding the right subsystem
 * and forwarding the call. Menus are looked up through the player controller's local player, the
 * loading screen through a world context object. When the subsystem is not found, nothing happens
 * and the caller gets null or false.
 */
#include "NorvaLabLibrary.h"

#include "GameFramework/PlayerController.h"
#include "Loading/NorvaLabLoadingScreenSubsystem.h"
#include "Menus/NorvaLabMenuScreens.h"
#include "Menus/NorvaLabMenuSubsystem.h"

UNorvaLabMenuSubsystem* UNorvaLabLibrary::GetMenus(const APlayerController* PlayerController)
{
	return PlayerController ? UNorvaLabMenuSubsystem::Get(PlayerController->GetLocalPlayer()) : nullptr;
}

UNorvaLabMainMenu* UNorvaLabLibrary::OpenMainMenu(const APlayerController* PlayerController)
{
	UNorvaLabMenuSubsystem* Menus = GetMenus(PlayerController);
	return Menus ? Menus->K2_OpenMainMenu() : nullptr;
}

UNorvaLabPauseMenu* UNorvaLabLibrary::OpenPauseMenu(const APlayerController* PlayerController)
{
	UNorvaLabMenuSubsystem* Menus = GetMenus(PlayerController);
	return Menus ? Menus->OpenPauseMenu() : nullptr;
}

// False also covers the case where there is no menu subsystem, so it does not prove that a menu
// was closed.
bool UNorvaLabLibrary::TogglePauseMenu(const APlayerController* PlayerController)
{
	UNorvaLabMenuSubsystem* Menus = GetMenus(PlayerController);
	return Menus && Menus->TogglePauseMenu();
}

void UNorvaLabLibrary::ShowLoadingScreen(const UObject* WorldContextObject)
{
	if (UNorvaLabLoadingScreenSubsystem* Screen = UNorvaLabLoadingScreenSubsystem::Get(WorldContextObject))
	{
		Screen->ShowLoadingScreen();
	}
}

void UNorvaLabLibrary::HideLoadingScreen(const UObject* WorldContextObject)
{
	if (UNorvaLabLoadingScreenSubsystem* Screen = UNorvaLabLoadingScreenSubsystem::Get(WorldContextObject))
	{
		Screen->HideLoadingScreen();
	}
}
