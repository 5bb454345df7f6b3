/*
 * Lets a game instance create the subtitle subsystem unless it runs as a dedicated server or a
 * concrete subclass exists, in which case this class yields to it. UsesNorvaDisplay is false when
 * the project settings cannot be fetched.
 */
#include "NorvaSettingsSubtitleSubsystem.h"

#include "Engine/GameInstance.h"
#include "NorvaSettingsCorePlatform.h"
#include "NorvaSettingsProjectSettings.h"

IMPLEMENT_CLASS(UNorvaSettingsSubtitleSubsystem)
{
}

bool UNorvaSettingsSubtitleSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	const UGameInstance* GameInstance = Cast<UGameInstance>(Outer);
	if (GameInstance && GameInstance->IsDedicatedServerInstance())
	{
		return false;
	}
	return !NorvaSettingsCore::HasConcreteSubclass(GetClass());
}

bool UNorvaSettingsSubtitleSubsystem::UsesNorvaDisplay()
{
	const UNorvaSettingsProjectSettings* Settings = UNorvaSettingsProjectSettings::Get();
	return Settings && Settings->SubtitleDisplay == ENorvaSettingsSubtitleDisplayMode::Norva;
}
