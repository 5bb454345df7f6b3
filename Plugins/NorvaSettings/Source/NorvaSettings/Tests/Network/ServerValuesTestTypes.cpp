/*
 * Records each request, then answers from the preset fields; under a valid OnlyTag, other settings
 * are accepted with Value and Reason untouched.
 */
#include "Network/ServerValuesTestTypes.h"

bool UTestServerPolicy::ScriptReviewValue(APlayerState* Player, FGameplayTag SettingTag, const FString& RequestedValue, FString& Value, FText& Reason)
{
	(void)Player;
	Reviewed.Add(SettingTag.ToString() + "=" + RequestedValue);
	if (OnlyTag.IsValid() && SettingTag != OnlyTag)
	{
		return true;
	}
	if (bAnswerValue)
	{
		Value = AnswerValue;
	}
	Reason = AnswerReason;
	return bAccept;
}
