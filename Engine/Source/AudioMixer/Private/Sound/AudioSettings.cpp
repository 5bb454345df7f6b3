#include "Sound/AudioSettings.h"

