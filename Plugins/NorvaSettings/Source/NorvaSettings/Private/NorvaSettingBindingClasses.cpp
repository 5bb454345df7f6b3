#include "NorvaSettingBindingClasses.h"

