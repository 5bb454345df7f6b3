#pragma once
// The object that turns a player's input into actions; the player
// controller owns one per local player. Input plug-ins derive from it.

#include "CoreMinimal.h"
#include "UObject/Object.h"

class APlayerController;

class UPlayerInput : public UObject
{
	UCLASS_BODY(UPlayerInput, UObject, "Engine")

public:
	/** The controller this input belongs to (its outer). */
	APlayerController* GetOuterAPlayerController() const;
};
