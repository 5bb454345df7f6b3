#pragma once
// The framework's subtitle subsystem: one per game instance. So far it
// answers only who draws subtitles; its queue of lines comes with the
// subtitle feature.

#include "CoreMinimal.h"
#include "Subsystems/GameInstanceSubsystem.h"

UCLASS()
class UNorvaSettingsSubtitleSubsystem : public UGameInstanceSubsystem
{
	UCLASS_BODY(UNorvaSettingsSubtitleSubsystem, UGameInstanceSubsystem, "NorvaSettings")

public:
	/** Not on a dedicated server, and not when the game has a concrete subclass of its own. */
	bool ShouldCreateSubsystem(UObject* Outer) const override;

	/** The project settings choose the framework's own subtitle display rather than the engine's. */
	static bool UsesNorvaDisplay();
};
