#pragma once
// The showcase's first-person pawn, which the game mode gives every player.

#include "CoreMinimal.h"
#include "GameFramework/Character.h"
#include "NorvaLabCharacter.generated.h"

UCLASS(Config = Game)
class ANorvaLabCharacter : public ACharacter
{
	GENERATED_BODY()

public:
	ANorvaLabCharacter();
};
