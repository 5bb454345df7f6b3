#pragma once
// The showcase's settings product: the settings framework offered as a product
// of the showcase, with the notes and cards its engine panel shows.

#include "CoreMinimal.h"
