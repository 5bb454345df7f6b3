#include "Vendor/NorvaSettingsVendorTypes.h"

namespace
{
// Edited in a settings-collection asset; read-only for Blueprints.
} // namespace

