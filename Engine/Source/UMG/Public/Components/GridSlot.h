#pragma once
// The engine's header for UGridSlot.
#include "Components/Panels.h"
