#include "CountingTestStorage.h"

