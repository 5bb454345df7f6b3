#pragma once
// The base of objects a game saves to a slot. Their SaveGame properties are
// what UGameplayStatics writes and reads back.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "SaveGame.generated.h"

UCLASS(Abstract, BlueprintType, Blueprintable)
class USaveGame : public UObject
{
	GENERATED_BODY()
};
