#pragma once
// Part of the object system; see UObject/Object.h.
#include "UObject/Object.h"
