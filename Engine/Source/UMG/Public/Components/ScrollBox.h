#pragma once
// The engine's header for UScrollBox.
#include "Components/Panels.h"
