#pragma once
// The engine's header for UWidgetSwitcherSlot.
#include "Components/WidgetSwitcher.h"
