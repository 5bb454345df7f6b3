#include "Bindings/NorvaSettingBindingClasses.h"

