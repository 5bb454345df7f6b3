#pragma once
// What makes a key mapping one the player can change: its unique mapping
// name, and the texts a controls list shows for it.

#include "CoreMinimal.h"
#include "Internationalization/Text.h"
#include "UObject/Object.h"

UCLASS(BlueprintType, EditInlineNew, DefaultToInstanced)
class UPlayerMappableKeySettings : public UObject
{
	UCLASS_BODY(UPlayerMappableKeySettings, UObject, "EnhancedInput")

public:
	/** Identifies the player's key for this mapping; must be unique among mappable keys. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FName Name;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText DisplayName;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText DisplayCategory;

	FName GetMappingName() const { return Name; }
};
