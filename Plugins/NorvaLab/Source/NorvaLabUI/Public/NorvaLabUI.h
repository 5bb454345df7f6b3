#pragma once
// The showcase's interface module: its menus, the tour's screens and the
// in-play engine panel.

#include "CoreMinimal.h"

DECLARE_LOG_CATEGORY_EXTERN(LogNorvaLabUI, Log, All);
