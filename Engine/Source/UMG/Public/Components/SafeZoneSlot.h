#pragma once
// The engine's header for USafeZoneSlot.
#include "Components/Panels.h"
