#include "NorvaSettingsCoreUIPreferences.h"

#include "Modules/ModuleManager.h"

/** Starts and stops the shared UI preferences; the console variables stay registered for the life of the process. */
class FNorvaSettingsCoreModule : public IModuleInterface
{
public:
	void StartupModule() override { NorvaSettingsCore::RegisterUIPreferences(); }
	void ShutdownModule() override { NorvaSettingsCore::UnbindUIPreferences(); }
};

IMPLEMENT_MODULE(FNorvaSettingsCoreModule, NorvaSettingsCore)
