#include "Engine/NetDriver.h"

