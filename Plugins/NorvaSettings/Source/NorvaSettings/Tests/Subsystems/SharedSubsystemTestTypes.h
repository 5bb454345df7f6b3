#pragma once
// A game's own shared settings subsystem: being concrete, it takes the
// framework class's place in every game instance of the test program.

#include "Subsystems/NorvaSettingsSharedSubsystem.h"
#include "UObject/Object.h"
#include "SharedSubsystemTestTypes.generated.h"

UCLASS()
class UTestGameSharedSubsystem : public UNorvaSettingsSharedSubsystem
{
	GENERATED_BODY()

public:
	/** A project that suppressed the shared subsystem. */
	static inline bool bSuppressed = false;

	bool ShouldCreateSubsystem(UObject* Outer) const override { return !bSuppressed && Super::ShouldCreateSubsystem(Outer); }
};

/**
 * While it lives, game instances start without the shared settings
 * subsystem, so no player's settings start: for tests of the pieces the
 * subsystems own, driven by hand.
 */
struct FScopedNoSettingsSubsystems
{
	FScopedNoSettingsSubsystems() { UTestGameSharedSubsystem::bSuppressed = true; }
	~FScopedNoSettingsSubsystems() { UTestGameSharedSubsystem::bSuppressed = false; }
	FScopedNoSettingsSubsystems(const FScopedNoSettingsSubsystems&) = delete;
	FScopedNoSettingsSubsystems& operator=(const FScopedNoSettingsSubsystems&) = delete;
};

/** An object that uses settings. */
UCLASS()
class USettingUserTestObject : public UObject
{
	GENERATED_BODY()
};
