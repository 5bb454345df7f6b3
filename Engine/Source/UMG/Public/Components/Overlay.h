#pragma once
// The engine's header for UOverlay.
#include "Components/Panels.h"
