#pragma once
// The events that fire without a player's action, listed under [Events]
// as Background entries in the showcase plug-in's DefaultNorvaLab.ini.

#include "CoreMinimal.h"

namespace NorvaLabBackgroundEvents
{
/** The entries of the "NorvaLab" configuration whose defaults are in ConfigDir, trimmed, empty ones dropped. */
TArray<FString> ReadList(const FString& ConfigDir);
/** An entry equals the member or "Owner.Member", ignoring case. */
bool Matches(const TArray<FString>& List, FName Owner, FName Member);
/** The plug-in's list, read once per process on first use. */
const TArray<FString>& Get();
/** Replaces the list Get answers with (null: the plug-in's list again); for tests. */
void OverrideForTesting(const TArray<FString>* List);
} // namespace NorvaLabBackgroundEvents
