#pragma once
// The welcome panel the demo shows over its game view, in the theme in force.

#include "CoreMinimal.h"
#include "Widgets/SWidget.h"

class ULocalPlayer;

namespace NorvaDemo
{
/**
 * Over a level the panel leaves the view around it to the level; without one its backdrop fills the view.
 * With a player it gives way while that player has a screen open (a framework screen's toasts and the
 * setting showcase's change card then take the free part of the view), and while the showcase's start
 * note, the tour's step card or the input tester shows for that player.
 */
TSharedRef<SWidget> MakeWelcomePanel(bool bOverLevel = false, ULocalPlayer* Player = nullptr);
/** Whether the panel last made is shown now (false when there is none or it gives way). */
bool IsWelcomePanelShown();
} // namespace NorvaDemo
