#pragma once
// The engine's header for UVerticalBox.
#include "Components/Panels.h"
