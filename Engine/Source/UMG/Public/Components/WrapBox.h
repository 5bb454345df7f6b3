#pragma once
// The engine's header for UWrapBox.
#include "Components/Panels.h"
