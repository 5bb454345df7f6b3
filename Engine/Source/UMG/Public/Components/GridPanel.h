#pragma once
// The engine's header for UGridPanel.
#include "Components/Panels.h"
