/*
 * Counts the MapPlayerKey calls, then either refuses the one chosen mapping name with a failure
 * tag or passes the call to Enhanced Input.
 */
#include "Controls/ControlsTestUserSettings.h"

#include "NativeGameplayTags.h"

UE_DEFINE_GAMEPLAY_TAG_STATIC(TAG_TestRefused, "InputUserSettings.FailureReasons.RefusedForTest")

void UNorvaSettingsTestUserSettings::MapPlayerKey(const FMapPlayerKeyArgs& InArgs, FGameplayTagContainer& FailureReason)
{
	++MapCalls;
	if (!RefusedMappingName.IsNone() && InArgs.MappingName == RefusedMappingName)
	{
		FailureReason.AddTag(TAG_TestRefused);
		return;
	}
	Super::MapPlayerKey(InArgs, FailureReason);
}
