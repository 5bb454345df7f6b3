#pragma once
// Stands in for a world's network driver: it exists once the world takes
// part in a networked game. Nothing is sent anywhere.

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "UObject/Object.h"

class UWorld;

UCLASS(Transient)
class UNetDriver : public UObject
{
	UCLASS_BODY(UNetDriver, UObject, "Engine")
};

struct FNetDelegates
{
	DECLARE_MULTICAST_DELEGATE_TwoParams(FOnNetDriverCreated, UWorld*, UNetDriver*);
	/** A world got its network driver (UWorld::Listen). */
	inline static FOnNetDriverCreated OnNetDriverCreated;
};
