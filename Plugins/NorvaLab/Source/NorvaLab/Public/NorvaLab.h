#pragma once
// The showcase game's module: products, the guided tour's data and the event
// subsystem that records what watched objects fire.

#include "CoreMinimal.h"

DECLARE_LOG_CATEGORY_EXTERN(LogNorvaLab, Log, All);
