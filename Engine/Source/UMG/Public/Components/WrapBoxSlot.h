#pragma once
// The engine's header for UWrapBoxSlot.
#include "Components/Panels.h"
