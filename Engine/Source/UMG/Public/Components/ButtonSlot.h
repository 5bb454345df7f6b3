#pragma once
// The engine's header for UButtonSlot.
#include "Components/Button.h"
