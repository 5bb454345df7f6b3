#pragma once
// The base of objects a game saves to a slot. Their SaveGame properties are
// what UGameplayStatics writes and reads back.

#include "CoreMinimal.h"
#include "UObject/Object.h"

UCLASS(Abstract, BlueprintType, Blueprintable)
class USaveGame : public UObject
{
	UCLASS_BODY(USaveGame, UObject, "Engine")
};
