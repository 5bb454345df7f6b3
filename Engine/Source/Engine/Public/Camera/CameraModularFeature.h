#pragma once
// The "Camera" modular feature: implementations add camera modifiers to
// every player camera manager that initialises while they are registered.

#include "CoreMinimal.h"
#include "Features/IModularFeature.h"
#include "Templates/SubclassOf.h"

class UCameraModifier;

class ICameraModularFeature : public IModularFeature
{
public:
	static FName GetModularFeatureName() { return FName(TEXT("Camera")); }
	/** Appends modifier classes to the list a camera manager is about to create. */
	virtual void GetDefaultModifiers(TArray<TSubclassOf<UCameraModifier>>& ModifierClasses) const = 0;
};
