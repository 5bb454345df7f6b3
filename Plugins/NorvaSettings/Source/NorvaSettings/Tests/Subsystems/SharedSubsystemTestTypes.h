#pragma once
// A game's own shared settings subsystem: being concrete, it takes the
// framework class's place in every game instance of the test program.

#include "Controls/NorvaSettingsPlayerInput.h"
#include "Engine/LocalPlayer.h"
#include "Input/NorvaSettingsPlayerSettingsSource.h"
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

/**
 * A game's own per-player settings subsystem, taking the framework class's
 * place likewise. A test may give it stand-ins for the player's objects,
 * which bindings and input objects then find in place of its own.
 */
UCLASS()
class UTestGamePlayerSettingsSubsystem : public UNorvaSettingsSubsystem
{
	GENERATED_BODY()

public:
	/** Players start with it idle: it holds no settings (and so reports nothing about a missing shared subsystem). */
	static inline bool bSuppressed = false;

	static UTestGamePlayerSettingsSubsystem* Get(const ULocalPlayer* Player)
	{
		return Player ? Player->GetSubsystem<UTestGamePlayerSettingsSubsystem>() : nullptr;
	}
	/** The player's objects a test stands in (null: the subsystem's own again); nothing without the player's subsystem. */
	static void SetTestPlayerInput(const ULocalPlayer* Player, INorvaSettingsPlayerInput* Input)
	{
		if (UTestGamePlayerSettingsSubsystem* Subsystem = Get(Player))
		{
			Subsystem->TestPlayerInput = Input;
		}
	}
	static void SetTestPlayerSettings(const ULocalPlayer* Player, const TSharedPtr<INorvaSettingsPlayerSettingsSource>& Settings)
	{
		if (UTestGamePlayerSettingsSubsystem* Subsystem = Get(Player))
		{
			Subsystem->TestPlayerSettings = Settings;
		}
	}

	INorvaSettingsPlayerInput* GetPlayerInput() const override { return TestPlayerInput ? TestPlayerInput : Super::GetPlayerInput(); }
	TSharedPtr<INorvaSettingsPlayerSettingsSource> GetPlayerSettings() const override
	{
		return TestPlayerSettings ? TestPlayerSettings : Super::GetPlayerSettings();
	}

	void Initialize(FSubsystemCollectionBase& Collection) override
	{
		bIdle = bSuppressed;
		if (bIdle)
		{
			ULocalPlayerSubsystem::Initialize(Collection);
			return;
		}
		Super::Initialize(Collection);
	}
	void Deinitialize() override
	{
		TestPlayerInput = nullptr;
		TestPlayerSettings.Reset();
		if (bIdle)
		{
			ULocalPlayerSubsystem::Deinitialize();
			return;
		}
		Super::Deinitialize();
	}
	void PlayerControllerChanged(APlayerController* NewPlayerController) override
	{
		if (bIdle)
		{
			ULocalPlayerSubsystem::PlayerControllerChanged(NewPlayerController);
			return;
		}
		Super::PlayerControllerChanged(NewPlayerController);
	}

private:
	bool bIdle = false;
	INorvaSettingsPlayerInput* TestPlayerInput = nullptr;
	TSharedPtr<INorvaSettingsPlayerSettingsSource> TestPlayerSettings;
};

/**
 * While it lives, game instances start without the shared settings
 * subsystem and players with theirs idle: for tests of the pieces the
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
