#pragma once
// A script-side listener of the navigation widgets' dynamic events.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "NavigationTestTypes.generated.h"

UCLASS()
class UNavigationEventListener : public UObject
{
	GENERATED_BODY()

public:
	/** Appends "<Prefix> <Index>" to Log. */
	UFUNCTION()
	void HandleIndex(int32 Index) { Log->Add(FString::Printf(TEXT("%s %d"), *Prefix, Index)); }

	TArray<FString>* Log = nullptr;
	FString Prefix;
};
