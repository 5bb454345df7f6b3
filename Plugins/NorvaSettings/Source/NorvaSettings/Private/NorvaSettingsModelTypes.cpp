#include "NorvaSettingsModelTypes.h"

