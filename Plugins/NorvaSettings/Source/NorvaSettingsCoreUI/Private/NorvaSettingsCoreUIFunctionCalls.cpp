/*
 * Calls a function by name on an object through ProcessEvent, with the caller's two callbacks
 * filling and reading a raw parameter buffer. ReadBoolResult is meant for the reading side and
 * gives an unset optional when the function returns no bool.
 */
#include "NorvaSettingsCoreUIFunctionCalls.h"

#include "UObject/UnrealType.h"

namespace NorvaSettingsCoreUI
{
bool CallFunctionByName(UObject* Object, FName FunctionName, const TFunction<void(const UFunction&, uint8*)>& WriteParameters,
	const TFunction<void(const UFunction&, const uint8*)>& ReadResults)
{
	UFunction* Function = Object ? Object->FindFunction(FunctionName) : nullptr;
	if (!Function)
	{
		return false;
	}
	// Zeroed, and aligned for any parameter type.
	TArray<uint64> Storage;
	// Counted in 8-byte words, rounded up: a ParmsSize of 12 gives (12 + 7) / 8 = 2. A function
	// without parameters still gets one word.
	Storage.SetNumZeroed(FMath::Max(1, (Function->ParmsSize + 7) / 8));
	uint8* Parameters = reinterpret_cast<uint8*>(Storage.GetData());
	for (FProperty* Parameter : Function->GetParameters())
	{
		Parameter->InitializeValue_InContainer(Parameters);
	}
	if (WriteParameters)
	{
		WriteParameters(*Function, Parameters);
	}
	Object->ProcessEvent(Function, Parameters);
	if (ReadResults)
	{
		ReadResults(*Function, Parameters);
	}
	// ReadResults must copy what it wants to keep, because strings, arrays and other owned values
	// end here.
	for (FProperty* Parameter : Function->GetParameters())
	{
		Parameter->DestroyValue_InContainer(Parameters);
	}
	return true;
}

TOptional<bool> ReadBoolResult(const UFunction& Function, const uint8* Parameters)
{
	const FBoolProperty* Result = CastField<FBoolProperty>(Function.GetReturnProperty());
	if (!Result || !Parameters)
	{
		return TOptional<bool>();
	}
	return Result->GetPropertyValue_InContainer(Parameters);
}
} // namespace NorvaSettingsCoreUI
