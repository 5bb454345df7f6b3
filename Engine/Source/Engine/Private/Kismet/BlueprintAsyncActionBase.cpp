/*
 * Lists an async action with a game instance as a referenced object until SetReadyToDestroy takes
 * it off again.
 */
#include "Kismet/BlueprintAsyncActionBase.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"

void UBlueprintAsyncActionBase::RegisterWithGameInstance(const UObject* WorldContextObject)
{
	const UWorld* World = GEngine ? GEngine->GetWorldFromContextObject(WorldContextObject, EGetWorldErrorMode::ReturnNull) : nullptr;
	RegisterWithGameInstance(World ? World->GetGameInstance() : nullptr);
}

void UBlueprintAsyncActionBase::RegisterWithGameInstance(UGameInstance* GameInstance)
{
	// A null instance leaves an earlier registration as it is.
	if (!GameInstance)
	{
		return;
	}
	// Leaves the previous instance before joining another, so that the action is not listed with
	// both.
	if (UGameInstance* Previous = RegisteredWithGameInstance.Get(); Previous && Previous != GameInstance)
	{
		Previous->UnregisterReferencedObject(this);
	}
	GameInstance->RegisterReferencedObject(this);
	RegisteredWithGameInstance = GameInstance;
}

void UBlueprintAsyncActionBase::SetReadyToDestroy()
{
	if (UGameInstance* GameInstance = RegisteredWithGameInstance.Get())
	{
		GameInstance->UnregisterReferencedObject(this);
	}
	RegisteredWithGameInstance.Reset();
}
