#pragma once
// Shows the performance overlay on the game viewport while the performance
// subsystem's overlay level is not Off and no screen hides it (calibration
// screens do). The overlay widget is made once and only added to or taken
// off the viewport. Game thread.

#include "CoreMinimal.h"
#include "Performance/NorvaSettingsPerformanceSubsystem.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "UObject/WeakObjectPtr.h"
#include "NorvaSettingsOverlaySubsystem.generated.h"

class UNorvaSettingsPerformanceOverlay;

UCLASS()
class UNorvaSettingsOverlaySubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	/** The subsystem of the object's game instance; null without one. */
	static UNorvaSettingsOverlaySubsystem* Get(const UObject* WorldContextObject);

	bool ShouldCreateSubsystem(UObject* Outer) const override;
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;

	/** Shows or hides the overlay for the level and the hiding screens of now. */
	void Refresh();

	UFUNCTION()
	void HandleLevelChanged(ENorvaSettingsOverlayLevel Level);

	UFUNCTION(BlueprintPure)
	bool IsOverlayShown() const;

	/** A screen that hides the overlay while it lives (no duplicates); refreshes when the list changed. */
	void AddHidingScreen(UObject* Screen);
	/** Removes the screen and dead entries; refreshes when the list changed. */
	void RemoveHidingScreen(UObject* Screen);

	UNorvaSettingsPerformanceOverlay* GetOverlay() const { return Overlay; }

	UPROPERTY(Transient)
	TObjectPtr<UNorvaSettingsPerformanceOverlay> Overlay;

	TArray<TWeakObjectPtr<UObject>> HidingScreens;

private:
	TWeakObjectPtr<UNorvaSettingsPerformanceSubsystem> Performance;
	FDelegateHandle ViewportCreatedHandle;
};
