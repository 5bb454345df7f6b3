#pragma once
// The engine's header for UScaleBoxSlot.
#include "Components/ScaleBox.h"
