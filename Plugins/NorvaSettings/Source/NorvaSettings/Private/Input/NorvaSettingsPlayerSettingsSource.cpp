/*
 * Leads from a player input through its owning controller to the local player, and from there to
 * that player's settings, giving null as soon as a link is missing, so callers check just the
 * final result.
 */
#include "Input/NorvaSettingsPlayerSettingsSource.h"

#include "Engine/LocalPlayer.h"
#include "GameFramework/PlayerController.h"
#include "Subsystems/NorvaSettingsSubsystem.h"

namespace NorvaSettingsInput
{
TSharedPtr<INorvaSettingsPlayerSettingsSource> FindPlayerSettings(const ULocalPlayer* LocalPlayer)
{
	const UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(LocalPlayer);
	return Settings ? Settings->GetPlayerSettings() : nullptr;
}

ULocalPlayer* GetLocalPlayerOf(const UPlayerInput* PlayerInput)
{
	const APlayerController* Controller = PlayerInput ? PlayerInput->GetOuterAPlayerController() : nullptr;
	return Controller ? Controller->GetLocalPlayer() : nullptr;
}
} // namespace NorvaSettingsInput
