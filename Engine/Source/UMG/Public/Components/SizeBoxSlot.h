#pragma once
// The engine's header for USizeBoxSlot.
#include "Components/Panels.h"
