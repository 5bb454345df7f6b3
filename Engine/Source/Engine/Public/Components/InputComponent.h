#pragma once
// An actor's input bindings. A player controller asks each input component
// of its input stack (the controller's own, its pawn's, and those pushed on
// it) for the bindings to run each frame, highest priority first; an input
// plug-in's component class (the Input config's DefaultInputComponentClass)
// holds the bindings.

#include "Components/ActorComponent.h"
#include "InputComponent.generated.h"

UCLASS(Transient)
class UInputComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	/** Higher goes first among the components pushed on a controller. */
	int32 Priority = 0;
	/** Components lower in the stack get no input while this one is on it. */
	bool bBlockInput = false;

	/** Whether it holds any binding (the base holds none). */
	virtual bool HasBindings() const { return false; }
};
