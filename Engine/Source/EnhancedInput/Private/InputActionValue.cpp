#include "InputActionValue.h"

