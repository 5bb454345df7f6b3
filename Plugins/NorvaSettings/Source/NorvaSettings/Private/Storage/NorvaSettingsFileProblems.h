#pragma once
// The report of a settings file that could not be written, shared by the
// settings file and the engine's user-settings file that the bindings save.

#include "CoreMinimal.h"

class UObject;

namespace NorvaSettings
{
/** Warns that the file at Path could not be written and that its values wait for the next save. */
void ReportSettingsFileWriteFailure(const UObject* Context, const FString& Path);
} // namespace NorvaSettings
