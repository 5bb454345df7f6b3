/*
 * Registers the plugin's module with the engine; its startup and shutdown do no work.
 */
#include "NorvaLabSettings.h"

#include "Modules/ModuleManager.h"

/** The settings product's module. */
class FNorvaLabSettingsModule : public IModuleInterface
{
public:
	void StartupModule() override {}
	void ShutdownModule() override {}
};

IMPLEMENT_MODULE(FNorvaLabSettingsModule, NorvaLabSettings)
