/*
 * The handlers take nothing, a value or an instance and write each call as text to one list, so a
 * test can compare order and argument together.
 */
#pragma once
// Objects whose member handlers the binding tests bind.

#include "EnhancedPlayerInput.h"
#include "InputActionValue.h"
#include "UObject/Object.h"
#include "EnhancedInputTestTypes.generated.h"

UCLASS()
class UTestInputListener : public UObject
{
	GENERATED_BODY()

public:
	void OnPlain() { Calls.push_back("Plain"); }
	void OnValue(const FInputActionValue& Value) { Calls.push_back(FString::Printf("Value %.2f", Value.GetAxis1D())); }
	void OnInstance(const FInputActionInstance& Instance) { Calls.push_back(FString::Printf("Instance %d", int32(Instance.GetTriggerEvent()))); }

	TArray<FString> Calls;
};
