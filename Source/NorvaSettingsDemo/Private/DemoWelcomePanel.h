#pragma once
// The welcome panel the demo shows over its game view, in the theme in force.

#include "CoreMinimal.h"
#include "Widgets/SWidget.h"

namespace NorvaDemo
{
TSharedRef<SWidget> MakeWelcomePanel();
} // namespace NorvaDemo
