/*
 * Records the overlay levels it receives in arrival order; the handler is a UFUNCTION because
 * AddDynamic binds through reflection.
 */
#pragma once
// Reflected listeners of the performance tests.

#include "Performance/NorvaSettingsPerformanceSubsystem.h"
#include "UObject/Object.h"
#include "PerformanceTestTypes.generated.h"

UCLASS()
class UOverlayLevelListenerForTest : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION()
	void HandleLevel(ENorvaSettingsOverlayLevel Level) { Levels.Add(Level); }

	TArray<ENorvaSettingsOverlayLevel> Levels;
};
