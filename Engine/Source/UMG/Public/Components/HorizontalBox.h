#pragma once
// The engine's header for UHorizontalBox.
#include "Components/Panels.h"
