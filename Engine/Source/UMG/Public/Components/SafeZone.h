#pragma once
// The engine's header for USafeZone.
#include "Components/Panels.h"
