/*
 * Compares the RHI's maximum feature level with ES3_1, and nothing else.
 */
#include "Bindings/NorvaSettingsRendererFacts.h"

#include "RHI.h"

namespace NorvaSettings::Private
{
bool IsRendererAtMobileFeatureLevel()
{
	return GMaxRHIFeatureLevel == ERHIFeatureLevel::ES3_1;
}
} // namespace NorvaSettings::Private
