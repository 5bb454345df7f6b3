#pragma once
// What a level's actor implements to be used by the player: the character's
// focus trace finds it and Interact hands it the pawn.

#include "CoreMinimal.h"
#include "UObject/Interface.h"
#include "NorvaLabInteractable.generated.h"

class APawn;

UINTERFACE()
class UNorvaLabInteractable : public UInterface
{
	GENERATED_BODY()
};

class INorvaLabInteractable
{
	GENERATED_BODY()

public:
	/** What the prompt for the object says; empty by default. */
	virtual FText GetInteractLabel() const { return FText(); }
	/** The pawn uses the object; nothing by default. */
	virtual void Interact(APawn* User) { (void)User; }
};
