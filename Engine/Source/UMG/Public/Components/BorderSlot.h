#pragma once
// The engine's header for UBorderSlot.
#include "Components/Panels.h"
