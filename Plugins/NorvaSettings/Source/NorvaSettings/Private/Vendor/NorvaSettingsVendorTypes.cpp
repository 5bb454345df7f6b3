#include "Vendor/NorvaSettingsVendorTypes.h"

namespace
{
// Edited in a settings-collection asset; read-only for Blueprints.
} // namespace


bool FNorvaSettingsVendorQuality::HasRenderSize() const
{
	return FMath::IsFinite(ScreenPercentage) && ScreenPercentage > 0.0f;
}
