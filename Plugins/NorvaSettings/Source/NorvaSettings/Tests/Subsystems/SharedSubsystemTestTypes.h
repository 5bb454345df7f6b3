#pragma once
// A game's own shared settings subsystem: being concrete, it takes the
// framework class's place in every game instance of the test program.

#include "Subsystems/NorvaSettingsSharedSubsystem.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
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

/** A game's own per-player settings subsystem, taking the framework class's place likewise. */
UCLASS()
class UTestGamePlayerSettingsSubsystem : public UNorvaSettingsSubsystem
{
	GENERATED_BODY()

public:
	/** Players start without it (and so report nothing about a missing shared subsystem). */
	static inline bool bSuppressed = false;

	bool ShouldCreateSubsystem(UObject* Outer) const override { return !bSuppressed && Super::ShouldCreateSubsystem(Outer); }
};

/**
 * While it lives, game instances start without the shared settings
 * subsystem and players without theirs: for tests of the pieces the
 * subsystems own, driven by hand.
 */
struct FScopedNoSettingsSubsystems
{
	FScopedNoSettingsSubsystems() { UTestGameSharedSubsystem::bSuppressed = UTestGamePlayerSettingsSubsystem::bSuppressed = true; }
	~FScopedNoSettingsSubsystems() { UTestGameSharedSubsystem::bSuppressed = UTestGamePlayerSettingsSubsystem::bSuppressed = false; }
	FScopedNoSettingsSubsystems(const FScopedNoSettingsSubsystems&) = delete;
	FScopedNoSettingsSubsystems& operator=(const FScopedNoSettingsSubsystems&) = delete;
};

/** An object that uses settings. */
UCLASS()
class USettingUserTestObject : public UObject
{
	GENERATED_BODY()
};
