#pragma once
// The welcome panel the demo shows over its game view, in the theme in force.

#include "CoreMinimal.h"
#include "Widgets/SWidget.h"

namespace NorvaDemo
{
/** Over a level the panel leaves the view around it to the level; without one its backdrop fills the view. */
TSharedRef<SWidget> MakeWelcomePanel(bool bOverLevel = false);
} // namespace NorvaDemo
