#pragma once
// The engine's header for USizeBox.
#include "Components/Panels.h"
