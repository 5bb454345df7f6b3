#pragma once
// User settings whose MapPlayerKey can be told to refuse one mapping name,
// as Enhanced Input refuses a key it cannot take.

#include "UserSettings/EnhancedInputUserSettings.h"
#include "ControlsTestUserSettings.generated.h"

UCLASS(Config = Input)
class UNorvaSettingsTestUserSettings : public UEnhancedInputUserSettings
{
	GENERATED_BODY()

public:
	void MapPlayerKey(const FMapPlayerKeyArgs& InArgs, FGameplayTagContainer& FailureReason) override;

	/** MapPlayerKey of this name changes nothing and reports a failure. */
	FName RefusedMappingName;
	int32 MapCalls = 0;
};
