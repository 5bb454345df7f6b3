/*
 * Answers that the renderer is not at a mobile feature level, whatever the hardware.
 */
#include "NorvaSettingsRendererFacts.h"

namespace NorvaSettings::Private
{
bool IsRendererAtMobileFeatureLevel()
{
	return false;
}
} // namespace NorvaSettings::Private
