#pragma once
// The welcome panel the demo shows over its game view, in the theme in force.

#include "CoreMinimal.h"
#include "Widgets/SWidget.h"

class ULocalPlayer;

namespace NorvaDemo
{
/**
 * Over a level the panel leaves the view around it to the level; without one its backdrop fills the view.
 * With a player it gives way while one of the showcase's own screens is on top of that player's screens,
 * or while that player's start note shows.
 */
TSharedRef<SWidget> MakeWelcomePanel(bool bOverLevel = false, ULocalPlayer* Player = nullptr);
/** Whether the panel last made is shown now (false when there is none or it gives way). */
bool IsWelcomePanelShown();
} // namespace NorvaDemo
