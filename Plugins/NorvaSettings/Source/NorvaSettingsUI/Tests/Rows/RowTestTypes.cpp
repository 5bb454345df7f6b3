#include "RowTestTypes.h"
