/*
 * Keeps the overlay levels passed to its reflected handler in call order, so a repeated or missing
 * notification shows in the array.
 */
#pragma once
// Reflected listeners of the performance tests.

#include "Performance/NorvaSettingsPerformanceSubsystem.h"
#include "UObject/Object.h"

UCLASS()
class UOverlayLevelListenerForTest : public UObject
{
	UCLASS_BODY(UOverlayLevelListenerForTest, UObject, "NorvaSettingsTests")

public:
	UFUNCTION()
	void HandleLevel(ENorvaSettingsOverlayLevel Level) { Levels.push_back(Level); }

	TArray<ENorvaSettingsOverlayLevel> Levels;
};
