#pragma once
// Stands in for a world's network driver: it exists once the world takes
// part in a networked game. Nothing is sent anywhere.

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "UObject/Object.h"
#include "NetDriver.generated.h"

class UWorld;

UCLASS()
class UNetDriver : public UObject
{
	GENERATED_BODY()
};

struct FNetDelegates
{
	DECLARE_MULTICAST_DELEGATE_TwoParams(FOnNetDriverCreated, UWorld*, UNetDriver*);
	/** A world got its network driver (UWorld::Listen). */
	inline static FOnNetDriverCreated OnNetDriverCreated;
};
