#include "Support/CountingTestStorage.h"

