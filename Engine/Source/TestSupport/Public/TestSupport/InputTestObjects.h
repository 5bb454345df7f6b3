#pragma once
// Input assets made in tests, kept alive by the test's own list.

#include "InputAction.h"
#include "InputMappingContext.h"
#include "UObject/StrongObjectPtr.h"

namespace InputTesting
{
/** An action in the transient package, held by Keep; with a mapping name its mappings are player-mappable. */
UInputAction* MakeAction(TArray<TStrongObjectPtr<UObject>>& Keep, const char* Name, EInputActionValueType Type,
	const char* MappingName, const char* Description);
/** A mapping context in the transient package, held by Keep. */
UInputMappingContext* MakeContext(TArray<TStrongObjectPtr<UObject>>& Keep, const char* Name);
} // namespace InputTesting
