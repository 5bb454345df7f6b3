#pragma once
// Facts about the renderer that the settings module asks for.

namespace NorvaSettings::Private
{
/** Whether the renderer runs at a mobile feature level. */
bool IsRendererAtMobileFeatureLevel();
} // namespace NorvaSettings::Private
