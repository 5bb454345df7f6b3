#pragma once
// Decides when a player's start note shows: on a showcase start in play while
// the player has never opened the menu, once the dock is in its plain play
// layout. Opening the pause menu puts it away for good; 20 seconds of moving
// or looking around while it shows put it away for this run. Game thread.

#include "CoreMinimal.h"
#include "Containers/Ticker.h"
#include "Subsystems/LocalPlayerSubsystem.h"
#include "NorvaLabStartNoteSubsystem.generated.h"

class APlayerController;
class UNorvaLabDock;
class UNorvaLabDockSubsystem;
class UNorvaSettingsCoreUIScreen;
class UNorvaSettingsCoreUIStackSubsystem;

UCLASS()
class UNorvaLabStartNoteSubsystem : public ULocalPlayerSubsystem
{
	GENERATED_BODY()

public:
	bool ShouldCreateSubsystem(UObject* Outer) const override;
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;
	void PlayerControllerChanged(APlayerController* NewPlayerController) override;

	/** Dismisses the note for good when the pause menu opens in a showcase start. */
	UFUNCTION()
	void HandleScreenOpened(UNorvaSettingsCoreUIScreen* Screen);

	/** Seconds of moving or looking counted while the note showed. */
	float MovingSeconds = 0.f;
	bool bEvaluated = false;
	bool bWanted = false;
	bool bDismissed = false;
	bool bShown = false;
	bool bSpoken = false;

	/** How long the player moves with the note on screen before it goes for this run. */
	static constexpr float DismissAfterMovingSeconds = 20.f;

private:
	void HandleDockChanged();
	void Evaluate();
	void TryShow();
	bool CanShowNow() const;
	void ShowNote();
	bool TickNote(float DeltaSeconds);
	bool IsPlayerMoving() const;
	void Dismiss();
	void RemoveTicker();
	UNorvaLabDock* GetDockWidget() const;

	FTSTicker::FDelegateHandle NoteTicker;
	FDelegateHandle DockHandle;
	TWeakObjectPtr<UNorvaLabDockSubsystem> BoundDock;
	TWeakObjectPtr<UNorvaSettingsCoreUIStackSubsystem> BoundStack;
};
