#include "Model/NorvaSettingsModelTypes.h"

