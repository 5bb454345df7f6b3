#pragma once
// The game's say on the values that players share with the server: the
// server settings subsystem asks ReviewValue for each requested value. The
// project names the class (ServerPolicyClass) or game code sets an object.

#include "CoreMinimal.h"
#include "GameplayTagContainer.h"
#include "UObject/Object.h"
#include "NorvaSettingsServerPolicy.generated.h"

class APlayerState;

UCLASS(Blueprintable)
class UNorvaSettingsServerPolicy : public UObject
{
	GENERATED_BODY()

public:
	/**
	 * Decides on one requested value (already normalised): true accepts Value
	 * (which arrives as the request; left empty it counts as the request),
	 * false keeps the current value. Reason tells the player why the kept
	 * value differs. The native body accepts the request as it is.
	 */
	UFUNCTION(BlueprintNativeEvent)
	bool ReviewValue(APlayerState* Player, FGameplayTag SettingTag, const FString& RequestedValue, FString& Value, FText& Reason);
	virtual bool ReviewValue_Implementation(APlayerState* Player, FGameplayTag SettingTag, const FString& RequestedValue, FString& Value, FText& Reason);
};
