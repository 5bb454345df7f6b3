#pragma once
// The object system module in one include.
#include "CoreMinimal.h"
#include "UObject/Object.h"
