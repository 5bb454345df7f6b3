/*
 * The base policy accepts every request and passes its value through unchanged; overrides can
 * refuse or replace it.
 */
#include "Network/NorvaSettingsServerPolicy.h"

#include "GameFramework/PlayerState.h"

bool UNorvaSettingsServerPolicy::ReviewValue_Implementation(APlayerState* Player, FGameplayTag SettingTag, const FString& RequestedValue, FString& Value,
	FText& Reason)
{
	(void)Player;
	(void)SettingTag;
	(void)Reason;
	Value = RequestedValue;
	return true;
}
