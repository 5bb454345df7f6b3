#pragma once
// The engine's header for UBorder.
#include "Components/Panels.h"
