#pragma once
// Calling a reflected function of an optional plug-in by name, when the
// framework must not link the plug-in.

#include "CoreMinimal.h"
#include "UObject/Object.h"

class UFunction;

namespace NorvaSettingsCoreUI
{
/**
 * Finds the function on the object's class and calls it with a parameter
 * block of its own: every parameter initialised, then filled by the writer,
 * the function run through the object's reflection, the block read by the
 * reader and its values destroyed. False (nothing called) when the object
 * or the function is missing.
 */
bool CallFunctionByName(UObject* Object, FName FunctionName,
	const TFunction<void(const UFunction&, uint8*)>& WriteParameters,
	const TFunction<void(const UFunction&, const uint8*)>& ReadResults = nullptr);

/** The function's boolean return value in a parameter block; unset when it has none or it is not a boolean. */
TOptional<bool> ReadBoolResult(const UFunction& Function, const uint8* Parameters);
} // namespace NorvaSettingsCoreUI
