#pragma once
// What makes a key mapping one the player can change: its unique mapping
// name, and the texts a controls list shows for it.

#include "CoreMinimal.h"
#include "Internationalization/Text.h"
#include "UObject/Object.h"
#include "PlayerMappableKeySettings.generated.h"

UCLASS(DefaultToInstanced, BlueprintType)
class UPlayerMappableKeySettings : public UObject
{
	GENERATED_BODY()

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
