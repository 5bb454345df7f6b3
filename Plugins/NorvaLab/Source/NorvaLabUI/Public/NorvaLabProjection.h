#pragma once
// From the world to a player's layer of the viewport.

#include "CoreMinimal.h"

class ULocalPlayer;

namespace NorvaLabUI
{
/**
 * The world location as a point of the player's part of the viewport, in
 * its widgets' units: projected with the player's controller (viewport
 * relative) and divided by the viewport's DPI scale (at least 0.01). False
 * without a player or controller, or when the projection fails.
 */
bool ProjectWorldToLayer(const ULocalPlayer* Player, const FVector& WorldLocation, FVector2D& OutPoint);
} // namespace NorvaLabUI
