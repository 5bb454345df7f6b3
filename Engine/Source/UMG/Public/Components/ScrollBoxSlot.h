#pragma once
// The engine's header for UScrollBoxSlot.
#include "Components/Panels.h"
