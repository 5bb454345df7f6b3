#pragma once
// A server policy whose answers a test chooses, and the fixture of the
// server-values tests: a collection of network-shared settings that the
// project names, an engine, and clients joined to it.

#include "Network/NorvaSettingsServerPolicy.h"
#include "ServerValuesTestTypes.generated.h"

UCLASS()
class UTestServerPolicy : public UNorvaSettingsServerPolicy
{
	GENERATED_BODY()

public:
	UFUNCTION(ScriptOverride = ReviewValue)
	bool ScriptReviewValue(APlayerState* Player, FGameplayTag SettingTag, const FString& RequestedValue, FString& Value, FText& Reason);

	/** When valid, the policy answers for this setting only and accepts the others as asked. */
	FGameplayTag OnlyTag;
	/** The answer: accept or refuse. */
	bool bAccept = true;
	/** Written into Value when set (empty text included). */
	bool bAnswerValue = false;
	FString AnswerValue;
	FText AnswerReason;
	/** "Tag=Requested" for every review, in order. */
	TArray<FString> Reviewed;
};
