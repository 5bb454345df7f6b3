#pragma once
// Frame-rate caps for situations where full speed is wasted: while a menu is
// open and while the game window is in the background. Each game instance's
// subsystem decides which cap applies now; the module-wide part writes the
// result, combined with the game's own frame-rate limit, into t.MaxFPS at
// the framework's console-variable layer. It takes t.MaxFPS over only while
// a cap is active, hands it back when none is, and re-asserts its value when
// something else changes the variable at the framework's own layer (a change
// at a higher layer, such as the console, is respected). Game thread only.

#include "Containers/Ticker.h"
#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "UObject/WeakObjectPtr.h"
#include "NorvaSettingsFrameRateSubsystem.generated.h"

class UGameInstance;
class ULocalPlayer;

/** Which frame-rate cap a frame-rate-cap binding sets. */
UENUM(BlueprintType)
enum class ENorvaSettingsFrameRateCap : uint8
{
	Menu = 0,
	Background = 1,
};

UCLASS()
class UNorvaSettingsFrameRateSubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	/** The game instance's frame-rate subsystem; null for no game instance. */
	static UNorvaSettingsFrameRateSubsystem* Get(const UGameInstance* GameInstance);

	/** The cap for the present situation, computed afresh (0 = none). */
	UFUNCTION(BlueprintPure)
	float GetContextCap() const;
	/** The application exists and does not have the focus. */
	UFUNCTION(BlueprintPure)
	bool IsInBackground() const;
	/** The world is paused, the framework's screens are open for the only player, or every player has a menu open. */
	UFUNCTION(BlueprintPure)
	bool IsInMenu() const;

	/** Frames per second while a menu is open; 0 or less for none. */
	void SetMenuCap(float FramesPerSecond);
	/** Frames per second while the window is in the background; 0 or less for none. */
	void SetBackgroundCap(float FramesPerSecond);
	/** A menu opened or closed for the player, for a reason ("Game", "NorvaScreens"); reasons are independent. */
	void SetMenuOpen(ULocalPlayer* LocalPlayer, FName Reason, bool bOpen);

	float GetMenuCap() const { return MenuCap; }
	float GetBackgroundCap() const { return BackgroundCap; }
	/** The cap this subsystem last published. */
	float GetActiveCap() const { return ActiveCap; }
	/** The menu poll runs (only while a menu cap is set). */
	bool IsMenuPollRunning() const { return MenuPollHandle.IsValid(); }

	// Module-wide -------------------------------------------------------------------

	/** Records the game's own frame-rate limit (0 = none) and applies it, combined with a held cap. */
	static void SetFrameRateLimit(float FramesPerSecond);
	/** Module stop: gives t.MaxFPS back and removes the module's callbacks. */
	static void ShutdownModule();
	/** The framework owns t.MaxFPS now. */
	static bool IsHoldingMaxFPS();

	// USubsystem ------------------------------------------------------------------

	bool ShouldCreateSubsystem(UObject* Outer) const override;
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;

private:
	struct FMenuHolder
	{
		TWeakObjectPtr<ULocalPlayer> Player;
		TSet<FName> Reasons;
	};

	float ComputeActiveCap() const;
	void Recompute();
	void UpdateMenuPoll();
	void OnApplicationActivationChanged(bool bIsActive);
	FMenuHolder* FindHolder(const ULocalPlayer* LocalPlayer);
	const FMenuHolder* FindHolder(const ULocalPlayer* LocalPlayer) const;

	/** Per local player, the reasons a menu is open for it. */
	TArray<FMenuHolder> MenuHolders;
	float BackgroundCap = 0.0f;
	float MenuCap = 0.0f;
	float ActiveCap = 0.0f;
	FDelegateHandle ActivationChangedHandle;
	FTSTicker::FDelegateHandle MenuPollHandle;
};
