#pragma once
// The core services of the Norva settings framework in one include.

#include "NorvaSettingsCorePlatform.h"
#include "NorvaSettingsCoreSettings.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "NorvaSettingsCoreUIPreferences.h"
