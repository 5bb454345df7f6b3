#pragma once
// Base of the Blueprint async nodes: a static factory makes the action, the
// node calls Activate, the action fires its output events and then declares
// itself done. While it runs, the game instance it registered with keeps it
// alive.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "BlueprintAsyncActionBase.generated.h"

class UGameInstance;

UCLASS()
class UBlueprintAsyncActionBase : public UObject
{
	GENERATED_BODY()

public:
	/** Starts the action; the node calls it right after the factory. */
	virtual void Activate() {}

	/** Held by the game instance of the context object (a world, actor, player ...) until SetReadyToDestroy; nothing without one. */
	void RegisterWithGameInstance(const UObject* WorldContextObject);
	void RegisterWithGameInstance(UGameInstance* GameInstance);
	/** The action is done: the game instance lets it go. */
	virtual void SetReadyToDestroy();

protected:
	TWeakObjectPtr<UGameInstance> RegisteredWithGameInstance;
};
