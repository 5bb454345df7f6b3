#pragma once
// The engine's header for UHorizontalBoxSlot.
#include "Components/Panels.h"
