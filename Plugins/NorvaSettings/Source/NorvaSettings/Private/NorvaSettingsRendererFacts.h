#pragma once
// Facts about the renderer that the settings module asks for. The engine
// layer does not report the renderer's feature level yet; until it does, the
// renderer counts as the desktop renderer the product targets on Windows.

namespace NorvaSettings::Private
{
/** Whether the renderer runs at a mobile feature level. */
bool IsRendererAtMobileFeatureLevel();
} // namespace NorvaSettings::Private
