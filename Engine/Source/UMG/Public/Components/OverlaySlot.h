#pragma once
// The engine's header for UOverlaySlot.
#include "Components/Panels.h"
