#pragma once
// The engine's header for UVerticalBoxSlot.
#include "Components/Panels.h"
