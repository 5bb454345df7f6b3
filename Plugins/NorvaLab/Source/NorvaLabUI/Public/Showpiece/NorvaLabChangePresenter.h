#pragma once
// Puts the setting showcase's change on screen: the change card beside the
// open screen or over the game.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "NorvaLabChangePresenter.generated.h"

class UNorvaLabChangeCard;

UCLASS()
class UNorvaLabChangePresenter : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(Transient)
	TObjectPtr<UNorvaLabChangeCard> Card;
};
