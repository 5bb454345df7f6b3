#pragma once
// Small questions the showcase asks in many places.

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"

class ULocalPlayer;
class UObject;

namespace NorvaLab
{
/** The player's index among its game instance's local players; -1 when it is gone or not found. */
int32 GetLocalPlayerIndex(const TWeakObjectPtr<ULocalPlayer>& LocalPlayer);
/** The object's world exists and is being torn down; false without a world. */
bool IsWorldClosing(const UObject* Object);
} // namespace NorvaLab
