/*
 * Opens, queries and closes the settings screen for a player controller. Each function goes
 * through GetSettingsUI to the UI subsystem of the controller's local player, so a null controller
 * gives null or false.
 */
#include "Screen/NorvaSettingsUILibrary.h"

#include "GameFramework/PlayerController.h"
#include "NorvaSettingsUISubsystem.h"
#include "Screen/NorvaSettingsScreen.h"

UNorvaSettingsUISubsystem* UNorvaSettingsUILibrary::GetSettingsUI(const APlayerController* PlayerController)
{
	return PlayerController ? UNorvaSettingsUISubsystem::Get(PlayerController->GetLocalPlayer()) : nullptr;
}

bool UNorvaSettingsUILibrary::IsSettingsOpen(const APlayerController* PlayerController)
{
	const UNorvaSettingsUISubsystem* UI = GetSettingsUI(PlayerController);
	return UI && UI->IsSettingsOpen();
}

UNorvaSettingsScreen* UNorvaSettingsUILibrary::OpenSettings(APlayerController* PlayerController)
{
	UNorvaSettingsUISubsystem* UI = GetSettingsUI(PlayerController);
	return UI ? UI->OpenSettings() : nullptr;
}

UNorvaSettingsScreen* UNorvaSettingsUILibrary::OpenSettingsAt(APlayerController* PlayerController, FGameplayTag CategoryTag)
{
	UNorvaSettingsScreen* Screen = OpenSettings(PlayerController);
	if (Screen)
	{
		// The screen is returned whatever comes of the tag, so a non-null result says only that
		// the settings are open.
		Screen->OpenCategoryWithTag(CategoryTag);
	}
	return Screen;
}

bool UNorvaSettingsUILibrary::CloseSettings(APlayerController* PlayerController)
{
	UNorvaSettingsUISubsystem* UI = GetSettingsUI(PlayerController);
	return UI && UI->CloseSettings();
}
