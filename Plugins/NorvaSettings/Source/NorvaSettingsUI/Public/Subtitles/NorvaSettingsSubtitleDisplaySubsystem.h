#pragma once
// Shows the lines of the framework's subtitle queue on the game viewport
// (when the project uses the framework's display): makes the display on
// first need, refreshes it every frame while lines are queued, collapses it
// when nothing is to be shown, and counts as a user of the subtitle
// settings. One per game instance; style and language follow the first
// local player. Game thread.

#include "CoreMinimal.h"
#include "Containers/Ticker.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "UObject/WeakObjectPtr.h"
#include "NorvaSettingsSubtitleDisplaySubsystem.generated.h"

class UNorvaSettingsSubtitleDisplay;
class UNorvaSettingsSubtitleSubsystem;

UCLASS()
class UNorvaSettingsSubtitleDisplaySubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	bool ShouldCreateSubsystem(UObject* Outer) const override;
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;

	/** On the viewport, not collapsed, with at least one line that is not collapsed. */
	UFUNCTION(BlueprintPure)
	bool IsDisplayShown() const;

	UNorvaSettingsSubtitleDisplay* GetDisplay() const { return Display; }
	bool IsTicking() const { return TickerHandle.IsValid(); }

	UPROPERTY(Transient)
	TObjectPtr<UNorvaSettingsSubtitleDisplay> Display;

private:
	void HandleSubtitlesChanged();
	void UpdateDisplay();
	bool EnsureDisplay();
	void UpdateTicker();
	void RegisterSettingUsers();
	void HandleThemeChanged();

	TWeakObjectPtr<UNorvaSettingsSubtitleSubsystem> SubtitleSubsystem;
	FTSTicker::FDelegateHandle TickerHandle;
	FDelegateHandle SubtitlesChangedHandle;
	FDelegateHandle ThemeChangedHandle;
	bool bUsersRegistered = false;
	bool bThemeHasFont = false;
	bool bOtherDisplayActive = false;
};
